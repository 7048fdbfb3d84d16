// The store's view mode, the view kept with the document, autosave, the view poll and
// readiness.
#include "core/app/store.h"

#include <cmath>

#include "core/model/document_json.h"
#include "core/model/view_state_json.h"

namespace cw {

// Switches between flat and solid view, writes the current view into the document and saves the
// document once changes settle. A timer polls the stage and the 3D camera; a view that differs
// from the last one polled restarts the autosave delay, and the save captures the view afresh
// before writing. Polling and capture do nothing until markStarted has recorded the opening view
// as the baseline, so starting up does not count as a change.
void Store::setViewMode(ViewMode mode) {
  if (mode == viewMode_) return;
  viewMode_ = mode;
  const bool solid = mode == ViewMode::Solid;
  const bool available = view3dAvailable();
  stageDisplay_ = StageDisplay{!solid, solid && available, solid && !available, !solid};
  for (auto& f : hooks_.stageDisplay) f(stageDisplay_);
  if (solid) {
    for (auto& f : hooks_.view3d) f(SyncCause::ViewMode);
    for (auto& f : hooks_.view3dEnter) f();
  }
  for (auto& f : hooks_.panel) f(SyncCause::ViewMode);
}

std::optional<ViewState> Store::currentViewState() const {
  if (!stage_) return std::nullopt;
  ViewState view;
  view.mode = viewMode_;
  const Point c = stage_->center();
  view.c = {c.x, c.y};
  view.k = stage_->mmPerPx();
  // The camera is read in flat mode too, so a document saved flat still carries its 3D camera.
  if (view3dAvailable()) view.v3 = view3d_->camera();
  return view;
}

void Store::captureView() {
  if (!started_ || !hasDoc_) return;
  if (std::optional<ViewState> view = currentViewState())
    doc_.view = jsonValue(viewStateToJson(*view));
}

void Store::onViewChange(std::function<void()> listener) {
  viewListeners_.push_back(std::move(listener));
}

bool Store::restoreView(const std::optional<JsonValue>& view) {
  if (!view || !stage_) return false;
  const std::optional<ViewState> state = readViewState(jsonOf(*view));
  if (!state) return false;
  const PixelSize size = stage_->sizePx();
  // A stage without a usable size would give an empty or non-finite rectangle, so this gives up
  // before anything has changed.
  if (!(std::isfinite(size.width) && std::isfinite(size.height) && size.width > 1 &&
        size.height > 1))
    return false;
  // Rebuilds the rectangle from centre and scale, so both survive a different window size: centre
  // (10, 20) at 0.5 mm/px on 800 x 600 px gives 400 x 300 mm from (-190, -130).
  const double w = size.width * state->k;
  const double h = size.height * state->k;
  stage_->showWorldRect({state->c[0] - w / 2, state->c[1] - h / 2, w, h});
  const bool solid = state->mode == ViewMode::Solid && view3dAvailable();
  setViewMode(solid ? ViewMode::Solid : ViewMode::Flat);
  if (solid && state->v3)
    view3d_->setCamera(*state->v3, doc_.settings.view.projection == Projection::Perspective);
  return true;
}

void Store::fitAll() {
  if (stage_) stage_->fitAll();
}

void Store::scheduleAutosave() {
  // Restarting the timer merges a run of changes into one save, kAutosaveMs after the last.
  if (autosaveTimer_) platform_.timers.cancel(autosaveTimer_);
  autosaveTimer_ = platform_.timers.once(kAutosaveMs, [this] {
    autosaveTimer_ = 0;
    saveNow();
  });
}

void Store::saveNow() {
  if (!hasDoc_) return;
  captureView();
  // With `replace`, invalid UTF-8 in a string becomes a replacement character; the default handler
  // would throw and lose the save.
  platform_.storage.set(kDocumentKey,
                        documentToJson(doc_).dump(-1, ' ', false, Json::error_handler_t::replace));
}

void Store::windowHidden() {
  if (!started_) return;
  if (autosaveTimer_) {
    platform_.timers.cancel(autosaveTimer_);
    autosaveTimer_ = 0;
  }
  saveNow();
}

void Store::startViewPoll() {
  if (!pollTimer_) pollTimer_ = platform_.timers.every(kViewPollMs, [this] { pollView(); });
}

namespace {
std::string viewText(const std::optional<ViewState>& view) {
  return view ? viewStateToJson(*view).dump() : std::string();
}
}  // namespace

void Store::pollView() {
  if (!started_) return;
  std::string text = viewText(currentViewState());
  if (text == lastPolledView_) return;
  lastPolledView_ = std::move(text);
  scheduleAutosave();
  // The count is fixed first, so a listener added during this round is first called at the next
  // change.
  const std::size_t n = viewListeners_.size();
  for (std::size_t i = 0; i < n; ++i) viewListeners_[i]();
}

void Store::markStarted() {
  started_ = true;
  lastPolledView_ = viewText(currentViewState());
}

void Store::whenReady(std::function<void()> listener) {
  if (readyFired_) {
    listener();
    return;
  }
  readyListeners_.push_back(std::move(listener));
}

void Store::fireReady() {
  if (readyFired_) return;
  // Set before the calls, so a whenReady made from inside a listener runs at once instead of
  // joining a queue that is not drained again.
  readyFired_ = true;
  std::vector<std::function<void()>> listeners;
  listeners.swap(readyListeners_);
  for (auto& f : listeners) f();
}

}  // namespace cw
