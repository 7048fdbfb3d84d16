// Runs the real cogwright-cli export and format commands on the sample and on bad input.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include <unistd.h>

#include "cli_run.h"

namespace {

using CliResult = cw::cli_test::CliRun;
using cw::cli_test::runShell;
using cw::cli_test::sample;

// Runs the command line in `dir` (when given), keeping both output streams. The error file is
// named per process: ctest runs the tests of this file side by side.
CliResult cli(const std::string& args, const std::string& dir = "") {
  const std::string errFile =
      ::testing::TempDir() + "/cli_export_stderr_" + std::to_string(getpid()) + ".txt";
  std::string command = cw::cli_test::cliProgram() + " " + args + " 2>" + errFile;
  // Relative names in `args`, and files written under a proposed name, land in `dir` this way. The
  // `&&` keeps the program from running elsewhere when the folder cannot be entered; the shell's
  // failure then becomes the status.
  if (!dir.empty()) command = "cd '" + dir + "' && " + command;
  CliResult r = runShell(command);
  // runShell leaves `err` empty. It returns after the shell has ended, so the file is complete
  // here; the next call in this process overwrites it, hence the copy into the result.
  r.err = cw::cli_test::readAll(errFile);
  return r;
}

// Moves one character past each hit, so overlapping hits count too: "aa" is found twice in "aaa".
// The match is plain text, which is why callers keep the quotes around an id: with them, "ring"
// does not match inside a longer name.
int countOf(const std::string& text, const std::string& piece) {
  int n = 0;
  for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

// Removes what an earlier run left, so a later check on the files present speaks of this run
// alone. Tests running side by side share the temp folder, so each needs a `name` of its own.
std::string freshDir(const std::string& name) {
  const std::string dir = ::testing::TempDir() + "/" + name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

TEST(CliExport, WritesTheSampleAsSvgAndDxfWithTheChosenSwitches) {
  const CliResult svg = cli("export " + sample() + " -f svg -o -");
  ASSERT_EQ(svg.status, 0) << svg.err;
  // rfind with start 0 can match nowhere but at the very beginning, so a result of 0 means "starts
  // with". The header checks below use the same idiom.
  EXPECT_EQ(svg.out.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n", 0), 0u);
  // Three gears, the ring and the rack piece, each a path named after its object.
  for (const char* id :
       {"\"pinion\"", "\"wheel\"", "\"Spur_Gear_3\"", "\"ring\"", "\"Rack_Gear_5\""})
    EXPECT_EQ(countOf(svg.out, id), 1) << id;
  // The loop above would let an extra path through; the total of five rules that out.
  EXPECT_EQ(countOf(svg.out, "<path id="), 5);
  EXPECT_NE(svg.out.find("<g id=\"guides\""), std::string::npos);

  const CliResult bare = cli("export " + sample() +
                             " -f svg -o - --units imperial --no-marks --no-labels --no-guides");
  ASSERT_EQ(bare.status, 0) << bare.err;
  EXPECT_NE(bare.out.find("in\" height="), std::string::npos);
  EXPECT_EQ(bare.out.find("center-marks"), std::string::npos);
  EXPECT_EQ(bare.out.find("<g id=\"labels\""), std::string::npos);
  EXPECT_EQ(bare.out.find("<g id=\"guides\""), std::string::npos);

  // A coarser curve precision flattens into fewer vertices.
  const CliResult fine = cli("export " + sample() + " -f dxf -o - --tolerance 0.0001");
  const CliResult coarse = cli("export " + sample() + " -f dxf -o - --tolerance 0.05");
  ASSERT_EQ(fine.status, 0);
  ASSERT_EQ(coarse.status, 0);
  EXPECT_EQ(fine.out.rfind("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n", 0), 0u);
  EXPECT_GT(countOf(fine.out, "VERTEX"), countOf(coarse.out, "VERTEX"));
}

TEST(CliExport, WritesToTheProposedNameOrTheGivenPath) {
  const std::string dir = freshDir("cli_export_names");
  // No `-o` here: the program names the file itself and writes it to the working folder, so these
  // runs need `dir`.
  ASSERT_EQ(cli("export " + sample() + " -f dxf", dir).status, 0);
  ASSERT_EQ(cli("export " + sample() + " -f svg --object 2", dir).status, 0);
  ASSERT_EQ(cli("export " + sample() + " -f svg --object 5 --units imperial", dir).status, 0);
  EXPECT_TRUE(std::filesystem::exists(dir + "/cw_gearset.dxf"));
  EXPECT_TRUE(std::filesystem::exists(dir + "/cw_gear N30 M2 PA20.svg"));
  // The rack's name goes on after "L" with text this test does not pin, so the folder is searched
  // for the prefix.
  bool rack = false;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    rack = rack || entry.path().filename().string().rfind("cw_rack L", 0) == 0;
  EXPECT_TRUE(rack);
  ASSERT_EQ(cli("export " + sample() + " -f svg -o " + dir + "/given.svg").status, 0);
  std::ifstream given(dir + "/given.svg");
  std::stringstream text;
  text << given.rdbuf();
  // Both ways must give the same text, so the export may hold nothing that changes from run to
  // run, such as a time.
  EXPECT_EQ(text.str(), cli("export " + sample() + " -f svg -o -").out);
}

TEST(CliExport, RefusalsGoToStandardErrorWithStatusOne) {
  const std::string dir = freshDir("cli_export_refusals");
  // Gear 7 hangs from a parent the file does not have: kept, but never placed.
  std::ofstream(dir + "/cutoff.cw") << R"({"objects": {"1": {"id": 1, "type": "gear"},
      "7": {"id": 7, "type": "gear", "parentId": 99}}, "rootId": 1})";
  std::ofstream(dir + "/broken.cw") << "{ not a document";
  // Status 1 means the command was understood but could not be carried out (no such object,
  // nothing placed, an unreadable file); status 2 means the command line itself is wrong.
  const struct {
    std::string args;
    int status;
    std::string message;
  } cases[] = {
      {"export " + sample() + " -f svg --object 99", 1, "Select an object first.\n"},
      {"export " + dir + "/cutoff.cw -f dxf --object 7", 1, "Nothing to export.\n"},
      {"export " + dir + "/broken.cw -f svg", 1, "broken.cw is not valid JSON"},
      {"export " + dir + "/missing.cw -f svg", 1, "cannot read"},
      {"export " + sample() + " -f png", 2, "unknown format png"},
      {"export " + sample(), 2, "no format"},
      {"export " + sample() + " -f svg --units furlongs", 2, "--units"},
      {"export " + sample() + " -f svg --tolerance lots", 2, "--tolerance"},
      {"format", 2, "Usage"},
  };
  // Standard output must stay empty on a refusal, so that a caller piping it gets no partial
  // document. Messages are searched for, not compared, since some carry a path around the listed
  // piece.
  for (const auto& c : cases) {
    const CliResult r = cli(c.args, dir);
    EXPECT_EQ(r.status, c.status) << c.args;
    EXPECT_TRUE(r.out.empty()) << c.args;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << "\n" << r.err;
  }
  EXPECT_EQ(cli("export " + sample() + " -f svg --object 99").err, "Select an object first.\n");
  // No file was written.
  int files = 0;
  // exists() adds 1 per entry. The two expected are cutoff.cw and broken.cw from above; the cases
  // ran with `dir` as working folder, so a stray file under a proposed name would raise the count.
  // The captured error text sits outside `dir`.
  for (const auto& entry : std::filesystem::directory_iterator(dir)) files += entry.exists();
  EXPECT_EQ(files, 2);
}

// A line of admesh's report ("Edges fixed           :     0") as its number.
double admeshValue(const std::string& report, const std::string& label) {
  // Takes the first place where `label` stands, then the number behind the next colon; stod skips
  // the padding and stops where the number ends. A missing label gives -1, which fails the checks
  // for an exact count as well as those for a value above 0.
  const auto at = report.find(label);
  if (at == std::string::npos) return -1;
  return std::stod(report.substr(report.find(':', at) + 1));
}

// Every object of the sample in every tooth form, a chain set with a hub on each side and a
// planetary set (sun, three planets, ring: five parts), read by admesh (an independent STL
// checker): closed parts with nothing to mend and a positive volume.
TEST(CliExport, StlOfEveryObjectAndFormNeedsNoRepairInAdmesh) {
  const std::string dir = freshDir("cli_export_stl");
  std::ifstream in(sample());
  nlohmann::json doc = nlohmann::json::parse(in);
  // Ids 6 and 7 follow the sample's 1 to 5. The chain set sits on the axle of object 1, the
  // planetary set on that of object 3.
  doc["objects"]["6"] = {{"id", 6},
                         {"type", "chain"},
                         {"parentId", 1},
                         {"connection", "axle"},
                         {"wheels",
                          {{{"N", 18}, {"hub", {{"side", "one"}, {"d", 20}, {"w", 8}}}},
                           {{"N", 12}, {"hub", {{"side", "both"}, {"d", 16}, {"w", 9}}}}}}};
  doc["objects"]["7"] = {{"id", 7}, {"type", "planetary"}, {"parentId", 3}, {"connection", "axle"}};
  doc["nextId"] = 8;
  for (const char* form : {"spur", "helical", "double", "herringbone"}) {
    // Each pass overwrites the helix of the pass before, on all seven objects, so one document
    // serves the four forms.
    for (auto& [id, object] : doc["objects"].items())
      object["helix"] = {{"form", form}, {"angle", 0.3}, {"hand", "left"}, {"gap", nullptr}};
    const std::string file = std::string(form) + ".cw";
    std::ofstream(dir + "/" + file) << doc.dump();
    for (const int id : {1, 2, 3, 4, 5, 6, 7}) {
      const std::string stl = std::string(form) + std::to_string(id) + ".stl";
      const CliResult r =
          cli("export " + file + " -f stl --object " + std::to_string(id) + " -o " + stl, dir);
      ASSERT_EQ(r.status, 0) << r.err;
      // admesh's error text is joined to its report, so a failed start, for instance when it is
      // not installed, shows up in the assertion's message.
      const CliResult admesh = runShell("cd '" + dir + "' && admesh " + stl + " 2>&1");
      const std::string& report = admesh.out;
      ASSERT_EQ(admesh.status, 0) << report;
      // Adds the file name and the whole report to a failed check below; without it, a bare number
      // would not tell which of the 4 × 7 = 28 files it came from.
      SCOPED_TRACE(stl + "\n" + report);
      EXPECT_GT(admeshValue(report, "Number of facets"), 0);
      EXPECT_EQ(admeshValue(report, "Total disconnected facets"), 0);
      EXPECT_EQ(admeshValue(report, "Number of parts"), id == 6 ? 2 : id == 7 ? 5 : 1);
      EXPECT_EQ(admeshValue(report, "Degenerate facets"), 0);
      EXPECT_EQ(admeshValue(report, "Edges fixed"), 0);
      EXPECT_EQ(admeshValue(report, "Facets removed"), 0);
      EXPECT_EQ(admeshValue(report, "Facets added"), 0);
      EXPECT_EQ(admeshValue(report, "Facets reversed"), 0);
      EXPECT_EQ(admeshValue(report, "Backwards edges"), 0);
      EXPECT_EQ(admeshValue(report, "Normals fixed"), 0);
      EXPECT_GT(admeshValue(report, "Volume"), 0);
    }
  }
}

TEST(CliExport, StlAndObjTakeTheSelectedObjectOrRefuse) {
  const std::string dir = freshDir("cli_export_mesh");
  // The sample's selection is the pinion: its proposed name.
  ASSERT_EQ(cli("export " + sample() + " -f obj", dir).status, 0);
  ASSERT_EQ(cli("export " + sample() + " -f stl", dir).status, 0);
  std::ifstream obj(dir + "/cw_gear N15 M2 PA20.obj");
  std::stringstream text;
  text << obj.rdbuf();
  EXPECT_EQ(text.str().rfind("# Cogwright 3 OBJ (millimetres)\no pinion\n", 0), 0u);
  EXPECT_TRUE(std::filesystem::exists(dir + "/cw_gear N15 M2 PA20.stl"));
  // --object picks another; without a selection and without --object there is none.
  EXPECT_EQ(cli("export " + sample() + " -f obj --object 4 -o -")
                .out.rfind("# Cogwright 3 OBJ (millimetres)\no ring\n", 0),
            0u);
  // A file without a selection selects its first object on reading, as the program does.
  std::ifstream in(sample());
  nlohmann::json doc = nlohmann::json::parse(in);
  doc["selectedId"] = nullptr;
  std::ofstream(dir + "/unselected.cw") << doc.dump();
  EXPECT_EQ(cli("export unselected.cw -f obj -o -", dir)
                .out.rfind("# Cogwright 3 OBJ (millimetres)\no pinion\n", 0),
            0u);
  for (const char* format : {"stl", "obj"}) {
    // An id that does not exist is refused, not replaced by the selection the program makes on
    // reading.
    const CliResult r = cli("export unselected.cw -f " + std::string(format) + " --object 99", dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.out.empty());
    EXPECT_EQ(r.err, "Select an object first.\n");
  }
}

TEST(CliFormat, WritesTheCanonicalTextWhateverTheInputLooksLike) {
  const CliResult once = cli("format " + sample());
  ASSERT_EQ(once.status, 0) << once.err;
  // Pins the layout: one space of indent per level, "version" first and "settings" next.
  EXPECT_EQ(once.out.rfind("{\n \"version\": 1,\n \"settings\": {\n", 0), 0u);
  EXPECT_EQ(once.out.back(), '}');
  const auto original = nlohmann::json::parse(std::ifstream(sample()));
  const auto formatted = nlohmann::json::parse(once.out);
  EXPECT_EQ(formatted["objects"]["2"]["name"], original["objects"]["2"]["name"]);
  EXPECT_EQ(formatted["objects"]["1"]["shift"], original["objects"]["1"]["shift"]);

  // The same document compact, behind a byte order mark and blank lines, formats the same.
  const std::string dir = freshDir("cli_format");
  // dump() without an indent writes a single line, and this json type sorts members by name, so
  // "objects" comes before "version". The equal output below therefore shows that the program
  // restores the order of members as well as the white space.
  std::ofstream(dir + "/compact.json") << "\xEF\xBB\xBF\n\n" << formatted.dump() << "\n\n";
  const CliResult again = cli("format compact.json", dir);
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.out, once.out);
  // `-` reads standard input. The shell opens compact.json after the `cd`, so the name is relative
  // to `dir`.
  const CliResult piped = cli("format - < compact.json", dir);
  EXPECT_EQ(piped.out, once.out);
}

TEST(CliHelp, ListsTheExportAndFormatCommands) {
  // Help that was asked for goes to standard output with status 0, unlike the usage text for an
  // incomplete command, which the refusal test expects on standard error with status 2.
  const CliResult help = cli("--help");
  EXPECT_EQ(help.status, 0);
  for (const char* piece :
       {"export FILE -f svg|dxf|stl|obj", "--object ID", "-o PATH", "--units", "--tolerance MM",
        "--no-marks", "--no-labels", "--no-guides", "format FILE"})
    EXPECT_NE(help.out.find(piece), std::string::npos) << piece;
}

}  // namespace

namespace {

// The sample with a chain, a timing belt and a flat belt: each set exports its two wheels,
// and a belt set's pulleys print as two closed solids.
TEST(CliExport, ChainAndBeltSetsExportTheirWheels) {
  const std::string drives = std::string(COGWRIGHT_SOURCE_DIR) + "/examples/drives.cw";
  const CliResult svg = cli("export " + drives + " -f svg -o -");
  ASSERT_EQ(svg.status, 0) << svg.err;
  // Three sets of two wheels each make 3 × 2 = 6; the chain and the belts themselves add no path
  // with an id.
  EXPECT_EQ(countOf(svg.out, "<path id="), 6);
  for (const char* id : {"\"chain_sprocket_A\"", "\"chain_sprocket_B\"", "\"belt_pulley_A\"",
                         "\"belt_pulley_B\"", "\"flat_pulley_A\"", "\"flat_pulley_B\""})
    EXPECT_EQ(countOf(svg.out, id), 1) << id;

  const std::string dir = freshDir("cli_export_belts");
  // Objects 2 and 3 are the timing belt and the flat belt; object 1 is the chain set.
  for (const int id : {2, 3}) {
    const std::string stl = "belt" + std::to_string(id) + ".stl";
    const CliResult r =
        cli("export " + drives + " -f stl --object " + std::to_string(id) + " -o " + stl, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    const CliResult admesh = runShell("cd '" + dir + "' && admesh " + stl + " 2>&1");
    const std::string& report = admesh.out;
    ASSERT_EQ(admesh.status, 0) << report;
    SCOPED_TRACE(stl + "\n" + report);
    EXPECT_EQ(admeshValue(report, "Number of parts"), 2);
    EXPECT_EQ(admeshValue(report, "Edges fixed"), 0);
    EXPECT_EQ(admeshValue(report, "Facets added"), 0);
    EXPECT_EQ(admeshValue(report, "Backwards edges"), 0);
    EXPECT_GT(admeshValue(report, "Volume"), 0);
  }
}

}  // namespace
