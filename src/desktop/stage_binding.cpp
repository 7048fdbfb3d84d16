// The stage's handlers: a click selects the object under the pointer (or clears the
// selection), a double click fits everything, a drag on a tooth-0 marker turns the train.
#include "desktop/stage_binding.h"

#include "core/views/scene_hit.h"

namespace cw::desktop {

namespace {

// Empty both when no object element is found for the node and when that element carries no data
// id, so callers need only one check.
std::optional<int> objectIdOf(const SceneNode* node) {
  const SceneNode* object = objectElement(node);
  return object ? object->dataId() : std::nullopt;
}

}  // namespace

// `view_` is declared last, so the store reference and `changed_` are already set when handlers()
// runs. The handlers capture `this`, so the binding must stay at its address while the view can
// call them.
StageBinding::StageBinding(Store& store, const SceneHost& host, std::function<void()> changed)
    : store_(store),
      changed_(std::move(changed)),
      view_(std::make_unique<StageView>(host, handlers())) {}

StageHandlers StageBinding::handlers() {
  StageHandlers h;
  h.onView = [this](const WorldBox&, double) {
    // Calling an empty std::function would throw, so a binding made without a callback skips it.
    if (changed_) changed_();
  };
  h.onClick = [this](const SceneNode* element) {
    const std::optional<int> id = objectIdOf(element);
    // A click on the selected object clears the selection: with 3 selected, clicking 3 passes
    // nothing and clicking 5 passes 5.
    store_.select(id && store_.doc().selectedId != id ? id : std::nullopt);
  };
  h.onDblClick = [this] { zoomAll(true); };
  h.onDragStart = [this](const SceneNode* element, Point world) {
    if (!element || !isToothMarker(*element)) return false;
    const std::optional<int> id = objectIdOf(element);
    // The id is tested before it is dereferenced; a marker with no member name turns "body".
    return id &&
           store_.startTurn(*id, element->member().empty() ? "body" : element->member(), world);
  };
  h.onDragMove = [this](Point world) { store_.moveTurn(world); };
  h.onDragEnd = [this] { store_.endTurn(); };
  return h;
}

Point StageBinding::center() const {
  const WorldBox b = view_->visibleWorld();
  return {(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2};
}

void StageBinding::showWorldRect(const WorldRect& rect) {
  // Origin and size become two corners: x 10 with width 40 spans 10 to 50.
  view_->setView({rect.x, rect.y, rect.x + rect.width, rect.y + rect.height}, false, 1.0);
}

void StageBinding::fitAll() { zoomAll(false); }

void StageBinding::zoomAll(bool animate) { zoom(ZoomKind::All, animate); }

void StageBinding::zoom(ZoomKind kind, bool animate) {
  // The zoom reads the store's geometry and kinematics, so without them fitAll() and a double
  // click leave the view as it is.
  if (!store_.hasKinematics()) return;
  zoomStage(*view_, kind, store_.doc(), store_.geo(), store_.kin(), animate);
}

void StageBinding::setSize(double widthPx, double heightPx) {
  // sizePx() answers from this copy, so it must change together with the view's size.
  size_ = {widthPx, heightPx};
  view_->setSize(widthPx, heightPx);
}

}  // namespace cw::desktop
