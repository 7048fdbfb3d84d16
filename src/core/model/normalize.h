// Brings any JSON value from outside (storage, file, link, session) to a usable document.
#pragma once

#include <optional>

#include "core/model/document.h"

namespace cw {

// None when the value is not a record, lacks `objects` or `rootId`, or its driver is not
// among the objects. Otherwise a document that is safe to solve: every field has its type
// and range, objects of unknown type and objects cut off from the driver (a missing parent,
// a parent cycle, a connection their parent cannot take) are dropped, ids are repaired and
// the drives follow the tree. A document that is already in range comes back unchanged.
std::optional<Document> normalizeDocument(const Json& value);

}  // namespace cw
