// The hash, document paths, export names carried in a header, filters and outside addresses.
#include <gtest/gtest.h>

#include "core/workflow/edited_state.h"
#include "core/workflow/command_line.h"
#include "core/workflow/file_names.h"
#include "core/workflow/menu.h"

namespace cw {
namespace {

TEST(Cyrb53, KnownValuesAndUtf16Units) {
  EXPECT_EQ(cyrb53("abc"), 5059922895146125ull);
  EXPECT_EQ(cyrb53(""), 3338908027751811ull);
  // One code point above U+FFFF counts as its two surrogate units, not as one value.
  const std::string pair = "\xF0\x9F\x98\x80";  // U+1F600
  EXPECT_NE(cyrb53(pair), cyrb53("\xEF\xBF\xBD"));
  EXPECT_LT(cyrb53(pair), 1ull << 53);
}

TEST(DocumentPaths, ExtensionsAndTheSavePath) {
  struct Case {
    const char* path;
    bool document;
    const char* saved;
  };
  const Case cases[] = {
      {"plate", false, "plate.cw"},
      {"/home/a/plate.txt", false, "/home/a/plate.txt.cw"},
      {"PLATE.CW3", true, "PLATE.CW3"},
      {"C:\\gears\\drive.Cw", true, "C:\\gears\\drive.Cw"},
      {"/tmp/.cw", false, "/tmp/.cw.cw"},  // a leading dot is no extension
      {"/tmp/x.cw/plate", false, "/tmp/x.cw/plate.cw"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isDocumentPath(c.path), c.document) << c.path;
    EXPECT_EQ(documentSavePath(c.path), c.saved) << c.path;
  }
  EXPECT_EQ(windowTitle("Untitled", false), "Untitled - Cogwright Pro");
  EXPECT_EQ(windowTitle("drive.cw", true), "drive.cw* - Cogwright Pro");
}

TEST(ExportNames, ArriveDecodedWithTheirFilter) {
  const std::string proposed = "cw_gear N15 M2 PA20.dxf";
  const std::string header = percentEncodeName(proposed);
  EXPECT_EQ(header, "cw_gear%20N15%20M2%20PA20.dxf");
  EXPECT_EQ(exportNameFromHeader(header), proposed);
  EXPECT_EQ(exportFilter(proposed), (FileFilter{"DXF", "dxf"}));
  EXPECT_EQ(exportNameFromHeader(percentEncodeName("Zahnrad \u00e4 (1).svg")),
            "Zahnrad \u00e4 (1).svg");
  EXPECT_FALSE(exportFilter("export"));
}

TEST(ExportNames, UnusableHeadersAndPathsKeepOneComponent) {
  struct Case {
    std::optional<std::string> header;
    const char* name;
  };
  const Case cases[] = {
      {std::nullopt, "export"},
      {std::string("caf\xC3\xA9.svg"), "export"},  // a raw byte outside printable ASCII
      {std::string("bad\x01.svg"), "export"},
      {std::string("100%.svg"), "100%.svg"},        // a lone "%" stays
      {std::string("%zz.svg"), "%zz.svg"},
      {std::string("..%2F..%2Fetc%2Fpasswd"), "etcpasswd"},
      {std::string("%2E%2E%2Fplate.dxf"), "plate.dxf"},
      {std::string("..\\..\\x.dxf"), "x.dxf"},
      {std::string("C:%5Cx.dxf"), "Cx.dxf"},
      {std::string("a%00b.dxf"), "ab.dxf"},
      {std::string("%2F%2F"), "export"},
      {std::string("..."), "export"},
      {std::string("%FF.svg"), "\xEF\xBF\xBD.svg"},  // invalid UTF-8 replaced
  };
  for (const Case& c : cases)
    EXPECT_EQ(exportNameFromHeader(c.header), c.name) << c.header.value_or("(none)");
  // Capped at 200 bytes, never inside a character.
  std::string longName;
  for (int i = 0; i < 150; ++i) longName += "\u00e4";
  const std::string capped = exportNameFromHeader(percentEncodeName(longName));
  EXPECT_EQ(capped.size(), 200u);
  EXPECT_EQ(capped, longName.substr(0, 200));
}

TEST(OutsideAddresses, OnlyHttpWithAHostAndNoSpaces) {
  const std::pair<const char*, bool> cases[] = {
      {"https://cogwright.example/", true},
      {"http://example.org:8080/a?b#c", true},
      {"HTTPS://example.org", true},
      {"https://user@example.org/", true},
      {"https://[::1]/", true},
      {"https://", false},
      {"https:///path", false},
      {"https:example.org", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://example.org/a b", false},
      {"https://example.org/\n", false},
      {" https://example.org/", false},
      {"", false},
  };
  for (const auto& [url, ok] : cases) EXPECT_EQ(isOpenableAddress(url), ok) << url;
}

TEST(MenuMarks, FollowTheState) {
  MenuState s;
  s.viewMode = "3d";
  s.grid = false;
  s.theme = "dark";
  for (const char* id : {"zoom_selection", "zoom_connection", "zoom_100", "set_curveTypes",
                         "set_bezierNodes"})
    EXPECT_FALSE(itemMarks(s, id).enabled) << id;
  EXPECT_EQ(itemMarks(s, "view_2d").checked, false);
  EXPECT_EQ(itemMarks(s, "view_3d").checked, true);
  EXPECT_EQ(itemMarks(s, "set_grid").checked, false);
  EXPECT_EQ(itemMarks(s, "theme_dark").checked, true);
  EXPECT_EQ(itemMarks(s, "theme_blueprint").checked, false);
  EXPECT_FALSE(itemMarks(s, "export_svg_selected").enabled);
  EXPECT_FALSE(itemMarks(s, "export_stl_selected").enabled);
  EXPECT_FALSE(itemMarks(s, "undo").enabled);
  s.hasSelection = true;
  s.canRedo = true;
  EXPECT_TRUE(itemMarks(s, "export_dxf_selected").enabled);
  EXPECT_TRUE(itemMarks(s, "export_stl_selected").enabled);
  EXPECT_TRUE(itemMarks(s, "export_obj_selected").enabled);
  EXPECT_TRUE(itemMarks(s, "redo").enabled);
  EXPECT_FALSE(itemMarks(s, "zoom_all").checked.has_value());
  // The state goes over as JSON text and back; unknown fields are ignored.
  std::string json = menuStateJson(s);
  EXPECT_EQ(json.rfind("{\"canUndo\":false,\"canRedo\":true,", 0), 0u);
  json.insert(1, "\"later\":1,");
  EXPECT_EQ(readMenuState(json), s);
}

TEST(MenuTree, ExportLabelsAndEveryIdOnce) {
  std::vector<std::string> ids;
  std::function<void(const std::vector<MenuEntry>&)> walk = [&](const auto& entries) {
    for (const MenuEntry& e : entries) {
      if (e.kind == MenuEntry::Kind::Submenu) walk(e.items);
      if (e.kind == MenuEntry::Kind::Item) ids.push_back(e.id + "=" + e.label);
    }
  };
  walk(menuTree());
  EXPECT_EQ(ids.size(), 41u);
  EXPECT_NE(std::find(ids.begin(), ids.end(), "export_dxf_all=DXF \u2013 All Gears\u2026"),
            ids.end());
  EXPECT_NE(std::find(ids.begin(), ids.end(), "about=About Cogwright Pro"), ids.end());
}

}  // namespace
}  // namespace cw

namespace cw {
namespace {

TEST(CommandLineArgs, OptionsPathsAndRefusals) {
  using A = CommandLine::Action;
  EXPECT_EQ(parseCommandLine({"--help"}).action, A::Help);
  EXPECT_EQ(parseCommandLine({"a.cw", "--version"}).action, A::Version);
  const CommandLine run = parseCommandLine({"--automation", "../plate.cw", "--", "-odd.cw"});
  EXPECT_EQ(run.action, A::Run);
  EXPECT_TRUE(run.automation);
  EXPECT_EQ(run.paths, (std::vector<std::string>{"../plate.cw", "-odd.cw"}));
  const CommandLine bad = parseCommandLine({"--frobnicate"});
  EXPECT_EQ(bad.action, A::Usage);
  EXPECT_EQ(bad.problem, "unknown option --frobnicate");
  EXPECT_EQ(parseCommandLine({"--screenshot"}).action, A::Usage);
  EXPECT_EQ(parseCommandLine({"--screenshot", "s.png"}).screenshot, "s.png");
}

}  // namespace
}  // namespace cw
