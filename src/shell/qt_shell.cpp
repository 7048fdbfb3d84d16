// The Qt shell's commands.
#include "shell/qt_shell.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>
#include <cstdio>

#include "core/workflow/file_names.h"
#include "desktop/qt_convert.h"
#include "shell/file_io.h"
#include "shell/menu_bar.h"

namespace cw::shell {

namespace {

using desktop::qs;

// The system's save dialog, modal to the window, in the folder (when there is one) with a
// default name and at most one filter.
QString chooseSavePath(QWidget& window, const QString& title, const std::string& folder,
                       const QString& defaultName, const std::optional<FileFilter>& filter) {
  // Returns an empty string when the user cancels, which the callers pass on as a save that was
  // called off and not as an error.
  QFileDialog dialog(&window, title);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  if (!folder.empty()) dialog.setDirectory(qs(folder));
  dialog.selectFile(defaultName);
  if (filter) {
    // The pattern is a bare extension: "cw" gives the filter "(*.cw)" here and the default suffix
    // below, so a typed "gear" comes back as "gear.cw".
    dialog.setNameFilter(qs(filter->name) + " (*." + qs(filter->pattern) + ")");
    // The dialog adds the extension itself, so its own overwrite question covers the name.
    dialog.setDefaultSuffix(qs(filter->pattern));
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

}  // namespace

std::optional<QString> firstDocumentArgument(const QStringList& paths) {
  for (const QString& path : paths) {
    const QFileInfo info(path);
    // Folders, missing files and other extensions are passed over, not reported. The path is made
    // absolute because it may wait as the pending file before it is read.
    if (info.isFile() && isDocumentPath(path.toStdString())) return info.absoluteFilePath();
  }
  return std::nullopt;
}

QtShell::QtShell(QWidget& window, MenuBar* menuBar) : window_(window), menuBar_(menuBar) {}

QString QtShell::sessionPath() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  return folder.isEmpty() ? QString() : folder + "/" + kSessionFileName;
}

// A missing data folder and an unreadable file both count as having no session: the reply is a
// success without a value, so a first start, when no file exists yet, is not an error.
void QtShell::sessionLoad(Then<std::optional<std::string>> done) {
  const QString path = sessionPath();
  if (path.isEmpty()) return done(Reply<std::optional<std::string>>::done(std::nullopt));
  ReadResult read = readWholeFile(path);
  if (read.error) return done(Reply<std::optional<std::string>>::done(std::nullopt));
  done(Reply<std::optional<std::string>>::done(read.bytes.toStdString()));
}

void QtShell::sessionSave(const std::string& json, Then<Nothing> done) {
  // Writes run one at a time on this thread, each through its own temporary file.
  const QString path = sessionPath();
  if (path.isEmpty()) return done(Reply<Nothing>::failed("no data folder"));
  // mkpath also succeeds when the folder already exists, so only a folder that cannot be made ends
  // the save here. The atomic write needs it, since its temporary file is created beside the
  // target.
  if (!QDir().mkpath(QFileInfo(path).absolutePath()))
    return done(
        Reply<Nothing>::failed("cannot create " + QFileInfo(path).absolutePath().toStdString()));
  if (std::optional<QString> error = writeFileAtomically(path, QByteArray::fromStdString(json)))
    return done(Reply<Nothing>::failed(error->toStdString()));
  done(Reply<Nothing>::done({}));
}

void QtShell::menuState(const MenuState& state) {
  if (menuBar_) menuBar_->apply(state);
}

void QtShell::setDocument(const std::string& name, bool edited) {
  window_.setWindowTitle(qs(windowTitle(name, edited)));
}

void QtShell::raiseWindow() {
  // Raising a window does not bring it out of the minimized state, so that is undone first.
  if (window_.isMinimized()) window_.showNormal();
  window_.show();
  window_.raise();
  window_.activateWindow();
}

// Marks the front end as ready, shows the window and then delivers the file that arrived too
// early, if there was one. From here on fileFromOutside sends files directly.
void QtShell::frontendReady() {
  ready_ = true;
  raiseWindow();
  std::optional<QString> pending;
  {
    std::lock_guard<std::mutex> lock(pendingLock_);
    // The swap empties the pending slot, so the file is delivered once. The lock ends with this
    // block, so that reading the file and running the handler do not happen while it is held.
    pending.swap(pending_);
  }
  if (pending) sendFile(*pending);
}

void QtShell::fileFromOutside(const QString& path) {
  if (ready_) {
    raiseWindow();
    sendFile(path);
    return;
  }
  std::lock_guard<std::mutex> lock(pendingLock_);
  // There is one slot: when two files arrive before the front end is ready, the later replaces the
  // earlier and only it is opened.
  pending_ = path;
}

// No caller waits for a reply here, unlike in openDocument, so a file that cannot be read is
// reported on the terminal and the handler is not called.
void QtShell::sendFile(const QString& path) {
  ReadResult read = readWholeFile(path);
  // Text that is not UTF-8 joins the read errors, so one branch below reports both. An earlier
  // read error is kept, as it names the real cause.
  if (!read.error && !isValidUtf8(read.bytes)) read.error = QStringLiteral("not valid UTF-8 text");
  if (read.error) {
    std::fprintf(
        stderr, "cogwright: %s\n",
        fileProblem(FileOperation::Open, path.toStdString(), read.error->toStdString()).c_str());
    return;
  }
  if (openFile_)
    openFile_(
        {path.toStdString(), QFileInfo(path).fileName().toStdString(), read.bytes.toStdString()});
}

// Blocks in the message box until the user answers, so `done` has run by the time this returns.
void QtShell::ask(const Question& q, Then<Answer> done) {
  QMessageBox box(&window_);
  box.setWindowTitle(qs(q.message));
  box.setText(qs(q.message));
  box.setInformativeText(qs(q.detail));
  box.setIcon(QMessageBox::Warning);
  QPushButton* yes = box.addButton(qs(q.yes), QMessageBox::AcceptRole);
  QPushButton* no = box.addButton(qs(q.no), QMessageBox::DestructiveRole);
  QPushButton* cancel = box.addButton(qs(q.cancel), QMessageBox::RejectRole);
  box.setDefaultButton(yes);
  // Escape and the window's close button act as this button, so dismissing the question never
  // counts as a yes or a no.
  box.setEscapeButton(cancel);
  box.exec();
  // Compared by pointer, with Cancel as the fallback for anything that is neither of the first two
  // buttons.
  const QAbstractButton* chosen = box.clickedButton();
  done(Reply<Answer>::done(chosen == yes  ? Answer::Yes
                           : chosen == no ? Answer::No
                                          : Answer::Cancel));
}

void QtShell::openDocument(const std::string& folder, Then<std::optional<OpenedDocument>> done) {
  const QString path = QFileDialog::getOpenFileName(&window_, "Open", qs(folder),
                                                    QString(kDocumentFilterName) + " (*.cw *.cw3)");
  // Cancelling is a success without a document; the failure reply below is kept for a file that
  // was chosen but could not be read.
  if (path.isEmpty()) return done(Reply<std::optional<OpenedDocument>>::done(std::nullopt));
  ReadResult read = readWholeFile(path);
  if (!read.error && !isValidUtf8(read.bytes)) read.error = QStringLiteral("not valid UTF-8 text");
  if (read.error)
    return done(Reply<std::optional<OpenedDocument>>::failed(
        fileProblem(FileOperation::Open, path.toStdString(), read.error->toStdString())));
  done(Reply<std::optional<OpenedDocument>>::done(OpenedDocument{
      path.toStdString(), QFileInfo(path).fileName().toStdString(), read.bytes.toStdString()}));
}

void QtShell::saveDocument(const std::string& path, const std::string& text, Then<Nothing> done) {
  // The path comes from the caller and not from a dialog, so its extension is checked before
  // anything is written.
  if (!isDocumentPath(path)) return done(Reply<Nothing>::failed(kNotADocumentPath));
  if (std::optional<QString> error = writeFileAtomically(qs(path), QByteArray::fromStdString(text)))
    return done(
        Reply<Nothing>::failed(fileProblem(FileOperation::Save, path, error->toStdString())));
  done(Reply<Nothing>::done({}));
}

void QtShell::saveDocumentAs(const std::string& folder, const std::string& defaultName,
                             const std::string& text, Then<std::optional<SavedDocument>> done) {
  const QString chosen = chooseSavePath(window_, "Save As", folder, qs(defaultName),
                                        FileFilter{kDocumentFilterName, "cw"});
  if (chosen.isEmpty()) return done(Reply<std::optional<SavedDocument>>::done(std::nullopt));
  // The name may be changed here to make it a document path. From this point `path` is the one
  // written and reported, while `chosen` serves only for the comparison below.
  const QString path = qs(documentSavePath(chosen.toStdString()));
  // The dialog asked about the name it returned, not about one we lengthened.
  if (path != chosen && QFileInfo::exists(path)) {
    const auto answer = QMessageBox::question(
        &window_, "Save As",
        "\"" + QFileInfo(path).fileName() + "\" already exists. Do you want to replace it?");
    // Declining to replace ends the save like a cancelled dialog: nothing is written and the
    // existing file stays.
    if (answer != QMessageBox::Yes)
      return done(Reply<std::optional<SavedDocument>>::done(std::nullopt));
  }
  if (std::optional<QString> error = writeFileAtomically(path, QByteArray::fromStdString(text)))
    return done(Reply<std::optional<SavedDocument>>::failed(
        fileProblem(FileOperation::Save, path.toStdString(), error->toStdString())));
  // The reply carries the final path and file name, which can differ from what the dialog
  // returned.
  done(Reply<std::optional<SavedDocument>>::done(
      SavedDocument{path.toStdString(), QFileInfo(path).fileName().toStdString()}));
}

void QtShell::saveExport(const std::string& folder, const std::string& proposed,
                         const std::function<void(ByteSink&)>& write,
                         Then<std::optional<std::string>> done) {
  using Written = std::optional<std::string>;
  // The cleaned name supplies both the dialog's default name and its filter, so the two agree on
  // the extension.
  const std::string name = exportSaveName(proposed);
  const QString path = chooseSavePath(window_, "Export", folder, qs(name), exportFilter(name));
  if (path.isEmpty()) return done(Reply<Written>::done(std::nullopt));
  // `write` produces its content straight into the temporary file, so a large export is not
  // gathered in memory first. After a cancelled dialog it is not called at all.
  if (std::optional<QString> error = writeFileAtomically(path, write))
    return done(Reply<Written>::failed(
        fileProblem(FileOperation::Export, path.toStdString(), error->toStdString())));
  done(Reply<Written>::done(path.toStdString()));
}

void QtShell::copyText(const std::string& text, Then<Nothing> done) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return done(Reply<Nothing>::failed("no clipboard"));
  clipboard->setText(qs(text));
  done(Reply<Nothing>::done({}));
}

void QtShell::openUrl(const std::string& url) {
  // An address must pass the core's own check and then Qt's strict parsing, which rejects
  // malformed text instead of repairing it. One that fails either is dropped silently.
  if (!isOpenableAddress(url)) return;
  const QUrl address(qs(url), QUrl::StrictMode);
  if (address.isValid()) QDesktopServices::openUrl(address);
}

void QtShell::quitNow() {
  // Set before the callback and the exit, because ShellHost's close handler lets the window close
  // only once this is true.
  quitting_ = true;
  // Runs while the window still exists, so that its placement can be saved.
  if (quit_) quit_();
  QApplication::exit(0);
}

}  // namespace cw::shell
