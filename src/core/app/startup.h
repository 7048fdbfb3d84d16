// Putting the application together: the start-up order, the asynchronous start, readiness
// and the per-frame loop. The parts that arrive from elsewhere join through hooks.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/app/store.h"
#include "core/platform/platform.h"

namespace cw {

// Where the bad text of a stored document that could not be read is kept; the two before it
// move to "cw3.document.bad.2" and "cw3.document.bad.3", and an older one is dropped.
inline constexpr const char* kBadDocumentKey = "cw3.document.bad";
inline constexpr const char* kOlderBadDocumentKeys[] = {"cw3.document.bad.2", "cw3.document.bad.3"};
inline constexpr double kFrameCapSeconds = 0.1;
inline constexpr double kStatusLineMs = 100;

struct StoredDocument {
  Document doc;
  // The key the unreadable stored text was kept under, when it was set aside.
  std::optional<std::string> setAsideKey;
};

// The autosaved document, or the starting one when there is none or it cannot be read. A
// text that cannot be read is kept under "cw3.document.bad" and logged, because the next
// autosave overwrites "cw3.document".
StoredDocument loadStoredDocument(KeyValueStorage& storage, LogSink& log);

// The outcome of an asynchronous step: an error text, or none.
using StepDone = std::function<void(std::optional<std::string> error)>;

struct StartupHooks {
  // Step 2 to 4 and 6 to 9, in this order; each may be left empty.
  std::function<void(Store&)> createStage;  // attaches a StageViewport
  std::function<void(Store&)> createViews;  // the 2D scene and the 3D view
  std::function<void(Store&)> attachShell;  // may call Application::setBeforeStart
  std::function<void(Store&)> createPanel;  // the side panel and its info box
  std::function<void(Store&)> installShortcuts;
  // The optional features; an error text when they could not start.
  std::function<std::optional<std::string>(Store&)> startFeatures;
  std::function<void(Store&)> createStatusLine;

  // Per frame.
  std::function<void(double seconds, double nowMs)> stageStep;
  std::function<void(double nowMs)> sceneFrame;   // 2D
  std::function<void(double nowMs)> view3dFrame;  // 3D
  std::function<void(double nowMs)> statusLine;   // at most every 100 ms
  // The first frame after ready: the root element gets "ready", the mark "cw3:ready" is set.
  std::function<void()> reveal;
  // Asks the host for the next frame.
  std::function<void()> requestFrame;
};

class Application {
 public:
  Application(Platform platform, StartupHooks hooks);

  // Runs the start-up order; the asynchronous start goes on as its steps call back.
  void start();
  // The shell's step before the first refresh (it may replace the document).
  void setBeforeStart(std::function<void(StepDone done)> step) { beforeStart_ = std::move(step); }
  // One displayed frame at `nowMs`.
  void frame(double nowMs);

  Store& store() { return store_; }
  const Store& store() const { return store_; }
  bool ready() const { return ready_; }
  bool revealed() const { return revealed_; }
  // The class list to paint with before the first document (see initialViewClasses).
  const std::string& initialClasses() const { return initialClasses_; }
  // Whether the stored design could not be read at start, and the key its text was kept
  // under, so that the window can tell the user once it is up.
  const std::optional<std::string>& setAsideDocumentKey() const { return setAsideKey_; }

 private:
  void afterBeforeStart(std::optional<std::string> error);
  void finishStart();

  Platform platform_;
  StartupHooks hooks_;
  Store store_;
  std::function<void(StepDone)> beforeStart_;
  std::string initialClasses_;
  std::optional<std::string> setAsideKey_;
  bool starting_ = false;
  bool ready_ = false;
  bool revealed_ = false;
  std::optional<double> previousFrameMs_;
  std::optional<double> lastStatusMs_;
};

}  // namespace cw
