// The file workflow, the session and the menu's action table.
#include "core/workflow/front_end.h"

#include "core/io/document_file.h"
#include "core/model/document_json.h"
#include "core/model/normalize.h"
#include "core/workflow/edited_state.h"
#include "core/workflow/file_names.h"
#include "core/workflow/store_io.h"

namespace cw {

namespace {

std::string askMessage(const std::string& name) {
  return "Do you want to save the changes you made to \"" + name + "\"?";
}

}  // namespace

std::string sessionText(const FileRecord& record, const Document& doc) {
  Json file = Json::object();
  // A null path marks a document with no file. readFileRecord takes only a string here, so the
  // null comes back as an unset path.
  file["path"] = record.path ? Json(*record.path) : Json(nullptr);
  file["name"] = record.name;
  file["saved"] = record.saved;
  file["cw2"] = record.cw2;
  Json session = Json::object();
  session["version"] = 1;
  session["file"] = file;
  session["doc"] = documentToJson(doc);
  // The replace handler swaps bytes that are not valid UTF-8 for a substitute character. The
  // default handler would throw on them, and one odd byte in a path would then stop the session
  // from being written.
  return session.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Reads both the "file" member of a session and the separate record under kFileRecordKey. Each
// field is checked on its own, so one bad field does not cost the others.
FileRecord readFileRecord(const Json& file) {
  FileRecord record;
  if (!file.is_object()) return record;
  if (file.contains("path") && file["path"].is_string())
    record.path = file["path"].get<std::string>();
  // An empty name counts as missing, so the record keeps "Untitled" and the title is not left
  // blank.
  if (file.contains("name") && file["name"].is_string() && !file["name"].get<std::string>().empty())
    record.name = file["name"].get<std::string>();
  // A hash is a whole number below 2^53; anything else counts as unknown.
  if (file.contains("saved") && file["saved"].is_number_unsigned() &&
      file["saved"].get<std::uint64_t>() < (1ull << 53))
    record.saved = file["saved"].get<std::uint64_t>();
  if (file.contains("cw2") && file["cw2"].is_boolean()) record.cw2 = file["cw2"].get<bool>();
  return record;
}

std::optional<Session> readSession(const std::string& text) {
  // With exceptions turned off, text that does not parse gives a discarded value. That value is
  // not an object, so the next check turns it away along with arrays and plain values.
  const Json json = Json::parse(text, nullptr, false);
  if (!json.is_object() || !json.contains("doc")) return std::nullopt;
  std::optional<Document> doc = normalizeDocument(json["doc"]);
  if (!doc) return std::nullopt;
  // A session without a file record is still usable. Its default record has saved at 0, which
  // beforeStart takes as unknown.
  return Session{json.contains("file") ? readFileRecord(json["file"]) : FileRecord{},
                 std::move(*doc)};
}

FrontEnd::FrontEnd(Store& store, Shell& shell, FrontEndHooks hooks)
    : store_(store), shell_(shell), hooks_(std::move(hooks)) {
  // Only a stored "1" opens the info box; a missing key or any other text leaves it closed.
  info_ = store_.platform().storage.get(kInfoKey) == std::optional<std::string>("1");
}

// The timer callbacks hold this, so a timer still pending must not outlive the object. An id of 0
// means that no timer is pending.
FrontEnd::~FrontEnd() {
  Timers& timers = store_.platform().timers;
  if (titleTimer_) timers.cancel(titleTimer_);
  if (sessionTimer_) timers.cancel(sessionTimer_);
}

void FrontEnd::attach(Application& app) {
  app.setBeforeStart([this](StepDone done) { beforeStart(std::move(done)); });
  // The menu follows document changes from the start, but the title and the session wait for
  // ready_. Changes made during start-up therefore schedule no session write.
  store_.onChange([this] {
    refreshMenuState();
    if (!ready_) return;
    scheduleTitle();
    scheduleSession();
  });
  store_.onViewChange([this] {
    if (ready_) scheduleSession();
  });
  // The view mode changes without a document change.
  store_.hooks().stageDisplay.push_back([this](const StageDisplay&) { refreshMenuState(); });
  store_.whenReady([this] { ready(); });
}

// The session is tried first, then the older record in storage, which restores the file record but
// no document. done is called with no error whichever is found, so a lost or unreadable session
// does not hold up the start.
void FrontEnd::beforeStart(StepDone done) {
  shell_.sessionLoad([this, done](Reply<std::optional<std::string>> reply) {
    std::optional<Session> session;
    // Three things must hold: the reply succeeded, it carries a value, and that value holds text.
    if (reply.ok() && reply.value && *reply.value) session = readSession(**reply.value);
    if (session) {
      store_.setInitialDocument(std::move(session->document));
      record_ = session->record;
    } else if (std::optional<std::string> stored = store_.platform().storage.get(kFileRecordKey)) {
      const Json old = Json::parse(*stored, nullptr, false);
      if (old.is_object() && old.contains("path")) record_ = readFileRecord(old);
    }
    // A saved hash of 0 is unknown, so the document as it stands becomes the baseline. An equal
    // hash means nothing changed since the save. With a saved hash of 5 and a document hash of 9,
    // markSaved is skipped, savedDesign_ stays empty and edited() goes on comparing hashes.
    if (store_.hasDocument() && (record_.saved == 0 || record_.saved == documentHash(store_.doc())))
      markSaved();
    done(std::nullopt);
  });
}

void FrontEnd::ready() {
  ready_ = true;
  // A menu state may already have gone out during start-up. Forgetting it makes the next call send
  // the state even if it is the same.
  sentMenu_.reset();
  refreshMenuState();
  sendTitle(true);
  shell_.frontendReady();
}

// A document with a file shows the last part of its path, so "/work/gear.cw" gives "gear.cw".
// record_.name is shown only while there is no path.
std::string FrontEnd::displayName() const {
  return record_.path ? lastComponent(*record_.path) : record_.name;
}

// Comparing with the saved design itself means that undoing back to it clears the edited mark. The
// hash is the fallback when only the number survived from an earlier run.
bool FrontEnd::edited() const {
  if (!store_.hasDocument()) return false;
  if (savedDesign_) return designPart(store_.doc()) != *savedDesign_;
  return documentHash(store_.doc()) != record_.saved;
}

// Keeps the design for comparisons in this run and its hash for the session file. edited() and
// beforeStart compare that hash with one taken from the whole document, so documentHash must give
// the same number for a document and for its design part.
void FrontEnd::markSaved() {
  savedDesign_ = designPart(store_.doc());
  record_.saved = documentHash(*savedDesign_);
}

MenuState FrontEnd::menuState() const { return menuStateOf(store_, info_); }

void FrontEnd::refreshMenuState() {
  // menuStateOf reads the document, so there must be one before the state is built.
  if (!store_.hasDocument()) return;
  const MenuState state = menuState();
  if (sentMenu_ == state) return;
  sentMenu_ = state;
  shell_.menuState(state);
}

// --- Title and session timing ---

void FrontEnd::scheduleTitle() {
  Timers& timers = store_.platform().timers;
  // Each change restarts the wait. Three changes 100 ms apart send one title, 250 ms after the
  // last of them.
  if (titleTimer_) timers.cancel(titleTimer_);
  titleTimer_ = timers.once(kTitleWaitMs, [this] {
    // The timer has fired, so its id is dropped before anything else; a later cancel must not use
    // a spent id.
    titleTimer_ = 0;
    sendTitle(false);
  });
}

// Without force, a title and edited mark equal to the last pair sent are skipped, and so is the
// changed hook. adopt() and ready() force it.
void FrontEnd::sendTitle(bool force) {
  std::pair<std::string, bool> title{displayName(), edited()};
  if (!force && sentTitle_ == title) return;
  sentTitle_ = title;
  shell_.setDocument(title.first, title.second);
  if (hooks_.changed) hooks_.changed();
}

void FrontEnd::scheduleSession() {
  Timers& timers = store_.platform().timers;
  // Restarts the wait as scheduleTitle does, so the session is written once changes have paused
  // for a second.
  if (sessionTimer_) timers.cancel(sessionTimer_);
  sessionTimer_ = timers.once(kSessionWaitMs, [this] {
    sessionTimer_ = 0;
    writeSession({});
  });
}

void FrontEnd::writeSession(std::function<void()> then) {
  // This write covers whatever the pending timer was waiting to store, so the timer is cancelled
  // and no second write follows.
  if (sessionTimer_) {
    store_.platform().timers.cancel(sessionTimer_);
    sessionTimer_ = 0;
  }
  // Must come before sessionText reads the document, so that what it captures is part of the text.
  store_.captureView();
  shell_.sessionSave(sessionText(record_, store_.doc()), [this, then](Reply<Nothing> reply) {
    // A failed write is only logged, and then runs either way. quit() relies on this to go on when
    // the session can't be stored.
    if (!reply.ok()) log("session: " + *reply.error);
    if (then) then();
  });
}

// --- File operations ---

bool FrontEnd::begin() {
  // Each caller that gets true must reach end() on every path that leaves the program running,
  // including a cancelled dialog. A path that misses it leaves busy_ set, and later file
  // operations are dropped.
  if (busy_) return false;
  busy_ = true;
  return true;
}

void FrontEnd::message(const std::string& title, const std::string& text) {
  if (hooks_.showMessage) hooks_.showMessage({title, text});
}

std::string FrontEnd::dialogFolder() {
  if (record_.path) return folderOf(*record_.path);
  return store_.platform().storage.get(kLastFolderKey).value_or("");
}

void FrontEnd::rememberFolder(const std::string& path) {
  const std::string folder = folderOf(path);
  // A path without a folder part leaves the remembered folder as it was.
  if (!folder.empty()) store_.platform().storage.set(kLastFolderKey, folder);
}

void FrontEnd::log(const std::string& line) { logDiagnostic(store_.platform().log, line); }

// Ties the document now in the store to a file, or to none. The store must already hold the new or
// opened document, because markSaved takes its present design as the saved one. The session is
// written after the record is complete, so it carries the new path and hash.
void FrontEnd::adopt(std::optional<std::string> path, std::string name, bool cw2) {
  record_.path = std::move(path);
  record_.name = name.empty() ? std::string(kUntitled) : std::move(name);
  markSaved();
  record_.cw2 = cw2;
  writeSession({});
  sendTitle(true);
}

// Runs goOn when nothing would be lost or the user accepts the loss, and stop otherwise. The
// caller already holds busy_ and releases it in those two callbacks.
void FrontEnd::askToSave(bool quitting, std::function<void()> goOn, std::function<void()> stop) {
  if (!edited()) {
    goOn();
    return;
  }
  Question q{askMessage(displayName()), quitting ? kQuitDetail : kDiscardDetail, "Save",
             "Don't Save", "Cancel"};
  shell_.ask(q, [this, goOn, stop](Reply<Answer> reply) {
    // A reply without an answer counts as Cancel, so a failed dialog never discards changes.
    const Answer a = reply.value.value_or(Answer::Cancel);
    if (a == Answer::No) return goOn();
    if (a != Answer::Yes) return stop();
    // Calls saveFlow and not save(), which would find busy_ set and do nothing. A save that is
    // cancelled or fails stops the whole operation, so the unsaved design stays in place.
    saveFlow(false, [goOn, stop](bool saved) { saved ? goOn() : stop(); });
  });
}

void FrontEnd::newDocument() {
  if (!begin()) return;
  askToSave(
      false,
      [this] {
        // The store is emptied first; in the other order adopt would record the old design as the
        // saved one.
        store_.newDocument();
        adopt(std::nullopt, kUntitled, false);
        end();
      },
      [this] { end(); });
}

void FrontEnd::open() {
  if (!begin()) return;
  askToSave(
      false,
      [this] {
        shell_.openDocument(dialogFolder(), [this](Reply<std::optional<OpenedDocument>> reply) {
          // A dismissed dialog or a failed reply leaves the document and its record alone, but
          // end() below still runs.
          if (reply.ok() && reply.value && *reply.value) {
            rememberFolder((*reply.value)->path);
            readOpened(**reply.value);
          }
          end();
        });
      },
      [this] { end(); });
}

// Like open(), but the file has already been read. It is copied into the callback because the
// caller's reference may be gone by the time the user answers. The folder is not remembered, as no
// dialog chose it.
void FrontEnd::openFile(const OpenedDocument& file) {
  if (!begin()) return;
  askToSave(
      false,
      [this, file] {
        readOpened(file);
        end();
      },
      [this] { end(); });
}

void FrontEnd::readOpened(const OpenedDocument& file) {
  const OpenResult result = openDocumentText(store_, file.text, file.name, true);
  // On failure adopt is not reached, so the record, title and saved design stay with the current
  // file.
  if (!result.ok) {
    if (result.message) message(result.message->title, result.message->text);
    return;
  }
  // The cw2 mark makes the next plain Save ask before it writes over the file.
  adopt(file.path, baseName(file.name), result.fromCW2);
  if (result.message) message(result.message->title, result.message->text);
}

void FrontEnd::save() {
  if (!begin()) return;
  // Whether the file was saved makes no difference here; busy_ is released either way.
  saveFlow(false, [this](bool) { end(); });
}

void FrontEnd::saveAs() {
  if (!begin()) return;
  saveFlow(true, [this](bool) { end(); });
}

void FrontEnd::saveFlow(bool forceDialog, std::function<void(bool)> done) {
  store_.captureView();
  // The text is made once and passed along, so a retry through the dialog writes the same content
  // as the first attempt.
  const std::string text = documentText(store_.doc());
  // Save As and a document without a file go to the dialog. A Cogwright 2 file asks first, and any
  // other file is written in place.
  if (forceDialog || !record_.path) return saveWithDialog(text, done);
  if (!record_.cw2) return saveInPlace(text, done);
  Question q{"\"" + displayName() + "\" is a Cogwright 2 document.", kCw2Detail, "Convert",
             "Save As\u2026", "Cancel"};
  shell_.ask(q, [this, text, done](Reply<Answer> reply) {
    // Yes is the "Convert" button and No is "Save As…". A missing answer counts as Cancel, so the
    // old file is not written over without consent.
    const Answer a = reply.value.value_or(Answer::Cancel);
    if (a == Answer::Cancel) return done(false);
    if (a == Answer::No) return saveWithDialog(text, done);
    saveInPlace(text, done);
  });
}

void FrontEnd::saveInPlace(const std::string& text, std::function<void(bool)> done) {
  // The path must be set, which saveFlow has checked. It is copied so that the reply works with
  // the path that was written.
  const std::string path = *record_.path;
  shell_.saveDocument(path, text, [this, path, text, done](Reply<Nothing> reply) {
    if (!reply.ok()) {
      log("save " + path + ": " + *reply.error);
      // When the file can't be written, the user gets the dialog to choose another place. done is
      // then called from there, so it must not be called here as well.
      return saveWithDialog(text, done);
    }
    // Clears the cw2 mark, so the question about converting is not asked again for this file.
    adopt(path, record_.name, false);
    done(true);
  });
}

void FrontEnd::saveWithDialog(const std::string& text, std::function<void(bool)> done) {
  // A document with a file suggests its own name, so "gear" becomes "gear.cw". One without a file
  // gets the default name, not "Untitled".
  const std::string base = record_.path ? record_.name : std::string(kDefaultDocumentName);
  shell_.saveDocumentAs(dialogFolder(), base + ".cw", text,
                        [this, done](Reply<std::optional<SavedDocument>> reply) {
                          if (!reply.ok()) {
                            message(kSaveTitle, *reply.error);
                            return done(false);
                          }
                          // The user closed the dialog. That is not an error, so no message
                          // appears, but the caller still learns that nothing was saved.
                          if (!reply.value || !*reply.value) return done(false);
                          const SavedDocument& saved = **reply.value;
                          rememberFolder(saved.path);
                          adopt(saved.path, baseName(saved.name), false);
                          done(true);
                        });
}

void FrontEnd::quit() {
  if (!begin()) return;
  // After "Don't Save" the session still stores the edited document with the old saved hash, so
  // the changes return as unsaved at the next start. quitNow waits for the session reply, and
  // busy_ stays set because the program is ending.
  askToSave(
      true, [this] { writeSession([this] { shell_.quitNow(); }); }, [this] { end(); });
}

void FrontEnd::closeRequested() { quit(); }

void FrontEnd::exportFile(ExportFormat format, ExportScope scope) {
  // The cw:: is needed: inside the class, the plain name finds this method and not the free
  // function.
  const ExportOutcome out = cw::exportFile(store_, format, scope);
  if (!out.file) {
    if (out.message) message(out.message->title, out.message->text);
    return;
  }
  // The file is written while the dialog's answer is handled, from the design as it stands
  // then; the pose was taken now.
  auto job = std::make_shared<ExportJob>(std::move(*out.file));
  shell_.saveExport(
      dialogFolder(), job->name(), [job](ByteSink& sink) { job->write(sink); },
      [this](Reply<std::optional<std::string>> reply) {
        // Only a failure is reported. A cancelled dialog gives a reply without a path and changes
        // nothing.
        if (!reply.ok()) return message(kExportTitle, *reply.error);
        if (reply.value && *reply.value) rememberFolder(**reply.value);
      });
}

// --- The action table ---

void FrontEnd::flipSetting(Command command) {
  // The table in menu.h gives the member to flip, so ToggleGrid flips ViewSettings::grid. A
  // command outside the table gives null and does nothing.
  if (bool ViewSettings::*setting = toggledSetting(command))
    store_.editView([setting](ViewSettings& v) { v.*setting = !(v.*setting); });
}

void FrontEnd::run(Command command) {
  auto setTheme = [this](Theme theme) {
    store_.editView([theme](ViewSettings& v) { v.theme = theme; });
  };
  auto setProjection = [this](Projection projection) {
    store_.editView([projection](ViewSettings& v) { v.projection = projection; });
  };
  auto setUnits = [this](UnitSystem units) {
    // Choosing the unit system already in use makes no edit.
    if (store_.doc().settings.unitSystem == units) return;
    store_.editSettings("unitSystem", [units](Settings& s) { s.unitSystem = units; });
  };
  auto zoom = [this](ZoomKind kind) {
    if (hooks_.zoom) hooks_.zoom(kind);
  };
  auto undo = [this](bool redo) {
    // A focused text field gets the first chance. The store undoes or redoes only when the hook is
    // missing or returns false.
    if (!(hooks_.textFieldUndo && hooks_.textFieldUndo(redo))) redo ? store_.redo() : store_.undo();
  };
  // No default: a new command does not build until it is carried out here.
  switch (command) {
    case Command::New:
    // Close takes the same path as New: the user is asked about unsaved changes, then an untitled
    // document takes the old one's place and the program stays open.
    case Command::Close:
      newDocument();
      break;
    case Command::Open:
      open();
      break;
    case Command::Save:
      save();
      break;
    case Command::SaveAs:
      saveAs();
      break;
    case Command::Quit:
      quit();
      break;
    case Command::ExportSvgAll:
      exportFile(ExportFormat::Svg, ExportScope::All);
      break;
    case Command::ExportSvgSelected:
      exportFile(ExportFormat::Svg, ExportScope::Selected);
      break;
    case Command::ExportDxfAll:
      exportFile(ExportFormat::Dxf, ExportScope::All);
      break;
    case Command::ExportDxfSelected:
      exportFile(ExportFormat::Dxf, ExportScope::Selected);
      break;
    case Command::ExportStlSelected:
      exportFile(ExportFormat::Stl, ExportScope::Selected);
      break;
    case Command::ExportObjSelected:
      exportFile(ExportFormat::Obj, ExportScope::Selected);
      break;
    case Command::Undo:
      undo(false);
      break;
    case Command::Redo:
      undo(true);
      break;
    case Command::RemoveSelected:
      store_.removeSelected();
      break;
    case Command::TogglePlay:
      store_.togglePlay();
      break;
    case Command::ClearSelection:
      store_.select(std::nullopt);
      break;
    case Command::View2d:
      store_.setViewMode(ViewMode::Flat);
      break;
    case Command::View3d:
      store_.setViewMode(ViewMode::Solid);
      break;
    case Command::ProjectionAxonometric:
      setProjection(Projection::Axonometric);
      break;
    case Command::ProjectionPerspective:
      setProjection(Projection::Perspective);
      break;
    case Command::ZoomAll:
      zoom(ZoomKind::All);
      break;
    case Command::ZoomSelection:
      zoom(ZoomKind::Selection);
      break;
    case Command::ZoomConnection:
      zoom(ZoomKind::Connection);
      break;
    case Command::Zoom100:
      zoom(ZoomKind::Actual);
      break;
    case Command::ToggleInfo:
      info_ = !info_;
      // The info box belongs to the program and not to the document, so it is kept in platform
      // storage. The store sees no change, which is why the hook is called by hand.
      store_.platform().storage.set(kInfoKey, info_ ? "1" : "0");
      if (hooks_.changed) hooks_.changed();
      break;
    case Command::ToggleGrid:
    case Command::ToggleGuides:
    case Command::ToggleLabels:
    case Command::ToggleCenterMarks:
    case Command::ToggleCurveTypes:
    case Command::ToggleBezierNodes:
    case Command::ToggleLineOfAction:
    case Command::ToggleLostMotion:
      flipSetting(command);
      break;
    case Command::ThemeLight:
      setTheme(Theme::Light);
      break;
    case Command::ThemeBlueprint:
      setTheme(Theme::Blueprint);
      break;
    case Command::ThemeDark:
      setTheme(Theme::Dark);
      break;
    case Command::UnitsMetric:
      setUnits(UnitSystem::Metric);
      break;
    case Command::UnitsImperial:
      setUnits(UnitSystem::Imperial);
      break;
    case Command::About:
      if (hooks_.about) hooks_.about();
      break;
    // Present in the menu, disabled, until their features are built.
    case Command::ImportShareLink:
    case Command::CopyShareLink:
    case Command::NewWebView:
    case Command::Websites:
    case Command::Manual:
      log("menu: nothing for " + std::string(commandInfo(command).id));
      break;
  }
  // A native check mark the click flipped is set back or confirmed at once.
  sentMenu_.reset();
  refreshMenuState();
}

}  // namespace cw
