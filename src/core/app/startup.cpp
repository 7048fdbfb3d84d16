// The start-up order, the asynchronous start and the per-frame loop.
#include "core/app/startup.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "core/app/display_classes.h"
#include "core/model/json_text.h"
#include "core/model/normalize.h"

namespace cw {

namespace {

// Moves the earlier bad texts one place down before the newest takes the first key.
bool keepBadText(KeyValueStorage& storage, const std::string& text) {
  constexpr std::size_t older = std::size(kOlderBadDocumentKeys);
  // Runs from the oldest key to the newest: ".bad.2" is copied to ".bad.3" before ".bad"
  // overwrites ".bad.2". The other way round, one text would end up in both. Testing before the
  // decrement lets the unsigned index stop at 0 without wrapping.
  for (std::size_t i = older; i-- > 0;) {
    const char* from = i == 0 ? kBadDocumentKey : kOlderBadDocumentKeys[i - 1];
    if (std::optional<std::string> previous = storage.get(from))
      storage.set(kOlderBadDocumentKeys[i], *previous);
  }
  // Only this write decides the result; a failed move of an older text is ignored.
  return storage.set(kBadDocumentKey, text);
}

}  // namespace

StoredDocument loadStoredDocument(KeyValueStorage& storage, LogSink& log) {
  const std::optional<std::string> text = storage.get(kDocumentKey);
  if (!text) return {createDocument(), std::nullopt};
  const Json value = parseJsonText(*text);
  // Text that is not JSON and JSON that is no usable document both end as an empty optional, so
  // one path below handles both.
  std::optional<Document> doc = value.is_discarded() ? std::nullopt : normalizeDocument(value);
  if (doc) return {std::move(*doc), std::nullopt};
  const bool kept = keepBadText(storage, *text);
  logDiagnostic(log, kept ? std::string("The stored document could not be read; it is kept "
                                        "under ") +
                                kBadDocumentKey + " and a new document was started."
                          : "The stored document could not be read; a new document was "
                            "started.");
  return {createDocument(), kept ? std::optional<std::string>(kBadDocumentKey) : std::nullopt};
}

Application::Application(Platform platform, StartupHooks hooks)
    : platform_(platform), hooks_(std::move(hooks)), store_(platform) {}

void Application::start() {
  // Makes a second call do nothing, so the hooks are not run twice.
  if (starting_) return;
  starting_ = true;
  initialClasses_ = initialViewClasses(platform_.storage);
  if (hooks_.createStage) hooks_.createStage(store_);
  if (hooks_.createViews) hooks_.createViews(store_);
  store_.startViewPoll();
  StoredDocument stored = loadStoredDocument(platform_.storage, platform_.log);
  setAsideKey_ = std::move(stored.setAsideKey);
  store_.setInitialDocument(std::move(stored.doc));
  if (hooks_.attachShell) hooks_.attachShell(store_);
  if (hooks_.createPanel) hooks_.createPanel(store_);
  if (hooks_.installShortcuts) hooks_.installShortcuts(store_);
  if (hooks_.startFeatures) {
    if (std::optional<std::string> error = hooks_.startFeatures(store_))
      logDiagnostic(platform_.log, "Optional features could not start: " + *error);
  }
  // The step may call back at once or much later, and the callback holds this object's address, so
  // the application must outlive it.
  if (beforeStart_)
    beforeStart_([this](std::optional<std::string> error) { afterBeforeStart(std::move(error)); });
  else
    afterBeforeStart(std::nullopt);
  // Asked for even while the step before the start is pending; frames then run, but reveal waits
  // for ready_.
  if (hooks_.requestFrame) hooks_.requestFrame();
  if (hooks_.createStatusLine) hooks_.createStatusLine(store_);
}

void Application::afterBeforeStart(std::optional<std::string> error) {
  if (ready_) return;  // a step that calls back twice
  // A failed step is only logged, and the start goes on with the document at hand.
  if (error) logDiagnostic(platform_.log, "Start-up step failed: " + *error);
  store_.refresh();
  if (!store_.restoreView(store_.doc().view)) store_.fitAll();
  finishStart();
}

void Application::finishStart() {
  store_.markStarted();
  // Set before fireReady, so a listener that asks ready() gets true.
  ready_ = true;
  store_.fireReady();
}

void Application::frame(double nowMs) {
  double seconds = 0;
  // The first frame steps by 0 s. A pause of 5 s counts as 0.1 s, so the animation does not jump,
  // and a clock that runs backwards counts as 0.
  if (previousFrameMs_ && std::isfinite(nowMs))
    seconds = std::clamp((nowMs - *previousFrameMs_) / 1000, 0.0, kFrameCapSeconds);
  if (std::isfinite(nowMs)) previousFrameMs_ = nowMs;

  if (store_.hasDocument() && store_.hasKinematics()) {
    store_.stepAnimation(seconds, nowMs / 1000);
    if (hooks_.stageStep) hooks_.stageStep(seconds, nowMs);
    if (store_.viewMode() == ViewMode::Solid) {
      if (hooks_.view3dFrame) hooks_.view3dFrame(nowMs);
    } else if (hooks_.sceneFrame) {
      hooks_.sceneFrame(nowMs);
    }
    // The last test handles a frame time that went back: without it the status line would wait
    // until the old time was passed again.
    if (!lastStatusMs_ || nowMs - *lastStatusMs_ >= kStatusLineMs || nowMs < *lastStatusMs_) {
      lastStatusMs_ = nowMs;
      if (hooks_.statusLine) hooks_.statusLine(nowMs);
    }
  }
  if (ready_ && !revealed_) {
    // Set before the hook runs, so reveal is called for one frame only.
    revealed_ = true;
    if (hooks_.reveal) hooks_.reveal();
  }
  // Outside the document check, so the loop keeps going while nothing can be drawn yet.
  if (hooks_.requestFrame) hooks_.requestFrame();
}

}  // namespace cw
