// Everything the core asks of its host, in one place: time, timers, key-value storage, the
// log, the 2D stage and 3D viewports, and the windowed program's dialogs, files, clipboard,
// menu marks and windows. The Qt desktop implements all of it; the manual platform beside
// this header implements the services a headless run needs.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/common/byte_sink.h"
#include "core/geometry/bezier.h"
#include "core/model/enums.h"
#include "core/model/view_settings.h"
#include "core/model/view_state.h"

namespace cw {

// --- Time and timers ---

// Monotonic milliseconds; only differences matter.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual double nowMs() const = 0;
};

// 0 is never a valid timer.
using TimerId = int;

// Timers run later on the same thread as everything else, from the host's event loop.
class Timers {
 public:
  virtual ~Timers() = default;
  virtual TimerId once(double ms, std::function<void()> run) = 0;
  virtual TimerId every(double ms, std::function<void()> run) = 0;
  // Unknown or finished ids are ignored.
  virtual void cancel(TimerId id) = 0;
};

// --- Storage and the log ---

// Texts under keys. Either direction may fail (storage unavailable or full); callers carry on.
class KeyValueStorage {
 public:
  virtual ~KeyValueStorage() = default;
  virtual std::optional<std::string> get(const std::string& key) = 0;
  // False when the value could not be stored.
  virtual bool set(const std::string& key, const std::string& value) = 0;
};

// The diagnostic log; each line arrives complete, prefix included.
class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void write(std::string_view line) = 0;
};

// The services every run has, headless or not: what the store and the start-up take.
struct Platform {
  Clock& clock;
  Timers& timers;
  KeyValueStorage& storage;
  LogSink& log;
};

inline constexpr std::string_view kLogPrefix = "Cogwright Pro:";

// Writes "Cogwright Pro: " followed by the message.
void logDiagnostic(LogSink& log, std::string_view message);

// --- The 2D stage and the 3D view, as the store keeps and restores the view through them ---

struct PixelSize {
  double width = 0;
  double height = 0;
};

// A rectangle of the world in millimetres, y up: (x, y) is its lower left corner.
struct WorldRect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};

class StageViewport {
 public:
  virtual ~StageViewport() = default;
  virtual PixelSize sizePx() const = 0;
  // The centre of the visible world rectangle and the millimetres per screen pixel.
  virtual Point center() const = 0;
  virtual double mmPerPx() const = 0;
  // Shows exactly this rectangle, at once and without margin.
  virtual void showWorldRect(const WorldRect& rect) = 0;
  // Fits everything, without animation.
  virtual void fitAll() = 0;
};

class OrbitViewport {
 public:
  virtual ~OrbitViewport() = default;
  // False when the platform offers no GPU context for the 3D view.
  virtual bool available() const = 0;
  virtual OrbitView camera() const = 0;
  // At once; orthographic unless `perspective`.
  virtual void setCamera(const OrbitView& camera, bool perspective) = 0;
};

// --- The windowed program's shell: dialogs, files, clipboard, menu and windows ---

inline constexpr const char* kNotADocumentPath = "only Cogwright documents are saved in place";

// A request's outcome: a value, or the error text of a failed request.
template <typename T>
struct Reply {
  std::optional<T> value;
  std::optional<std::string> error;
  bool ok() const { return !error.has_value(); }
  static Reply done(T v) { return {std::move(v), std::nullopt}; }
  static Reply failed(std::string text) { return {std::nullopt, std::move(text)}; }
};

struct Nothing {};

// A file the shell read for the workflow.
struct OpenedDocument {
  std::string path;
  std::string name;  // the last path component, extension included
  std::string text;
};

// A completed Save As: the path written and its last component.
struct SavedDocument {
  std::string path;
  std::string name;
};

// The three buttons of a question; the answer names the one chosen ("cancel" also for any
// other way of closing it).
enum class Answer { Yes, No, Cancel };

struct Question {
  std::string message;
  std::string detail;
  std::string yes;
  std::string no;
  std::string cancel;
};

template <typename T>
using Then = std::function<void(Reply<T>)>;

// The marks the menu shows: what can be undone, whether something is selected, the view and
// the display settings.
struct MenuState {
  bool canUndo = false;
  bool canRedo = false;
  bool hasSelection = false;
  ViewMode viewMode = ViewMode::Flat;
  ViewSettings view;
  UnitSystem unitSystem = UnitSystem::Metric;
  bool info = false;
  bool operator==(const MenuState&) const = default;
};

// Every request replies later through its callback (a dialog replies when the user closes
// it); a failed request carries the system's error text.
class Shell {
 public:
  virtual ~Shell() = default;

  // Files: the session file, documents in place, and the open and save dialogs.
  // The session file's text; none when there is none or it cannot be read.
  virtual void sessionLoad(Then<std::optional<std::string>> done) = 0;
  virtual void sessionSave(const std::string& json, Then<Nothing> done) = 0;
  // The open and save dialogs start in `folder` (empty: where the system likes).
  // None when the dialog is cancelled.
  virtual void openDocument(const std::string& folder,
                            Then<std::optional<OpenedDocument>> done) = 0;
  virtual void saveDocument(const std::string& path, const std::string& text,
                            Then<Nothing> done) = 0;
  // None when the dialog is cancelled.
  virtual void saveDocumentAs(const std::string& folder, const std::string& defaultName,
                              const std::string& text, Then<std::optional<SavedDocument>> done) = 0;
  // The name the core proposes for the file, and what writes its bytes once a path is
  // chosen, a piece at a time; the path written, none when cancelled.
  virtual void saveExport(const std::string& folder, const std::string& name,
                          const std::function<void(ByteSink&)>& write,
                          Then<std::optional<std::string>> done) = 0;

  // Dialogs.
  virtual void ask(const Question& question, Then<Answer> done) = 0;

  // The clipboard and the browser.
  virtual void copyText(const std::string& text, Then<Nothing> done) = 0;
  virtual void openUrl(const std::string& url) = 0;

  // The menu: its marks as they are now.
  virtual void menuState(const MenuState& state) = 0;

  // Windows: the title, the first showing, the help window and the end of the program.
  virtual void setDocument(const std::string& name, bool edited) = 0;
  virtual void frontendReady() = 0;
  virtual void openHelpWindow() = 0;
  virtual void quitNow() = 0;
};

}  // namespace cw
