// The stored view as JSON, for the document's reader and writer.
#pragma once

#include <optional>

#include "core/model/json.h"
#include "core/model/view_state.h"

namespace cw {

// Every number rounded to 7 significant digits.
Json viewStateToJson(const ViewState& view);
// None unless the record has a known mode, a centre within kMaxViewCoordinate and a
// positive scale no larger than it; a `v3` that is not complete and finite is left out.
std::optional<ViewState> readViewState(const Json& value);

}  // namespace cw
