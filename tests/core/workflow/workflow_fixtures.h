// A shell that records every request and keeps dialog replies for the test to give, and a
// front end started on a manual platform in front of it.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "../app/app_fixtures.h"
#include "core/app/startup.h"
#include "core/workflow/front_end.h"

namespace cw::testing {

// Plays the shell's part in tests and writes down what it is asked to do. A question, an open
// dialog and a save-as dialog each queue their callback until the test replies through answer,
// chooseOpen, chooseSavePath or failSaveAs. The other requests that take a callback are answered
// before the call returns. ShellBench starts an Application with a front end that talks to this
// shell, so a test edits the store, moves the manual clock with wait and then reads the recorded
// calls.
class FakeShell : public Shell {
 public:
  std::optional<std::string> session;  // what session_load replies
  std::vector<std::string> sessions;   // texts saved
  // While set, each save fails with this text and adds nothing to `sessions`.
  std::optional<std::string> failSessionSave;
  std::vector<MenuState> menuStates;
  std::vector<std::pair<std::string, bool>> titles;
  int readyCalls = 0;
  int quits = 0;
  std::vector<Question> questions;
  // Callbacks still owed a reply, oldest first. Answering removes one from here but leaves its
  // entry in `questions`, so the two can differ in length.
  std::deque<Then<Answer>> pendingAsks;
  std::deque<Then<std::optional<OpenedDocument>>> pendingOpens;
  std::deque<Then<std::optional<SavedDocument>>> pendingSaveAs;
  std::vector<std::string> saveAsNames;
  std::vector<std::pair<std::string, std::string>> inPlace;  // path, text
  std::optional<std::string> failInPlace;
  struct Export {
    std::string bytes;
    std::string name;
  };
  std::vector<Export> exports;
  std::optional<std::string> failExport;
  std::vector<std::string> urls;
  std::vector<std::string> dialogFolders;  // where each open, save or export dialog started
  std::string exportFolder = "/exports";   // where the export dialog writes

  void sessionLoad(Then<std::optional<std::string>> done) override {
    // With no session set this is still a successful reply, one that holds no text.
    done(Reply<std::optional<std::string>>::done(session));
  }
  void menuState(const MenuState& state) override { menuStates.push_back(state); }
  void setDocument(const std::string& name, bool edited) override {
    titles.emplace_back(name, edited);
  }
  void frontendReady() override { ++readyCalls; }
  void sessionSave(const std::string& json, Then<Nothing> done) override {
    if (failSessionSave) return done(Reply<Nothing>::failed(*failSessionSave));
    sessions.push_back(json);
    done(Reply<Nothing>::done({}));
  }
  void ask(const Question& q, Then<Answer> done) override {
    questions.push_back(q);
    pendingAsks.push_back(std::move(done));
  }
  void openDocument(const std::string& folder, Then<std::optional<OpenedDocument>> done) override {
    dialogFolders.push_back(folder);
    pendingOpens.push_back(std::move(done));
  }
  void saveDocument(const std::string& path, const std::string& text, Then<Nothing> done) override {
    if (failInPlace) return done(Reply<Nothing>::failed(*failInPlace));
    inPlace.emplace_back(path, text);
    done(Reply<Nothing>::done({}));
  }
  void saveDocumentAs(const std::string& folder, const std::string& defaultName, const std::string&,
                      Then<std::optional<SavedDocument>> done) override {
    dialogFolders.push_back(folder);
    saveAsNames.push_back(defaultName);
    pendingSaveAs.push_back(std::move(done));
  }
  void saveExport(const std::string& folder, const std::string& name,
                  const std::function<void(ByteSink&)>& write,
                  Then<std::optional<std::string>> done) override {
    // Recorded before the failure check, so a failed export still shows which folder it was given.
    dialogFolders.push_back(folder);
    if (failExport) return done(Reply<std::optional<std::string>>::failed(*failExport));
    StringSink sink;
    // The writer runs inside this call, so its bytes are complete before the reply goes out.
    write(sink);
    exports.push_back({std::move(sink.text), name});
    done(Reply<std::optional<std::string>>::done(exportFolder + "/" + name));
  }
  void copyText(const std::string&, Then<Nothing> done) override { done(Reply<Nothing>::done({})); }
  void openUrl(const std::string& url) override { urls.push_back(url); }
  void openHelpWindow() override {}
  void quitNow() override { ++quits; }

  // Answers the oldest open question.
  void answer(Answer a) {
    // Moved out and popped before it is called, because the reply may queue another question. The
    // queue must not be empty: front() on an empty deque is undefined.
    auto done = std::move(pendingAsks.front());
    pendingAsks.pop_front();
    done(Reply<Answer>::done(a));
  }
  void chooseSavePath(const std::string& path) {
    auto done = std::move(pendingSaveAs.front());
    pendingSaveAs.pop_front();
    // "/a/b.txt" gives "b.txt". Without a slash, npos + 1 wraps to 0 and the whole path is the
    // name.
    const std::string name = path.substr(path.find_last_of('/') + 1);
    done(Reply<std::optional<SavedDocument>>::done(SavedDocument{path, name}));
  }
  void failSaveAs(const std::string& error) {
    auto done = std::move(pendingSaveAs.front());
    pendingSaveAs.pop_front();
    done(Reply<std::optional<SavedDocument>>::failed(error));
  }
  // A null file is delivered as a successful reply without a document, not as a failure.
  void chooseOpen(std::optional<OpenedDocument> file) {
    auto done = std::move(pendingOpens.front());
    pendingOpens.pop_front();
    done(Reply<std::optional<OpenedDocument>>::done(std::move(file)));
  }
};

// The application started with the front end attached, on a stage of 800 × 600.
struct ShellBench {
  // Members are destroyed in reverse order: the front end goes before the application whose store
  // it was given, and both go before the shell, stage and platform.
  ManualPlatform host;
  FakeStage stage;
  FakeShell shell;
  std::vector<UserMessage> messages;
  std::vector<ZoomKind> zooms;
  std::unique_ptr<Application> app;
  std::unique_ptr<FrontEnd> front;

  explicit ShellBench(std::optional<std::string> session = std::nullopt,
                      std::map<std::string, std::string> stored = {}) {
    // The session and stored values are put in place before the application is built, so its
    // start-up can find them.
    shell.session = std::move(session);
    host.storage.values = std::move(stored);
    StartupHooks hooks;
    // The hooks capture this bench's address, so it must not be moved once built.
    hooks.createStage = [this](Store& s) { s.attachStage(&stage); };
    hooks.attachShell = [this](Store& s) {
      FrontEndHooks fh;
      fh.showMessage = [this](const UserMessage& m) { messages.push_back(m); };
      fh.zoom = [this](ZoomKind kind) { zooms.push_back(kind); };
      front = std::make_unique<FrontEnd>(s, shell, fh);
      // Needs `app` already assigned, so this hook has to run from start(), not from the
      // Application's constructor.
      front->attach(*app);
    };
    app = std::make_unique<Application>(host.platform(), hooks);
    app->start();
  }
  Store& store() { return app->store(); }
  void setTeeth(int n, int id = 1) {
    // The edit key names the object and the field: "f:1:N" for id 1. An id not in the document
    // makes at() throw.
    store().edit("f:" + std::to_string(id) + ":N",
                 [&](Document& d) { d.objects.at(id).gear().N = n; });
  }
  int teeth(int id = 1) { return store().doc().objects.at(id).gear().N; }
  void wait(double ms) { host.advance(ms); }
};

}  // namespace cw::testing
