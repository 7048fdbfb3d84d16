// The edited check's design part: what it leaves out, that it agrees with the hash the session
// file keeps, and that every document a file gives compares equal to itself.
#include "core/workflow/edited_state.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "core/io/document_file.h"
#include "core/model/document_json.h"
#include "core/model/train_edit.h"

namespace cw {
namespace {

Document sample() {
  Document doc = createDocument();
  addChildObject(doc, doc.rootId, ObjectType::Gear);
  return doc;
}

// Each change to a document, and whether it changes the design. The hash of the canonical text
// (the session file's form) must tell the same designs apart.
TEST(DesignPart, LeavesOutExactlyHowTheDocumentIsShown) {
  struct Case {
    const char* what;
    std::function<void(Document&)> change;
    bool design;
  };
  const Case cases[] = {
      {"theme", [](Document& d) { d.settings.view.theme = Theme::Dark; }, false},
      {"grid", [](Document& d) { d.settings.view.grid = false; }, false},
      {"line of action", [](Document& d) { d.settings.view.lineOfAction = true; }, false},
      {"visibility", [](Document& d) { d.settings.view.visibility = Visibility::Object; }, false},
      {"projection", [](Document& d) { d.settings.view.projection = Projection::Perspective; },
       false},
      {"unknown view word",
       [](Document& d) { d.settings.extra = jsonValue(Json::parse(R"({"theme":"neon"})")); },
       false},
      {"stored view", [](Document& d) { d.view = jsonValue(Json::parse(R"({"v2":{"x":1}})")); },
       false},
      {"3D selection", [](Document& d) { d.selected3d = jsonValue(Json::parse(R"({"id":2})")); },
       false},
      {"selection", [](Document& d) { d.selectedId = 2; }, false},
      {"no selection", [](Document& d) { d.selectedId.reset(); }, false},
      {"unit system", [](Document& d) { d.settings.unitSystem = UnitSystem::Imperial; }, true},
      {"scale", [](Document& d) { d.settings.scale = 2; }, true},
      {"curve tolerance", [](Document& d) { d.settings.curveTolerance = 0.01; }, true},
      {"unknown setting",
       [](Document& d) { d.settings.extra = jsonValue(Json::parse(R"({"x":1})")); }, true},
      {"unknown word beside an unknown setting",
       [](Document& d) { d.settings.extra = jsonValue(Json::parse(R"({"theme":"neon","x":1})")); },
       true},
      {"teeth", [](Document& d) { d.objects.at(2).gear().N += 1; }, true},
      {"angle", [](Document& d) { d.objects.at(2).angle = 0.25; }, true},
      {"rpm", [](Document& d) { d.drives[0].rpm = 7; }, true},
      {"3D pairs", [](Document& d) { d.gears3d = jsonValue(Json::array()); }, true},
      {"next id", [](Document& d) { d.nextId += 1; }, true},
  };
  const Document base = sample();
  for (const Case& c : cases) {
    Document changed = base;
    c.change(changed);
    EXPECT_EQ(designPart(changed) != designPart(base), c.design) << c.what;
    EXPECT_EQ(documentHash(changed) != documentHash(base), c.design) << c.what;
    EXPECT_EQ(documentHash(designPart(changed)), documentHash(changed)) << c.what;
  }
}

// A value that is not equal to itself (NaN) would leave a document edited for good. Every
// document read from an example or a fuzz corpus file is equal to itself.
TEST(DesignPart, EveryReadDocumentEqualsItself) {
  namespace fs = std::filesystem;
  const fs::path root(COGWRIGHT_SOURCE_DIR);
  int read = 0;
  for (const fs::path& dir : {root / "examples", root / "fuzz" / "corpus" / "io_document_fuzz",
                              root / "fuzz" / "corpus" / "model_document_fuzz",
                              root / "fuzz" / "corpus" / "sim_solve_fuzz",
                              root / "fuzz" / "corpus" / "views_scene_fuzz"}) {
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
      std::ifstream in(entry.path(), std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      const auto doc = readDocumentText(text.str());
      if (!doc) continue;
      ++read;
      const Document design = designPart(doc->document);
      EXPECT_TRUE(design == design) << entry.path();
      EXPECT_TRUE(doc->document == doc->document) << entry.path();
    }
  }
  EXPECT_GT(read, 10);

  // Extremes at every place a number is read or carried.
  const auto extremes = readDocumentText(
      R"({"version":1,"settings":{"scale":1e308,"x":-1e308},"objects":{"1":{"type":"gear",)"
      R"("N":1e308,"angle":-1e308,"x":-0.0,"q":[1e308,4e-324]}},"rootId":1,)"
      R"("view":{"a":1e308},"gears3d":[-1e308]})");
  ASSERT_TRUE(extremes);
  const Document design = designPart(extremes->document);
  EXPECT_TRUE(design == design);
  EXPECT_TRUE(extremes->document == extremes->document);
}

}  // namespace
}  // namespace cw
