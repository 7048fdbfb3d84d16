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

// The world box the stage glides to so that `object` shows whole beside what is in view
// (`seen`, on a stage `widthPx` wide), clear of a strip `coveredPx` wide along the stage's right
// edge (the info box); none when the object is in clear view already.
std::optional<WorldBox> revealBox(const WorldBox& seen, double widthPx, double coveredPx,
                                  const WorldBox& object);

// After each change of the document: the box of an object the stage should bring into view
// then, if any. That is a newly added object, or the selected one once a change has made it
// larger (more teeth, another type), so that neither is left off screen or under the info box.
class RevealWatch {
 public:
  std::optional<WorldBox> afterChange(const Document& doc, const Solution& geo,
                                      const Kinematics& kin);

 private:
  int nextId_ = -1;  // the document's next id at the last change; -1 before the first
  std::optional<int> selected_;
  std::optional<WorldBox> selectedBox_;
};

// Runs the command on the stage; a locked stage ignores it.
void zoomStage(StageView& stage, ZoomKind kind, const Document& doc, const Solution& geo,
               const Kinematics& kin, bool animate = true);

}  // namespace cw
