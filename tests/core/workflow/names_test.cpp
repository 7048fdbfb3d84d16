// The hash, document paths, the export names proposed to the save dialog, filters, outside
// addresses, the menu's marks and tree, and the command line.
#include <gtest/gtest.h>

#include <cctype>
#include <set>

#include "core/workflow/command_line.h"
#include "core/workflow/edited_state.h"
#include "core/workflow/file_names.h"
#include "core/workflow/menu.h"

namespace cw {
namespace {

// Checks the workflow layer's text and table helpers by comparing their results with exact
// expected values. Most tests hold a table of inputs and results, and loops stream the input or
// label so that a failing row can be told from the rest. The tests share no state and can run in
// any order. The menu tests use two sources: marks are computed from a hand-built state, while the
// tree is walked recursively and compared with the command table. A changed label, id or message
// therefore has to be changed here too.
TEST(Cyrb53, KnownValuesAndUtf16Units) {
  EXPECT_EQ(cyrb53("abc"), 5059922895146125ull);
  EXPECT_EQ(cyrb53(""), 3338908027751811ull);
  // One code point above U+FFFF counts as its two surrogate units, not as one value.
  const std::string pair = "\xF0\x9F\x98\x80";  // U+1F600
  // EF BF BD is U+FFFD, the replacement character. A decoder that gave up on four-byte sequences
  // and put one U+FFFD in their place would hash both inputs alike.
  EXPECT_NE(cyrb53(pair), cyrb53("\xEF\xBF\xBD"));
  // The result stays within 53 bits, so a double can hold it exactly.
  EXPECT_LT(cyrb53(pair), 1ull << 53);
}

TEST(DocumentPaths, ExtensionsAndTheSavePath) {
  struct Case {
    const char* path;
    bool document;
    const char* saved;
  };
  // Only the last component's extension counts: in /tmp/x.cw/plate the dot belongs to the folder,
  // so the path still gains ".cw".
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
  // The star for unsaved changes follows the name directly, before the separator.
  EXPECT_EQ(windowTitle("Untitled", false), "Untitled - Cogwright Pro");
  EXPECT_EQ(windowTitle("drive.cw", true), "drive.cw* - Cogwright Pro");
}

TEST(ExportNames, ArriveAsTheyAreWithTheirFilter) {
  const std::string proposed = "cw_gear N15 M2 PA20.dxf";
  EXPECT_EQ(exportSaveName(proposed), proposed);
  // The filter's label is the extension in capitals and its pattern the bare extension without a
  // dot. A name without an extension gives no filter at all, as the last check shows.
  EXPECT_EQ(exportFilter(proposed), (FileFilter{"DXF", "dxf"}));
  EXPECT_EQ(exportSaveName("Zahnrad \u00e4 (1).svg"), "Zahnrad \u00e4 (1).svg");
  EXPECT_FALSE(exportFilter("export"));
}

TEST(ExportNames, UnusableNamesAndPathsKeepOneComponent) {
  struct Case {
    // A std::string and not a const char*, because one row holds a NUL in its middle. Its length
    // of 7 is given explicitly; read as a C string it would end after the "a".
    std::string proposed;
    const char* name;
  };
  // Separators, colons and control characters vanish instead of splitting the name, and dots at
  // the front and dots or spaces at the end go too. So "../../etc/passwd" loses its slashes and
  // leading dots and becomes "etcpasswd". When nothing is left, as with "//" or "...", the name
  // falls back to "export".
  const Case cases[] = {
      {"", "export"},
      {"bad\x01.svg", "bad.svg"},
      {"100%.svg", "100%.svg"},
      {"../../etc/passwd", "etcpasswd"},
      {"../plate.dxf", "plate.dxf"},
      {"..\\..\\x.dxf", "x.dxf"},
      {"C:\\x.dxf", "Cx.dxf"},
      {std::string("a\0b.dxf", 7), "ab.dxf"},
      {"//", "export"},
      {"...", "export"},
      {"plate. . ", "plate"},
      {"\xFF.svg", "\xEF\xBF\xBD.svg"},  // invalid UTF-8 replaced
  };
  for (const Case& c : cases) EXPECT_EQ(exportSaveName(c.proposed), c.name) << c.proposed;
  // Capped at 200 bytes, never inside a character.
  std::string longName;
  // The letter takes two bytes in UTF-8, so 300 bytes go in and the 200 that stay are the first
  // 100 letters.
  for (int i = 0; i < 150; ++i) longName += "\u00e4";
  const std::string capped = exportSaveName(longName);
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
  using C = Command;
  MenuState s;
  // In 3D the zooms to a selection, a connection and real size are disabled, and so are the curve
  // type and Bezier node toggles.
  s.viewMode = ViewMode::Solid;
  s.view.grid = false;
  s.view.theme = Theme::Dark;
  for (const C c :
       {C::ZoomSelection, C::ZoomConnection, C::Zoom100, C::ToggleCurveTypes, C::ToggleBezierNodes})
    EXPECT_FALSE(itemMarks(s, c).enabled) << commandInfo(c).id;
  // The mark is an optional bool, so comparing with false also demands that a value is present: an
  // empty optional is not equal to false.
  EXPECT_EQ(itemMarks(s, C::View2d).checked, false);
  EXPECT_EQ(itemMarks(s, C::View3d).checked, true);
  EXPECT_TRUE(itemMarks(s, C::View3d).enabled);
  EXPECT_EQ(itemMarks(s, C::ToggleGrid).checked, false);
  EXPECT_EQ(itemMarks(s, C::ThemeDark).checked, true);
  EXPECT_EQ(itemMarks(s, C::ThemeBlueprint).checked, false);
  EXPECT_FALSE(itemMarks(s, C::ExportSvgSelected).enabled);
  EXPECT_FALSE(itemMarks(s, C::ExportStlSelected).enabled);
  EXPECT_FALSE(itemMarks(s, C::Undo).enabled);
  // Selection alone turns the selected exports on; the view mode is still 3D, and the DXF export
  // is enabled there as well.
  s.hasSelection = true;
  s.canRedo = true;
  EXPECT_TRUE(itemMarks(s, C::ExportDxfSelected).enabled);
  EXPECT_TRUE(itemMarks(s, C::ExportStlSelected).enabled);
  EXPECT_TRUE(itemMarks(s, C::ExportObjSelected).enabled);
  EXPECT_TRUE(itemMarks(s, C::Redo).enabled);
  // A command that is no toggle has an empty mark, which differs from being unchecked.
  EXPECT_FALSE(itemMarks(s, C::ZoomAll).checked.has_value());
}

TEST(FileProblem, NamesTheOperationTheFileAndItsFolder) {
  using F = FileOperation;
  struct Case {
    F operation;
    const char* path;
    const char* reason;
    const char* text;
  };
  // Paths are split at either kind of slash. The folder is introduced by "from" for opening and
  // "in" for the others, and left out when the path has none. The closing full stop is added only
  // if the reason lacks one: "Access is denied." does not end in two.
  const Case cases[] = {
      {F::Save, "/home/ann/gone/plate.cw", "No such file or directory",
       "Could not save \"plate.cw\" in /home/ann/gone: No such file or directory."},
      {F::Open, "/plate.cw", "not valid UTF-8 text",
       "Could not open \"plate.cw\" from /: not valid UTF-8 text."},
      {F::Export, "C:\\work\\gear.svg", "Access is denied.",
       "Could not export to \"gear.svg\" in C:\\work: Access is denied."},
      {F::Open, "missing.cw", "no such file", "Could not open \"missing.cw\": no such file."},
      {F::Save, "/tmp/a.cw", "", "Could not save \"a.cw\" in /tmp: the system gave no reason."},
  };
  for (const Case& c : cases) EXPECT_EQ(fileProblem(c.operation, c.path, c.reason), c.text);
}

TEST(MenuTree, ExportLabelsAndEveryIdOnce) {
  std::vector<std::string> ids;
  std::set<std::string> distinctIds;
  std::set<Command> commands;
  // Held in a std::function because the lambda calls itself through this name, which an auto
  // variable would not allow in its own initializer.
  std::function<void(const std::vector<MenuEntry>&)> walk = [&](const auto& entries) {
    for (const MenuEntry& e : entries) {
      if (e.kind == MenuEntry::Kind::Submenu) walk(e.items);
      if (e.kind != MenuEntry::Kind::Item) continue;
      ids.push_back(e.id + "=" + e.label);
      distinctIds.insert(e.id);
      commands.insert(e.command);
      // The tree and the command table must agree on the id.
      EXPECT_EQ(e.id, commandInfo(e.command).id);
    }
  };
  walk(menuTree());
  // The vector keeps duplicates and the sets drop them, so equal sizes prove that no id and no
  // command appears twice. Adding or removing a menu item means changing the 40.
  EXPECT_EQ(ids.size(), 40u);
  EXPECT_EQ(distinctIds.size(), ids.size());
  EXPECT_EQ(commands.size(), ids.size());
  EXPECT_NE(std::find(ids.begin(), ids.end(), "export_dxf_all=DXF \u2013 All Gears\u2026"),
            ids.end());
  EXPECT_NE(std::find(ids.begin(), ids.end(), "about=About Cogwright Pro"), ids.end());
}

// Every menu can be worked from the keyboard: each entry has a letter of its own in its
// menu, the menus on the bar are opened by their first letters.
TEST(MenuTree, EveryEntryHasALetterOfItsOwnInItsMenu) {
  // The result runs parallel to the entries: each value is an index into that entry's label, or
  // npos where there is no letter.
  const std::vector<std::size_t> bar = mnemonicPositions(menuTree());
  // Fatal, since the loop below uses the same index for both lists.
  ASSERT_EQ(bar.size(), menuTree().size());
  for (std::size_t i = 0; i < bar.size(); ++i) EXPECT_EQ(bar[i], 0u) << menuTree()[i].label;

  std::function<void(const std::vector<MenuEntry>&)> walk = [&](const auto& entries) {
    const std::vector<std::size_t> at = mnemonicPositions(entries);
    // A fresh set for each menu, so a submenu may reuse its parent's letters.
    std::set<char> letters;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (entries[i].kind == MenuEntry::Kind::Separator) {
        EXPECT_EQ(at[i], std::string::npos);
        continue;
      }
      // An entry left without a letter fails here too, as npos is larger than any label; stopping
      // keeps the next line from indexing past the end.
      ASSERT_LT(at[i], entries[i].label.size()) << entries[i].label;
      // Lowered first, so that "S" and "s" count as the same key.
      const char c = static_cast<char>(std::tolower(entries[i].label[at[i]]));
      EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << entries[i].label;
      EXPECT_TRUE(letters.insert(c).second) << entries[i].label << " repeats " << c;
      if (entries[i].kind == MenuEntry::Kind::Submenu) walk(entries[i].items);
    }
  };
  walk(menuTree());

  // Taken letters move on to a later word, then to any letter; none left gives none.
  auto entry = [](const char* label) {
    MenuEntry e;
    e.label = label;
    return e;
  };
  // "Save" takes s. "Save As" finds it taken and moves to the A at 5. "Sample" has no later word
  // and a is gone as well, so it gets the m at 2. "as" has nothing left.
  EXPECT_EQ(mnemonicPositions({entry("Save"), entry("Save As"), entry("Sample"), entry("as")}),
            (std::vector<std::size_t>{0, 5, 2, std::string::npos}));
}

}  // namespace
}  // namespace cw

namespace cw {
namespace {

TEST(CommandLineArgs, OptionsPathsAndRefusals) {
  using A = CommandLine::Action;
  EXPECT_EQ(parseCommandLine({"--help"}).action, A::Help);
  // The version request wins even when a path comes before it.
  EXPECT_EQ(parseCommandLine({"a.cw", "--version"}).action, A::Version);
  // After "--" a word with a leading dash is a path and not an option. Relative paths are kept as
  // typed.
  const CommandLine run = parseCommandLine({"--automation", "../plate.cw", "--", "-odd.cw"});
  EXPECT_EQ(run.action, A::Run);
  EXPECT_TRUE(run.automation);
  EXPECT_EQ(run.paths, (std::vector<std::string>{"../plate.cw", "-odd.cw"}));
  const CommandLine bad = parseCommandLine({"--frobnicate"});
  EXPECT_EQ(bad.action, A::Usage);
  EXPECT_EQ(bad.problem, "unknown option --frobnicate");
  // The option needs a value; without one the result is a usage error.
  EXPECT_EQ(parseCommandLine({"--screenshot"}).action, A::Usage);
  EXPECT_EQ(parseCommandLine({"--screenshot", "s.png"}).screenshot, "s.png");
}

}  // namespace
}  // namespace cw
