// The Qt shell around the real window: the menu's keys and marks, themes from the menu, the
// session file, atomic writes and the single-instance hand-over.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStandardPaths>
#include <QTest>

#include "core/io/document_file.h"
#include "core/workflow/front_end.h"
#include "desktop/panel_view.h"
#include "desktop/stage_widget.h"
#include "shell/file_io.h"
#include "shell/guarded_application.h"
#include "shell_fixture.h"

namespace cw::desktop::testing {
namespace {

class ShellTest : public ShellFixture {
 protected:
  QAction& action(Command command) { return *shell->menuBar().action(command); }
  MainWindow& w() { return app->window(); }
};

// The stage's single keys reach the document through the same commands as the menu.
TEST_F(ShellTest, TheStageKeysRemoveAndStop) {
  startApp();
  Store& store = app->store();
  MainWindow& w = app->window();
  store.addChild(ObjectType::Gear);
  ASSERT_EQ(store.doc().objects.size(), 2u);
  app->stage().setFocus();
  QTest::keyClick(&w, Qt::Key_Delete);  // the added gear is selected
  EXPECT_EQ(store.doc().objects.size(), 1u);
  ASSERT_FALSE(store.isStopped());
  QTest::keyClick(&w, Qt::Key_Space);
  EXPECT_TRUE(QTest::qWaitFor([&] { return store.isStopped(); }, 3000));
}

TEST_F(ShellTest, UndoAndRedoAreTheMenusKeysButATextFieldKeepsItsOwn) {
  startApp();
  Store& store = app->store();
  MainWindow& w = app->window();
  EXPECT_FALSE(action(Command::Undo).isEnabled());
  store.addChild(ObjectType::Gear);
  ASSERT_EQ(store.doc().objects.size(), 2u);
  EXPECT_TRUE(action(Command::Undo).isEnabled());
  app->stage().setFocus();
  QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(store.doc().objects.size(), 1u);
  EXPECT_TRUE(action(Command::Redo).isEnabled());
  QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(store.doc().objects.size(), 2u);
  QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
  QTest::keyClick(&w, Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(store.doc().objects.size(), 2u);
  // In a value field Ctrl+Z is the field's own: the document stays.
  QLineEdit* input = app->panelView().findChild<QLineEdit*>();
  ASSERT_NE(input, nullptr);
  input->setFocus();
  QTest::keyClick(input, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(store.doc().objects.size(), 2u);
}

TEST_F(ShellTest, TheMenusOpenFromTheKeyboard) {
  startApp();
  QMenuBar& bar = shell->menuBar();
  ASSERT_GE(bar.actions().size(), 5);
  EXPECT_EQ(bar.actions()[0]->text(), "&File");
  EXPECT_EQ(bar.actions()[4]->text(), "&Help");
  app->stage().setFocus();
  // Alt and a menu's letter opens that menu; F10 opens the first.
  QTest::keyClick(&w(), Qt::Key_V, Qt::AltModifier);
  auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open, bar.actions()[2]->menu());
  QTest::keyClick(open, Qt::Key_Escape);
  QTest::keyClick(open, Qt::Key_Escape);
  ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 3000));
  app->stage().setFocus();
  QTest::keyClick(&w(), Qt::Key_F10);
  open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open, bar.actions()[0]->menu());
  // In the open menu an item's letter chooses it: S is Save in File.
  const QAction* save = &action(Command::Save);
  EXPECT_TRUE(save->text().startsWith("&Save")) << save->text().toStdString();
  QTest::keyClick(open, Qt::Key_Escape);
}

TEST_F(ShellTest, ColorThemeSwitchesStageAndPanelWithoutMarkingTheDocument) {
  startApp();
  EXPECT_EQ(w().windowTitle(), "Untitled - Cogwright Pro");
  EXPECT_TRUE(action(Command::ThemeBlueprint).isChecked());
  action(Command::ThemeDark).trigger();
  EXPECT_EQ(app->store().doc().settings.view.theme, Theme::Dark);
  EXPECT_TRUE(action(Command::ThemeDark).isChecked());
  EXPECT_FALSE(action(Command::ThemeBlueprint).isChecked());
  EXPECT_EQ(app->stage().options().style.theme, Theme::Dark);

  // A check item the user clicked is set back from the front end's state.
  action(Command::ToggleGrid).trigger();
  EXPECT_FALSE(action(Command::ToggleGrid).isChecked());
  EXPECT_FALSE(app->store().doc().settings.view.grid);
  EXPECT_TRUE(app->stage().options().hidden & kHideGrid);
  spin(400);
  EXPECT_EQ(w().windowTitle(), "Untitled - Cogwright Pro");
  EXPECT_FALSE(app->store().history().canUndo());
  // The info box key goes through the menu's action, so its mark follows.
  app->stage().setFocus();
  QTest::keyClick(&w(), Qt::Key_I);
  EXPECT_TRUE(action(Command::ToggleInfo).isChecked());
}

TEST_F(ShellTest, TheSessionGoesToTheDataFolderAndComesBack) {
  startApp();
  shell::QtShell& qt = shell->shell();
  bool saved = false;
  qt.sessionSave("{\"version\":1}", [&](Reply<Nothing> r) { saved = r.ok(); });
  ASSERT_TRUE(saved);
  const QString path = shell::QtShell::sessionPath();
  ASSERT_TRUE(path.startsWith(dir.filePath("data/"))) << path.toStdString();
  EXPECT_TRUE(QFile::exists(path));
  std::optional<std::string> text;
  qt.sessionLoad([&](Reply<std::optional<std::string>> r) {
    if (r.value && *r.value) text = **r.value;
  });
  EXPECT_EQ(text, "{\"version\":1}");
  // Nothing but the session file is left in the folder.
  EXPECT_EQ(QFileInfo(path).dir().entryList(QDir::Files), QStringList{"session.json"});
}

TEST_F(ShellTest, AtomicWritesReplaceWholeOrReportTheFailure) {
  const QString path = dir.filePath("plate.cw");
  ASSERT_FALSE(shell::writeFileAtomically(path, QByteArray(10000, 'a')));
  ASSERT_FALSE(shell::writeFileAtomically(path, "short"));
  EXPECT_EQ(shell::readWholeFile(path).bytes, "short");
  const std::optional<QString> error =
      shell::writeFileAtomically(dir.filePath("missing/plate.cw"), "x");
  ASSERT_TRUE(error);
  EXPECT_FALSE(error->isEmpty());
  // A failed write names the operation, the file and its folder, then the system's reason.
  std::optional<std::string> failed;
  shell->shell().saveDocument(dir.filePath("missing/plate.cw").toStdString(), "x",
                              [&](Reply<Nothing> r) { failed = r.error; });
  ASSERT_TRUE(failed);
  const std::string start =
      "Could not save \"plate.cw\" in " + dir.filePath("missing").toStdString() + ": ";
  EXPECT_EQ(failed->rfind(start, 0), 0u) << *failed;
  EXPECT_GT(failed->size(), start.size() + 2) << *failed;
  // Saving in place refuses a path that is not a document path.
  std::optional<std::string> refused;
  shell->shell().saveDocument(dir.filePath("notes.txt").toStdString(), "x",
                              [&](Reply<Nothing> r) { refused = r.error; });
  EXPECT_EQ(refused, "only Cogwright documents are saved in place");
  EXPECT_FALSE(QFile::exists(dir.filePath("notes.txt")));
}

// A file written a piece at a time replaces the old one only when whole: one abandoned
// half way (out of memory) leaves the old file and no temporary one.
TEST_F(ShellTest, AStreamedWriteAbandonedHalfWayLeavesTheOldFile) {
  const QString path = dir.filePath("gears.dxf");
  ASSERT_FALSE(shell::writeFileAtomically(path, "old"));
  ASSERT_FALSE(shell::writeFileAtomically(path, [](ByteSink& sink) {
    for (int i = 0; i < 1000; ++i) sink.write(std::string(1000, 'n'));
  }));
  EXPECT_EQ(shell::readWholeFile(path).bytes.size(), 1000000);
  bool thrown = false;
  try {
    shell::writeFileAtomically(path, [](ByteSink& sink) {
      sink.write("half");
      throw std::bad_alloc();
    });
  } catch (const std::bad_alloc&) {
    thrown = true;
  }
  EXPECT_TRUE(thrown);
  EXPECT_EQ(shell::readWholeFile(path).bytes.size(), 1000000);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"gears.dxf"});
}

// An event whose handling runs out of memory is dropped and told once; the program goes on.
TEST_F(ShellTest, AnEventThatRunsOutOfMemoryIsToldAndDropped) {
  auto* guarded = dynamic_cast<shell::GuardedApplication*>(QCoreApplication::instance());
  ASSERT_NE(guarded, nullptr);
  int told = 0;
  guarded->outOfMemory = [&told] { ++told; };
  struct Greedy : QObject {
    bool event(QEvent*) override { throw std::bad_alloc(); }
  } greedy;
  QEvent event(QEvent::User);
  EXPECT_FALSE(QCoreApplication::sendEvent(&greedy, &event));
  EXPECT_EQ(told, 1);
  // A second failure is told again: the guard is not left set.
  EXPECT_FALSE(QCoreApplication::sendEvent(&greedy, &event));
  EXPECT_EQ(told, 2);
  guarded->outOfMemory = nullptr;
}

// A binary file is refused before it reaches the document reader, so the user is told it is
// not text rather than that it is not a document.
TEST_F(ShellTest, OnlyWellFormedUtf8IsReadAsText) {
  EXPECT_TRUE(shell::isValidUtf8(QByteArray("{\"name\": \"\xC3\x98 5\"}")));
  EXPECT_FALSE(shell::isValidUtf8(QByteArray("\x78\x9C\xFF\xFE", 4)));
  EXPECT_FALSE(shell::isValidUtf8(QByteArray("{\"name\": \"\xC3\"}")));
}

TEST_F(ShellTest, ASecondStartHandsOverAPathResolvedInItsOwnFolder) {
  startApp();
  Document doc = createDocument();
  doc.objects.at(doc.rootId).gear().N = 37;
  QFile file(dir.filePath("plate.cw"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArray::fromStdString(documentText(doc)));
  file.close();
  ASSERT_TRUE(QDir(dir.path()).mkdir("elsewhere"));
  const QString before = QDir::currentPath();
  QDir::setCurrent(dir.filePath("elsewhere"));
  shell::SingleInstance second;
  const bool handed = second.handOver({"notes.txt", "../plate.cw"});
  QDir::setCurrent(before);
  ASSERT_TRUE(handed);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return app->store().doc().objects.at(app->store().doc().rootId).gear().N == 37; },
      3000));
  EXPECT_EQ(w().windowTitle(), "plate.cw - Cogwright Pro");
  EXPECT_EQ(shell->frontEnd()->record().path, dir.filePath("plate.cw").toStdString());
  // Only an existing document file is taken.
  EXPECT_EQ(
      shell::firstDocumentArgument({dir.filePath("b.txt"), dir.path(), dir.filePath("plate.cw")}),
      dir.filePath("plate.cw"));
  EXPECT_FALSE(shell::firstDocumentArgument({dir.filePath("none.cw")}));
}

TEST_F(ShellTest, ASecondStartWithoutAFileBringsTheWindowForward) {
  startApp();
  w().showMinimized();
  ASSERT_TRUE(QTest::qWaitFor([&] { return w().isMinimized(); }, 3000));
  shell::SingleInstance second;
  ASSERT_TRUE(second.handOver({}));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !w().isMinimized() && w().isVisible(); }, 3000));
  EXPECT_EQ(w().windowTitle(), "Untitled - Cogwright Pro");
}

}  // namespace
}  // namespace cw::desktop::testing
