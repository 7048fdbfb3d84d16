// The file workflow against a fake shell: edited state and title, New/Open/Save/Save As/Quit,
// the save prompt, exports, the session and the menu's actions.
#include <gtest/gtest.h>

#include "core/io/document_file.h"
#include "core/workflow/edited_state.h"
#include "workflow_fixtures.h"

namespace cw::testing {
namespace {

// Theme, grid, lost motion, selection and a captured view leave no edited mark, no new title and
// no undo step, while a tooth count gives the first two until it is undone.
TEST(EditedState, ViewChangesNeverMarkTheDocumentButATeethCountDoes) {
  ShellBench b;
  ASSERT_EQ(b.shell.readyCalls, 1);
  ASSERT_EQ(b.shell.titles.back(), std::make_pair(std::string("Untitled"), false));
  b.front->run(Command::ThemeDark);
  b.front->run(Command::ToggleGrid);
  b.front->run(Command::ToggleLostMotion);
  b.store().select(1);
  b.stage.c = {40, 40};
  b.store().captureView();
  // Longer than the 250 ms title delay, so a title wrongly set off by the view changes would have
  // arrived by now.
  b.wait(1000);
  EXPECT_FALSE(b.front->edited());
  EXPECT_EQ(b.shell.titles.size(), 1u);
  EXPECT_FALSE(b.store().history().canUndo());

  const int n = b.teeth();
  b.setTeeth(n + 3);
  b.wait(200);
  EXPECT_EQ(b.shell.titles.size(), 1u) << "the title waits 250 ms after the last change";
  b.setTeeth(n + 4);
  b.wait(200);
  EXPECT_EQ(b.shell.titles.size(), 1u) << "a new change restarts the wait";
  // The second change restarted the delay: 400 ms after the first change is still just 200 ms
  // after the second, and these 60 ms bring it to 260, past the 250 ms limit.
  b.wait(60);
  EXPECT_EQ(b.shell.titles.back(), std::make_pair(std::string("Untitled"), true));
  // Two tooth changes, two undos. The design then equals the saved one, and the mark goes away
  // because edited compares content and doesn't count changes.
  b.store().undo();
  b.store().undo();
  b.wait(300);
  EXPECT_EQ(b.teeth(), n);
  EXPECT_FALSE(b.front->edited());
  EXPECT_EQ(b.shell.titles.back(), std::make_pair(std::string("Untitled"), false));
}

// The session keeps only the hash of the saved design; a document that was edited when the
// session was written is told from it by that hash until the next save.
TEST(EditedState, AnEditedSessionIsEditedUntilItsDesignIsTheSavedOneAgain) {
  ShellBench b;
  const Document original = b.store().doc();
  // Even a document that was never saved has a hash in its record, that of the design it started
  // with, so there is something to compare with.
  EXPECT_EQ(b.front->record().saved, documentHash(original));
  const int n = b.teeth();
  b.setTeeth(n + 1);
  b.front->run(Command::ThemeDark);
  // Answering No to the save prompt still writes the session. It carries the changed document
  // beside the hash of the unchanged design, and that difference is what the next start has to
  // notice.
  b.front->closeRequested();
  b.shell.answer(Answer::No);
  ASSERT_FALSE(b.shell.sessions.empty());
  const Json session = Json::parse(b.shell.sessions.back());
  EXPECT_EQ(session["file"]["saved"].get<std::uint64_t>(), documentHash(original));

  // Starting a bench from the session text plays the next run of the program. The design with n
  // teeth is not in that text as a document, just as a hash.
  ShellBench next(b.shell.sessions.back());
  EXPECT_TRUE(next.front->edited());
  next.front->run(Command::ToggleGrid);
  EXPECT_TRUE(next.front->edited());
  // The old tooth count is set by a new edit, not by undo. The hash matches again although the
  // theme and the grid still differ from the original, since neither is part of the design.
  next.setTeeth(n);
  EXPECT_FALSE(next.front->edited());
  next.wait(2000);
  next.setTeeth(n + 2);
  EXPECT_TRUE(next.front->edited());
  // The undo has to land on n, the saved design. Landing on n + 1 would leave the document edited.
  next.store().undo();
  EXPECT_FALSE(next.front->edited());

  // Saved: from now on the design itself is what the document is compared with.
  next.store().redo();
  // The record has no path yet, so save() opens the Save As dialog, and the save is complete once
  // the shell reports the chosen path. The design saved here has n + 2 teeth.
  next.front->save();
  next.shell.chooseSavePath("/g/next.cw");
  EXPECT_FALSE(next.front->edited());
  EXPECT_EQ(next.front->record().saved, documentHash(next.store().doc()));
  next.front->run(Command::ToggleLabels);
  next.store().select(std::nullopt);
  EXPECT_FALSE(next.front->edited());
  // Neither the label switch nor the selection is an undo step, so this undo passes over both and
  // takes back the tooth change. The design then differs from the one just saved.
  next.store().undo();
  EXPECT_TRUE(next.front->edited());
  next.store().redo();
  EXPECT_FALSE(next.front->edited());
}

// The unit system sits in the settings beside the view switches but counts as design: changing it
// marks the document at once and can be undone.
TEST(EditedState, UnitSystemIsDesignDataWithAnUndoStep) {
  ShellBench b;
  b.front->run(Command::UnitsImperial);
  EXPECT_EQ(b.store().doc().settings.unitSystem, UnitSystem::Imperial);
  EXPECT_TRUE(b.front->edited());
  EXPECT_TRUE(b.store().history().canUndo());
}

TEST(SaveFlow, NewDocumentProposesGearsetThenSavesInPlace) {
  ShellBench b;
  b.setTeeth(b.teeth() + 1);
  b.front->run(Command::Save);
  ASSERT_EQ(b.shell.saveAsNames, std::vector<std::string>{"gearset.cw"});
  b.shell.chooseSavePath("/home/u/drive.cw");
  // The record's name drops the extension, while the title keeps it: "drive" here, "drive.cw"
  // below.
  EXPECT_EQ(b.front->record().path, "/home/u/drive.cw");
  EXPECT_EQ(b.front->record().name, "drive");
  EXPECT_FALSE(b.front->edited());
  EXPECT_EQ(b.shell.titles.back(), std::make_pair(std::string("drive.cw"), false));
  ASSERT_FALSE(b.shell.sessions.empty()) << "adopting a file writes the session at once";
  EXPECT_NE(b.shell.sessions.back().find("\"path\":\"/home/u/drive.cw\""), std::string::npos);

  b.setTeeth(b.teeth() + 1);
  b.front->save();
  ASSERT_EQ(b.shell.inPlace.size(), 1u);
  EXPECT_EQ(b.shell.inPlace[0].first, "/home/u/drive.cw");
  // The written text is read back, which shows that the file got the tooth count after the latest
  // change and not the one saved before.
  EXPECT_EQ(readDocumentText(b.shell.inPlace[0].second)->document.objects.at(1).gear().N,
            b.teeth());
  // Still the one dialog from the first save: with a path in the record, save() writes without
  // asking.
  EXPECT_EQ(b.shell.saveAsNames.size(), 1u);
  b.front->saveAs();
  EXPECT_EQ(b.shell.saveAsNames.back(), "drive.cw");
}

// A failed save must leave the record without a path, the document edited and the front end no
// longer busy. If it stayed busy, the next save could not be expected to start.
TEST(SaveFlow, FailuresAreShownAndKeepTheRecord) {
  ShellBench b;
  b.setTeeth(b.teeth() + 1);
  b.front->save();
  b.shell.failSaveAs("No space left on device");
  ASSERT_EQ(b.messages.size(), 1u);
  EXPECT_EQ(b.messages[0], (UserMessage{"Save", "No space left on device"}));
  EXPECT_EQ(b.front->record().path, std::nullopt);
  EXPECT_TRUE(b.front->edited());
  EXPECT_FALSE(b.front->busy());

  // Save in place failing goes on as Save As.
  b.front->save();
  // This save succeeds and gives the record a path. Without one, the next save() would not try to
  // write in place and failInPlace would have no effect.
  b.shell.chooseSavePath("/tmp/a.cw");
  b.shell.failInPlace = "Permission denied";
  b.setTeeth(b.teeth() + 1);
  b.front->save();
  EXPECT_EQ(b.shell.saveAsNames.back(), "a.cw");
  EXPECT_EQ(b.messages.size(), 1u) << "a refused save in place only goes to the log";
}

TEST(SaveFlow, PreviousVersionFileAsksBeforeConverting) {
  ShellBench seed;
  // The last field is the cw2 flag that brings up the question. The saved hash is that of the very
  // document in the session, so there are no changes involved.
  FileRecord record{"/g/old.cw", "old", documentHash(seed.store().doc()), true};
  ShellBench b(sessionText(record, seed.store().doc()));
  b.front->save();
  ASSERT_EQ(b.shell.questions.size(), 1u);
  EXPECT_EQ(b.shell.questions[0].message, "\"old.cw\" is a Cogwright 2 document.");
  EXPECT_EQ(b.shell.questions[0].yes, "Convert");
  EXPECT_EQ(b.shell.questions[0].no, "Save As\u2026");
  // No is the "Save As…" button in this question, not a refusal: it leads to the file dialog,
  // leaves the old file unwritten, and the new path clears the cw2 flag.
  b.shell.answer(Answer::No);
  EXPECT_TRUE(b.shell.inPlace.empty());
  ASSERT_EQ(b.shell.saveAsNames.size(), 1u);
  b.shell.chooseSavePath("/g/new.cw");
  EXPECT_FALSE(b.front->record().cw2);

  // The same session again for the other answer. Yes writes in place and clears cw2, so the second
  // save() below writes once more without a question.
  ShellBench c(sessionText(record, seed.store().doc()));
  c.front->save();
  c.shell.answer(Answer::Yes);
  ASSERT_EQ(c.shell.inPlace.size(), 1u);
  EXPECT_FALSE(c.front->record().cw2);
  c.front->save();
  EXPECT_EQ(c.shell.questions.size(), 1u) << "converted once, never asked again";
  EXPECT_EQ(c.shell.inPlace.size(), 2u);
}

TEST(OpenFlow, PromptThenReadOrRefuse) {
  ShellBench b;
  const int n = b.teeth();
  b.setTeeth(n + 2);
  b.front->run(Command::Open);
  ASSERT_EQ(b.shell.questions.size(), 1u);
  EXPECT_EQ(b.shell.questions[0].message,
            "Do you want to save the changes you made to \"Untitled\"?");
  EXPECT_EQ(b.shell.questions[0].detail, "Your changes will be lost if you don't save them.");
  // Cancel ends the whole open: no file dialog follows, and busy is cleared so that open() can run
  // again below.
  b.shell.answer(Answer::Cancel);
  EXPECT_TRUE(b.shell.pendingOpens.empty());
  EXPECT_FALSE(b.front->busy());

  b.front->open();
  b.shell.answer(Answer::No);
  // No gives up the changes, but the current document stays until the chosen file has been read.
  // This text can't be read, so the teeth remain n + 2.
  b.shell.chooseOpen(OpenedDocument{"/d/bad.cw", "bad.cw", "not a document"});
  ASSERT_EQ(b.messages.size(), 1u);
  EXPECT_EQ(b.messages[0].title, "Open");
  EXPECT_EQ(b.teeth(), n + 2);

  ShellBench other;
  other.setTeeth(n + 7);
  b.front->open();
  b.shell.answer(Answer::No);
  // A readable file replaces the document and starts afresh, unedited and with an empty undo
  // history. The extension is cut from the name in capitals too: "plate.CW3" gives "plate".
  b.shell.chooseOpen(
      OpenedDocument{"/d/plate.CW3", "plate.CW3", documentText(other.store().doc())});
  EXPECT_EQ(b.teeth(), n + 7);
  EXPECT_EQ(b.front->record().name, "plate");
  EXPECT_FALSE(b.front->edited());
  EXPECT_FALSE(b.store().history().canUndo());
}

// File dialogs start in the document's folder, else in the last folder a dialog chose, which
// is kept for the next start.
TEST(OpenFlow, DialogsStartInTheDocumentsFolderElseTheLastOneChosen) {
  ShellBench b;
  b.front->run(Command::SaveAs);
  b.shell.chooseSavePath("/home/ann/gears/plate.cw");
  // The export writes to /exports: the last folder chosen, but not the document's.
  b.front->run(Command::ExportDxfAll);
  // The export moves the remembered folder to /exports, yet the next dialog still starts in
  // /home/ann/gears, because the document's own folder comes first.
  EXPECT_EQ(b.host.storage.values.at(kLastFolderKey), "/exports");
  b.front->run(Command::ExportSvgAll);
  EXPECT_EQ(b.shell.dialogFolders,
            (std::vector<std::string>{"", "/home/ann/gears", "/home/ann/gears"}));
  // A document without a file starts where the last dialog chose.
  b.front->run(Command::New);
  // The document was just saved and then replaced by a new one, so no save prompt comes between
  // this command and the file dialog.
  b.front->run(Command::Open);
  EXPECT_EQ(b.shell.dialogFolders.back(), "/exports");
  b.shell.chooseOpen(
      OpenedDocument{"/srv/shared/plate.cw", "plate.cw", documentText(b.store().doc())});
  EXPECT_EQ(b.host.storage.values.at(kLastFolderKey), "/srv/shared");
}

// The tooth counts 20, 31 and 47 tell the three documents apart. The first file waits behind the
// save prompt; the second is dropped, not queued, so after the answer 31 is loaded and no further
// question is pending.
TEST(OpenFlow, SecondOpenFileWhilePromptShowsIsIgnored) {
  ShellBench b;
  ShellBench one, two;
  one.setTeeth(31);
  two.setTeeth(47);
  b.setTeeth(20);
  b.front->openFile({"/x/one.cw", "one.cw", documentText(one.store().doc())});
  b.front->openFile({"/x/two.cw", "two.cw", documentText(two.store().doc())});
  ASSERT_EQ(b.shell.questions.size(), 1u);
  b.shell.answer(Answer::No);
  EXPECT_EQ(b.teeth(), 31);
  EXPECT_EQ(b.front->record().path, "/x/one.cw");
  EXPECT_TRUE(b.shell.pendingAsks.empty());
}

TEST(QuitFlow, DontSaveKeepsTheEditedDocumentForTheNextStart) {
  ShellBench b;
  b.setTeeth(29);
  b.front->closeRequested();
  ASSERT_EQ(b.shell.questions.size(), 1u);
  EXPECT_EQ(b.shell.questions[0].detail,
            "If you don't save them, they will be here again, still unsaved, the next time "
            "Cogwright starts.");
  b.shell.answer(Answer::No);
  EXPECT_EQ(b.shell.quits, 1);
  ASSERT_FALSE(b.shell.sessions.empty());

  // The session text alone has to bring back both the 29 teeth and the edited mark, as nothing was
  // saved to a file.
  ShellBench next(b.shell.sessions.back());
  EXPECT_EQ(next.teeth(), 29);
  EXPECT_TRUE(next.front->edited());
  EXPECT_EQ(next.shell.titles.back(), std::make_pair(std::string("Untitled"), true));
}

TEST(QuitFlow, CancelOrAFailedSaveKeepsRunning) {
  ShellBench b;
  b.setTeeth(29);
  b.front->quit();
  b.shell.answer(Answer::Cancel);
  b.front->quit();
  // The second quit() gets its prompt because Cancel cleared the first one. Yes on a document
  // without a path leads to Save As, and when that fails the quit is called off, so the changes
  // are not lost.
  b.shell.answer(Answer::Yes);
  b.shell.failSaveAs("Read-only file system");
  EXPECT_EQ(b.shell.quits, 0);
  EXPECT_FALSE(b.front->busy());
  // A failed session write is logged and quitting goes on.
  b.shell.failSessionSave = "disk full";
  b.front->quit();
  b.shell.answer(Answer::No);
  EXPECT_EQ(b.shell.quits, 1);
  EXPECT_NE(b.host.log.lines.back().find("session: disk full"), std::string::npos);
}

TEST(Session, StartUpFallbacks) {
  // No session: the default record, and the design as loaded is not edited.
  ShellBench none;
  EXPECT_EQ(none.front->record().name, "Untitled");
  // The record took the hash of the loaded design, which is why the document counts as unedited.
  EXPECT_NE(none.front->record().saved, 0u);
  EXPECT_FALSE(none.front->edited());

  // The closing brace is absent, so this is not valid JSON. It must lead to an ordinary start
  // without a path, not to a failure.
  ShellBench broken(std::string("{\"version\":1,\"doc\":[1,2]"));
  EXPECT_FALSE(broken.front->edited());
  EXPECT_EQ(broken.front->record().path, std::nullopt);

  // No usable session, but the file record an earlier release stored: its path is taken.
  ShellBench old(std::nullopt,
                 {{"cw3.file", R"({"path":"/g/drive.cw","name":"drive","saved":0})"}});
  EXPECT_EQ(old.front->record().path, "/g/drive.cw");
  // The stored saved value of 0 is not the hash of this design, and still the document must not
  // start out edited.
  EXPECT_FALSE(old.front->edited());
  EXPECT_EQ(old.shell.titles.back(), std::make_pair(std::string("drive.cw"), false));
  // Without a path the old record is of no use, so its name is not taken either.
  ShellBench noPath(std::nullopt, {{"cw3.file", R"({"name":"drive"})"}});
  EXPECT_EQ(noPath.front->record().name, "Untitled");

  // Bad fields are replaced one by one: -4 becomes 0, the empty name becomes "Untitled" and the
  // absent cw2 becomes false, while the path is kept.
  EXPECT_EQ(readFileRecord(Json::parse(R"({"path":"/a/b.cw","saved":-4,"name":""})")),
            (FileRecord{"/a/b.cw", "Untitled", 0, false}));
}

TEST(Session, WrittenASecondAfterTheLastChange) {
  ShellBench b;
  const size_t before = b.shell.sessions.size();
  b.setTeeth(33);
  b.wait(900);
  b.setTeeth(34);
  // 1800 ms after the first change but 900 ms after the second, which restarted the second's wait.
  // Another 200 ms makes 1100, and one session is written, holding 34 teeth.
  b.wait(900);
  EXPECT_EQ(b.shell.sessions.size(), before);
  b.wait(200);
  ASSERT_EQ(b.shell.sessions.size(), before + 1);
  EXPECT_EQ(readSession(b.shell.sessions.back())->document.objects.at(1).gear().N, 34);
}

TEST(Exports, NameGoesAsItIsAndFailuresAreShown) {
  ShellBench b;
  b.front->run(Command::ExportDxfAll);
  ASSERT_EQ(b.shell.exports.size(), 1u);
  EXPECT_EQ(b.shell.exports[0].name, "cw_gearset.dxf");
  EXPECT_NE(b.shell.exports[0].bytes.find("SECTION"), std::string::npos);
  b.store().select(1);
  b.front->run(Command::ExportSvgSelected);
  ASSERT_EQ(b.shell.exports.size(), 2u);
  EXPECT_EQ(b.shell.exports[1].name, "cw_gear N15 M2 PA20.svg");
  // rfind with position 0 can match at the very start alone, so this checks that the text begins
  // with "<".
  EXPECT_EQ(b.shell.exports[1].bytes.rfind("<", 0), 0u);
  b.shell.failExport = "Permission denied";
  // The folder changes along with the failure, so that storing it by mistake would show against
  // the "/exports" expected below.
  b.shell.exportFolder = "/read-only";
  b.front->run(Command::ExportSvgAll);
  ASSERT_EQ(b.messages.size(), 1u);
  EXPECT_EQ(b.messages[0], (UserMessage{"Export", "Permission denied"}));
  EXPECT_EQ(b.host.storage.values.at(kLastFolderKey), "/exports") << "a failed export chose none";
}

TEST(Exports, StlAndObjOfTheSelectedObjectOrTheReasonWhyNot) {
  ShellBench b;
  b.store().select(1);
  b.front->run(Command::ExportStlSelected);
  ASSERT_EQ(b.shell.exports.size(), 1u);
  EXPECT_EQ(b.shell.exports[0].name, "cw_gear N15 M2 PA20.stl");
  EXPECT_EQ(b.shell.exports[0].bytes.rfind("Cogwright 3 STL", 0), 0u);
  // A binary STL has an 80-byte header, a 4-byte triangle count and 50 bytes for each triangle: 84
  // + 50 × 3616 = 180884. A change in how finely the gear is meshed changes this number.
  EXPECT_EQ(b.shell.exports[0].bytes.size(), 180884u);
  b.front->run(Command::ExportObjSelected);
  ASSERT_EQ(b.shell.exports.size(), 2u);
  EXPECT_EQ(b.shell.exports[1].bytes.rfind("# Cogwright 3 OBJ (millimetres)\n", 0), 0u);
  // With nothing selected the command exports nothing and tells the user why, so the count stays
  // at 2 and one message appears.
  b.store().select(std::nullopt);
  b.front->run(Command::ExportStlSelected);
  EXPECT_EQ(b.shell.exports.size(), 2u);
  ASSERT_EQ(b.messages.size(), 1u);
  EXPECT_EQ(b.messages[0], (UserMessage{"Export", "Select an object first."}));
}

TEST(MenuState, SentWheneverAFieldChanges) {
  ShellBench b;
  ASSERT_FALSE(b.shell.menuStates.empty());
  b.store().select(std::nullopt);  // a stage click or key, no menu action
  EXPECT_FALSE(b.shell.menuStates.back().hasSelection);
  const size_t sent = b.shell.menuStates.size();
  b.store().select(1);
  ASSERT_EQ(b.shell.menuStates.size(), sent + 1);
  EXPECT_TRUE(b.shell.menuStates.back().hasSelection);
  b.store().select(1);
  EXPECT_EQ(b.shell.menuStates.size(), sent + 1) << "an unchanged state is not sent again";
  b.front->run(Command::ToggleInfo);
  EXPECT_TRUE(b.front->infoShown());
  EXPECT_TRUE(b.shell.menuStates.back().info);
  // The switch is also written to storage, from which a later start reads it.
  EXPECT_EQ(b.host.storage.values.at("cw3.info"), "1");
  // After an action the state goes again even when unchanged, to reset a flipped mark.
  const size_t after = b.shell.menuStates.size();
  // Zooming changes no field of the state, unlike the repeated select(1) above, which sent
  // nothing. What differs is that this came through run().
  b.front->run(Command::ZoomAll);
  EXPECT_EQ(b.shell.menuStates.size(), after + 1);
  b.front->run(Command::Manual);
  EXPECT_NE(b.host.log.lines.back().find("menu: nothing for help"), std::string::npos);
}

TEST(MenuState, EachDisplayToggleFlipsItsOwnSettingAndItsMark) {
  struct Case {
    Command command;
    bool ViewSettings::*setting;
  };
  const Case cases[] = {{Command::ToggleGrid, &ViewSettings::grid},
                        {Command::ToggleGuides, &ViewSettings::guides},
                        {Command::ToggleLabels, &ViewSettings::labels},
                        {Command::ToggleCenterMarks, &ViewSettings::centerMarks},
                        {Command::ToggleCurveTypes, &ViewSettings::curveTypes},
                        {Command::ToggleBezierNodes, &ViewSettings::bezierNodes},
                        {Command::ToggleLineOfAction, &ViewSettings::lineOfAction},
                        {Command::ToggleLostMotion, &ViewSettings::lostMotion}};
  for (const Case& c : cases) {
    // A fresh bench for each case, so one toggle can't hide or undo the effect of another.
    ShellBench b;
    const Settings before = b.store().doc().settings;
    b.front->run(c.command);
    // The whole settings are compared, not just the one flag, so a command that also changes a
    // second setting fails. Negating the earlier value makes the check work for switches that
    // start on and those that start off.
    Settings expected = before;
    expected.view.*c.setting = !(before.view.*c.setting);
    EXPECT_EQ(b.store().doc().settings, expected) << commandInfo(c.command).id;
    EXPECT_EQ(itemMarks(b.shell.menuStates.back(), c.command).checked, expected.view.*c.setting)
        << commandInfo(c.command).id;
  }
}

TEST(MenuState, ZoomCommandsReachTheStageByKind) {
  ShellBench b;
  b.store().select(1);
  for (const Command c :
       {Command::ZoomAll, Command::ZoomSelection, Command::ZoomConnection, Command::Zoom100})
    b.front->run(c);
  // The order matters as well as the kinds, and Zoom100 arrives as Actual.
  EXPECT_EQ(b.zooms, (std::vector<ZoomKind>{ZoomKind::All, ZoomKind::Selection,
                                            ZoomKind::Connection, ZoomKind::Actual}));
}

TEST(MenuState, TheInfoBoxComesBackAsItWasLeft) {
  EXPECT_FALSE(ShellBench().front->infoShown());  // hidden at first
  ShellBench open(std::nullopt, {{"cw3.info", "1"}});
  EXPECT_TRUE(open.front->infoShown());
  // Toggling from the restored state writes "0" and doesn't remove the key. Of the stored values
  // tried here "1" alone shows the box; "0", "yes" and no value leave it hidden.
  open.front->run(Command::ToggleInfo);
  EXPECT_FALSE(open.front->infoShown());
  EXPECT_EQ(open.host.storage.values.at("cw3.info"), "0");
  EXPECT_FALSE(ShellBench(std::nullopt, {{"cw3.info", "0"}}).front->infoShown());
  EXPECT_FALSE(ShellBench(std::nullopt, {{"cw3.info", "yes"}}).front->infoShown());
}

}  // namespace
}  // namespace cw::testing
