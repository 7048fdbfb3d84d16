// The stage's zoom commands: the world boxes of objects and the fits "all", "selection",
// "connection" and "100%".
#pragma once

#include <optional>
#include <string_view>

#include "core/model/document.h"
#include "core/sim/kinematics.h"
#include "core/sim/solution.h"
#include "core/views/stage_view.h"

namespace cw {

enum class ZoomKind { All, Selection, Connection, Actual };

// "all", "selection", "connection", "100%".
std::optional<ZoomKind> parseZoomKind(std::string_view text);

// The object's box in the world; none when it has no geometry or no place.
std::optional<WorldBox> objectBox(const TrainObject& object, const Solution& geo,
                                  const Kinematics& kin);

// The box a zoom kind fits; none when there is nothing to fit ("100%" has no box).
std::optional<WorldBox> zoomBox(ZoomKind kind, const Document& doc, const Solution& geo,
                                const Kinematics& kin);

// Runs the command on the stage; a locked stage ignores it.
void zoomStage(StageView& stage, ZoomKind kind, const Document& doc, const Solution& geo,
               const Kinematics& kin, bool animate = true);

}  // namespace cw
