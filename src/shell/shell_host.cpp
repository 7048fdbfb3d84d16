// Wiring the shell into the desktop program.
#include "shell/shell_host.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QSettings>
#include <QTimer>
#include <cstdio>
#include <new>

#include "core/views/view_look.h"
#include "core/workflow/file_names.h"
#include "desktop/desktop_app.h"
#include "shell/app_icon.h"

namespace cw::shell {

// Builds the menu bar first, since the shell takes a pointer to it, then connects the callbacks.
// `front_` stays empty until the attach callback runs, so the handlers that use it test it first.
ShellHost::ShellHost(desktop::DesktopApp& app, SingleInstance& instance, const QStringList& paths)
    : app_(app) {
  desktop::MainWindow& window = app.window();
  menuBar_ = new MenuBar(&window);
  window.setMenuBar(menuBar_);
  shell_ = std::make_unique<QtShell>(window, menuBar_);

  // No store exists yet, so the theme comes from the stored display classes; the displayClasses
  // hook takes over later.
  menuBar_->setTheme(storedViewLook(app.app().initialClasses()).theme);
  const QByteArray geometry = QSettings().value(kGeometryKey).toByteArray();
  if (!geometry.isEmpty()) window.restoreGeometry(geometry);

  app.setAttachShell([this](Application& application, Store& store) {
    FrontEndHooks hooks;
    hooks.showMessage = [this](const UserMessage& m) {
      QMessageBox::warning(&app_.window(), QString::fromStdString(m.title),
                           QString::fromStdString(m.text));
    };
    hooks.about = [this] { showAbout(); };
    hooks.zoom = [this](ZoomKind kind) { app_.zoom(kind); };
    hooks.textFieldUndo = [](bool redo) {
      // False tells the caller that no line edit had the focus, so nothing was undone or redone
      // here.
      auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
      if (!field) return false;
      redo ? field->redo() : field->undo();
      return true;
    };
    hooks.changed = [this] {
      // `front_` is still empty while the FrontEnd is being constructed, and this hook may already
      // be called then.
      if (front_) app_.setInfoShown(front_->infoShown());
      app_.frames().wake();
    };
    // The menu bar and its menus take the theme's colours with the rest of the window.
    store.hooks().displayClasses.push_back([this, &store](const std::string&) {
      // The theme is read from the document's settings; the class string passed to the hook is not
      // used.
      menuBar_->setTheme(viewLook(store.doc().settings.view).theme);
    });
    front_ = std::make_unique<FrontEnd>(store, *shell_, hooks);
    front_->attach(application);
    app_.setInfoShown(front_->infoShown());
  });

  app.setMenuAction([this](Command command) { run(command); });
  // Once quitting has begun, a further Quit ends the event loop directly instead of asking again.
  menuBar_->onChoice([this](Command command) {
    // Quit is the close button's path: the front end asks, then ends the program.
    if (command == Command::Quit && shell_->quitting()) return QApplication::exit(0);
    run(command);
    app_.frames().wake();
  });
  shell_->onOpenFile([this](const OpenedDocument& file) {
    if (front_) front_->openFile(file);
  });
  shell_->onQuit([this] { saveGeometry(); });
  window.onCloseRequest([this] {
    // The first close is refused and turned into a question. When the front end then calls
    // quitNow, quitting() is true and the next close goes through.
    if (shell_->quitting()) return true;
    shell_->raiseWindow();
    // Asked after the close event has been refused.
    QTimer::singleShot(0, &app_.window(), [this] {
      if (front_) front_->closeRequested();
    });
    return false;
  });
  window.onDrop([this](const QStringList& dropped) {
    if (std::optional<QString> path = firstDocumentArgument(dropped))
      shell_->fileFromOutside(*path);
  });
  instance.listen([this](const QStringList& handed) {
    // A second start brings this window forward even when it hands over no document.
    shell_->raiseWindow();
    if (std::optional<QString> path = firstDocumentArgument(handed)) shell_->fileFromOutside(*path);
  });
  // Until the front end reports ready, this only stores the path as the pending file.
  if (std::optional<QString> path = firstDocumentArgument(paths)) shell_->fileFromOutside(*path);
  // A file named on the command line that is not there is said on the terminal; the window
  // opens all the same.
  for (const QString& path : paths)
    if (!QFileInfo::exists(path))
      std::fprintf(stderr, "cogwright: %s\n",
                   fileProblem(FileOperation::Open, path.toStdString(), "no such file").c_str());
  // The window is normally shown by frontendReady. Should that not have come within this time, it
  // is shown anyway, so the program does not run unseen.
  QTimer::singleShot(kShowFallbackMs, &window, [this] {
    if (!shell_->frontendIsReady()) app_.window().show();
  });
}

ShellHost::~ShellHost() {
  saveGeometry();
  // The front end was given a reference to `*shell_` and hooks that capture `this`, so it is
  // destroyed explicitly while both are still whole.
  front_.reset();
}

// Called on quitting and again from the destructor; both write the same key, so the later
// placement stands.
void ShellHost::saveGeometry() { QSettings().setValue(kGeometryKey, app_.window().saveGeometry()); }

void ShellHost::showAbout() {
  QMessageBox box(&app_.window());
  box.setWindowTitle(QString("About ") + kProductName);
  box.setIconPixmap(appIcon().pixmap(128, 128));
  box.setText(QString("<b>") + kProductName + "</b>");
  const QString version = QApplication::applicationVersion();
  box.setInformativeText((version.isEmpty() ? QString() : "Version " + version + "\n") +
                         "Involute gear designer and simulator.");
  box.addButton("Close", QMessageBox::RejectRole);
  box.exec();
}

// Both the menu bar and the app's menu action come through here. Before the front end is attached,
// a command is dropped.
void ShellHost::run(Command command) {
  if (!front_) return;
  try {
    front_->run(command);
  } catch (const std::bad_alloc&) {
    // Caught here, the failure can name the command. The text continues "Not enough memory to ",
    // so `doing` must start with a verb.
    reportOutOfMemory("carry out \u201C" + std::string(commandInfo(command).label) + "\u201D");
  }
}

void ShellHost::reportOutOfMemory(const std::string& doing) {
  QMessageBox::warning(&app_.window(), QStringLiteral("Not enough memory"),
                       QString::fromStdString("Not enough memory to " + doing +
                                              ". The design is kept; a coarser curve "
                                              "precision needs less memory."));
}

}  // namespace cw::shell
