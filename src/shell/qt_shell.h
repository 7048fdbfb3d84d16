// The shell's commands made of Qt: dialogs modal to the main window, files, the session file
// in the per-user data folder, the clipboard, the browser and the window title. Events for
// the front end (a file to open) go out through a callback; a file arriving before the front
// end is ready waits as the pending file.
#pragma once

#include <QString>
#include <functional>
#include <mutex>
#include <optional>

#include "core/platform/platform.h"
#include "core/workflow/menu.h"

class QWidget;

namespace cw::shell {

class MenuBar;

inline constexpr const char* kSessionFileName = "session.json";

class QtShell : public Shell {
 public:
  // `window` is the main window (dialogs are modal to it); the menu bar takes the menu state.
  QtShell(QWidget& window, MenuBar* menuBar);

  void sessionLoad(Then<std::optional<std::string>> done) override;
  void menuState(const MenuState& state) override;
  void setDocument(const std::string& name, bool edited) override;
  void frontendReady() override;
  void sessionSave(const std::string& json, Then<Nothing> done) override;
  void ask(const Question& question, Then<Answer> done) override;
  void openDocument(const std::string& folder, Then<std::optional<OpenedDocument>> done) override;
  void saveDocument(const std::string& path, const std::string& text, Then<Nothing> done) override;
  void saveDocumentAs(const std::string& folder, const std::string& defaultName,
                      const std::string& text, Then<std::optional<SavedDocument>> done) override;
  void saveExport(const std::string& folder, const std::string& name,
                  const std::function<void(ByteSink&)>& write,
                  Then<std::optional<std::string>> done) override;
  void copyText(const std::string& text, Then<Nothing> done) override;
  void openUrl(const std::string& url) override;
  void openHelpWindow() override {}
  void quitNow() override;

  // "open-file" for the front end.
  void onOpenFile(std::function<void(const OpenedDocument&)> handler) {
    openFile_ = std::move(handler);
  }
  // Called just before the application ends (the window's placement is kept then).
  void onQuit(std::function<void()> handler) { quit_ = std::move(handler); }

  // A document file from outside (command line, second start, drop): read and sent at once
  // when the front end is ready, else kept as the pending file.
  void fileFromOutside(const QString& path);
  bool quitting() const { return quitting_; }
  bool frontendIsReady() const { return ready_; }
  // The session file's path; empty when the data folder cannot be determined.
  static QString sessionPath();
  // Brings the main window to the front.
  void raiseWindow();

 private:
  void sendFile(const QString& path);

  QWidget& window_;
  MenuBar* menuBar_;
  std::function<void(const OpenedDocument&)> openFile_;
  std::function<void()> quit_;
  bool ready_ = false;
  bool quitting_ = false;
  std::mutex pendingLock_;
  std::optional<QString> pending_;
};

// The first argument naming an existing regular file with a document extension; none else.
std::optional<QString> firstDocumentArgument(const QStringList& paths);

}  // namespace cw::shell
