// The application's handlers of the stage's clicks and drags.
#include "core/views/stage_actions.h"

#include "core/views/scene_hit.h"

namespace cw {

bool AnimationTurns::startTurn(int id, const std::string& member, Point world, double nowMs) {
  // The handlers deliver milliseconds and the turn functions take seconds: 1500 becomes 1.5. The
  // cw:: prefix is needed, as the plain name would find this member function.
  return cw::startTurn(state_, host_, HandRef{id, member}, world, nowMs / 1000);
}

void AnimationTurns::moveTurn(Point world, double nowMs) {
  cw::moveTurn(state_, world, nowMs / 1000);
}

void AnimationTurns::endTurn(double nowMs) { cw::endTurn(state_, host_, nowMs / 1000); }

bool AnimationTurns::isStopped() const { return cw::isStopped(state_); }

// A click on the selected object or outside any object clears the selection. With 7 selected,
// clicking 7 gives nothing and clicking 9 gives 9.
std::optional<int> selectionAfterClick(const SceneNode* element, std::optional<int> current) {
  const SceneNode* obj = objectElement(element);
  if (!obj) return std::nullopt;
  const int id = *obj->dataId();
  if (current && *current == id) return std::nullopt;
  return id;
}

StageHandlers stageHandlers(const StageApp& app) {
  StageHandlers h;
  // Each handler captures its own copy of app, so it does not depend on the caller's object
  // staying alive.
  h.onClick = [app](const SceneNode* element) {
    if (app.select)
      app.select(selectionAfterClick(element, app.selection ? app.selection() : std::nullopt));
  };
  h.onDblClick = [app] {
    if (app.zoomAll) app.zoomAll();
  };
  h.onDragStart = [app](const SceneNode* element, Point world) {
    // Returning false means no turn was started. The id is tested here because the call below
    // dereferences it.
    if (!element || !isToothMarker(*element) || !element->dataId() || !app.turns) return false;
    return app.turns->startTurn(*element->dataId(), element->member(), world,
                                app.nowMs ? app.nowMs() : 0);
  };
  h.onDragMove = [app](Point world) {
    if (app.turns) app.turns->moveTurn(world, app.nowMs ? app.nowMs() : 0);
  };
  h.onDragEnd = [app] {
    if (app.turns) app.turns->endTurn(app.nowMs ? app.nowMs() : 0);
  };
  return h;
}

}  // namespace cw
