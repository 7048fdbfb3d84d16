// The desktop file workflow in front of the shell: the file record and edited state, the
// window title, New, Open, Close, Save, Save As, Quit, exports, the session and the menu's
// action table. Every file operation runs alone: one started while another waits for the
// user is dropped.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/app/startup.h"
#include "core/io/export_file.h"
#include "core/io/user_message.h"
#include "core/model/json.h"
#include "core/platform/platform.h"
#include "core/views/stage_zoom.h"
#include "core/workflow/commands.h"
#include "core/workflow/menu.h"

namespace cw {

inline constexpr double kTitleWaitMs = 250;
inline constexpr double kSessionWaitMs = 1000;
inline constexpr const char* kFileRecordKey = "cw3.file";
inline constexpr const char* kInfoKey = "cw3.info";
// The folder the last open, save or export dialog chose a file in.
inline constexpr const char* kLastFolderKey = "cw3.folder";
inline constexpr const char* kSaveTitle = "Save";
inline constexpr const char* kDiscardDetail = "Your changes will be lost if you don't save them.";
inline constexpr const char* kQuitDetail =
    "If you don't save them, they will be here again, still unsaved, the next time Cogwright "
    "starts.";
inline constexpr const char* kCw2Detail =
    "Saving it here stores it in the Cogwright 3 format, which Cogwright 2 can't open. Save it "
    "as a new file to keep the original as it is.";

struct FileRecord {
  std::optional<std::string> path;
  std::string name = "Untitled";
  // documentHash of the design when last opened, saved or started, as the session file keeps
  // it; 0 unknown.
  std::uint64_t saved = 0;
  bool cw2 = false;
  bool operator==(const FileRecord&) const = default;
};

// What the window around the front end does for it.
struct FrontEndHooks {
  std::function<void(const UserMessage&)> showMessage;
  std::function<void()> about;
  std::function<void(ZoomKind kind)> zoom;
  // A focused text field undoes or redoes its own typing; false when none has the focus.
  std::function<bool(bool redo)> textFieldUndo;
  // Something the window shows changed outside the store (the info box, the title).
  std::function<void()> changed;
};

// The session file's text: version 1, the file record and the whole document.
std::string sessionText(const FileRecord& record, const Document& doc);

struct Session {
  FileRecord record;
  Document document;
};
// A stored file record; missing or mistyped fields keep their defaults.
FileRecord readFileRecord(const Json& file);
// None when the text is not JSON or its document cannot be used.
std::optional<Session> readSession(const std::string& text);

class FrontEnd {
 public:
  FrontEnd(Store& store, Shell& shell, FrontEndHooks hooks);
  FrontEnd(const FrontEnd&) = delete;
  FrontEnd& operator=(const FrontEnd&) = delete;
  ~FrontEnd();

  // Joins the start-up: the session is read before the first refresh; the menu, the title and
  // readiness are sent when it has finished.
  void attach(Application& app);

  // --- Events from the shell ---
  // A command from the menu or one of its keys.
  void run(Command command);
  void openFile(const OpenedDocument& file);
  void closeRequested();

  // --- Operations (each also reachable from the menu) ---
  void newDocument();
  void open();
  void save();
  void saveAs();
  void quit();
  void exportFile(ExportFormat format, ExportScope scope);

  const FileRecord& record() const { return record_; }
  std::string displayName() const;
  bool edited() const;
  bool busy() const { return busy_; }
  // Whether the info box is open; kept under kInfoKey from one start to the next.
  bool infoShown() const { return info_; }
  MenuState menuState() const;
  // Sends the menu state when it differs from the one last sent.
  void refreshMenuState();

 private:
  bool begin();
  void end() { busy_ = false; }
  void askToSave(bool quitting, std::function<void()> goOn, std::function<void()> stop);
  void saveFlow(bool forceDialog, std::function<void(bool saved)> done);
  void saveInPlace(const std::string& text, std::function<void(bool)> done);
  void saveWithDialog(const std::string& text, std::function<void(bool)> done);
  void readOpened(const OpenedDocument& file);
  void adopt(std::optional<std::string> path, std::string name, bool cw2);
  // Takes the document as it is now as the saved design.
  void markSaved();
  void scheduleTitle();
  void sendTitle(bool force);
  void scheduleSession();
  void writeSession(std::function<void()> then);
  void beforeStart(StepDone done);
  void ready();
  void flipSetting(Command command);
  void message(const std::string& title, const std::string& text);
  // Where a file dialog starts: the document's folder, else the last one a dialog chose.
  std::string dialogFolder();
  void rememberFolder(const std::string& path);
  void log(const std::string& line);

  Store& store_;
  Shell& shell_;
  FrontEndHooks hooks_;
  FileRecord record_;
  // The design part of the document when last opened, saved or started. None only after a
  // session whose document had changed since: the session keeps just the hash of that design
  // (record_.saved), and the edited check compares hashes until the next open or save.
  std::optional<Document> savedDesign_;
  bool busy_ = false;
  bool info_ = false;
  bool ready_ = false;
  std::optional<std::pair<std::string, bool>> sentTitle_;
  std::optional<MenuState> sentMenu_;
  TimerId titleTimer_ = 0;
  TimerId sessionTimer_ = 0;
};

}  // namespace cw
