// The store's document through the file formats: the open flow and exports at the current
// pose with the document's settings.
#include <gtest/gtest.h>

#include "core/io/document_file.h"
#include "core/model/train_edit.h"
#include "core/platform/manual_platform.h"
#include "core/workflow/store_io.h"

namespace cw {
namespace {

// Runs documents through the store and the file formats: opening texts that are broken, overlong
// or good, and exporting a gear at rest and turned. The fixture gives each opening test a store
// named "current" whose gear 1 was edited to 21 teeth. That edit leaves an undo step, so a test
// can see whether document, name and history were kept or replaced. The export test builds its own
// store with a meshing pair instead.
struct OpenFixture : ::testing::Test {
  ManualPlatform host;
  Store store{host.platform()};
  void SetUp() override {
    store.setInitialDocument(createDocument());
    store.refresh();
    store.setFileName(std::string("current"));
    store.edit("f:1:N", [](Document& d) { d.objects.at(1).gear().N = 21; });
  }
};

TEST_F(OpenFixture, ARefusedTextChangesNothingAndSaysOpen) {
  // A copy, so that the comparison after the failed open is with the state before it.
  const Document before = store.doc();
  const OpenResult r = openDocumentText(store, "{ broken", "broken.cw", true);
  EXPECT_FALSE(r.ok);
  // Fatal, since the optional message is dereferenced below.
  ASSERT_TRUE(r.message);
  EXPECT_EQ(r.message->title, "Open");
  EXPECT_EQ(r.message->text,
            "\"broken.cw\" could not be read as a Cogwright 3 or Cogwright 2 document. The file is "
            "not valid JSON.");
  EXPECT_EQ(store.doc(), before);
  EXPECT_TRUE(store.history().canUndo());
  EXPECT_EQ(store.fileName(), std::optional<std::string>("current"));
}

// A name too long to keep is shortened, and the user is told so once the document is open.
TEST_F(OpenFixture, ANameCutOnReadingIsNoted) {
  Document other = createDocument();
  other.objects.at(1).name = std::string(300, 'W');
  const OpenResult r = openDocumentText(store, documentText(other), "long.cw", true);
  // Shortening is no failure: the open succeeds and still carries a message, so ok alone does not
  // mean there is nothing to show.
  EXPECT_TRUE(r.ok);
  ASSERT_TRUE(r.message);
  EXPECT_EQ(*r.message, (UserMessage{"Open", textsCutText("long.cw")}));
  EXPECT_EQ(r.message->text,
            "Names or notes in \u201Clong.cw\u201D were longer than 200 characters. They are "
            "shortened to their first 200, and saving keeps them so.");
  EXPECT_EQ(store.doc().objects.at(1).name, std::string(200, 'W'));
}

TEST_F(OpenFixture, AReadTextReplacesTheDocumentUnderItsBaseName) {
  Document other = createDocument();
  other.objects.at(1).gear().N = 40;
  const std::string text = documentText(other);

  // The last argument decides what happens to the history. With false the opened document is one
  // more undoable step, and undo brings back the fixture's 21 teeth.
  const OpenResult undoable = openDocumentText(store, text, "Other.cw3", false);
  EXPECT_TRUE(undoable.ok);
  EXPECT_FALSE(undoable.message);
  EXPECT_EQ(store.doc().objects.at(1).gear().N, 40);
  EXPECT_EQ(store.fileName(), std::optional<std::string>("Other"));
  store.undo();
  EXPECT_EQ(store.doc().objects.at(1).gear().N, 21);

  EXPECT_TRUE(openDocumentText(store, text, "again.json", true).ok);
  EXPECT_EQ(store.fileName(), std::optional<std::string>("again"));
  // With true the history starts afresh, so even the fixture's own edit can no longer be undone.
  EXPECT_FALSE(store.history().canUndo());
  for (const double theta : store.animation().thetas) EXPECT_EQ(theta, 0);
}

// The starting gear with a second default gear meshing with it.
Document meshingPair() {
  Document doc = createDocument();
  // The new id comes as an optional and is dereferenced unchecked, which relies on gear 1
  // accepting a child.
  const int id = *addChildObject(doc, 1, ObjectType::Gear);
  setConnection(doc, id, Connection::Mesh);
  return doc;
}

TEST(ExportFile, TakesTheStoresSelectionSettingsAndCurrentPose) {
  ManualPlatform host;
  Store store(host.platform());
  store.setInitialDocument(meshingPair());
  store.refresh();
  // Without a selection the selected scope yields a message and no file.
  store.select(std::nullopt);
  EXPECT_EQ(exportFile(store, ExportFormat::Svg, ExportScope::Selected).message,
            (UserMessage{"Export", "Select an object first."}));

  store.select(1);
  // Turned off through the store so that the export can be seen to follow the document's settings:
  // the centre marks disappear while the guides group stays.
  store.editSettings("centerMarks", [](Settings& s) { s.view.centerMarks = false; });
  const ExportOutcome atRest = exportFile(store, ExportFormat::Svg, ExportScope::Selected);
  ASSERT_TRUE(atRest.file);
  EXPECT_EQ(atRest.file->name(), "cw_gear N15 M2 PA20.svg");
  EXPECT_EQ(atRest.file->bytes().find("center-marks"), std::string::npos);
  EXPECT_NE(atRest.file->bytes().find("<g id=\"guides\""), std::string::npos);

  // Played for a while, the gear is written turned.
  store.togglePlay();
  store.stepAnimation(0.5, 0.5);
  // Makes sure the gear really turned; at angle 0 the comparison below would say nothing about the
  // pose.
  ASSERT_NE(store.animation().thetas.at(0), 0);
  const ExportOutcome turned = exportFile(store, ExportFormat::Svg, ExportScope::Selected);
  ASSERT_TRUE(turned.file);
  // Selection and settings are the same as for the first export, so the difference comes from the
  // pose.
  EXPECT_NE(turned.file->bytes(), atRest.file->bytes());
}

}  // namespace
}  // namespace cw
