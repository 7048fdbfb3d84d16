// Runs the real cogwright-cli on the sample document and on bad files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "cli_run.h"

namespace {

using cw::cli_test::CliRun;
using cw::cli_test::sample;

// Standard error is thrown away: callers judge by status and standard output, and `err` stays
// empty.
CliRun run(const std::string& args) {
  return cw::cli_test::runShell(cw::cli_test::cliProgram() + " " + args + " 2>/dev/null");
}

TEST(CliInfo, ReportsGeometryMeshesPlacementAndSpeeds) {
  const CliRun r = run("info " + sample());
  ASSERT_EQ(r.status, 0);
  // With `false` a parse error yields a discarded value instead of an exception, so the next check
  // can print what the program wrote.
  const auto report = nlohmann::json::parse(r.out, nullptr, false);
  ASSERT_FALSE(report.is_discarded()) << r.out;

  const auto& pinion = report["objects"]["1"];
  EXPECT_EQ(pinion["geometry"]["kind"], "gear");
  // Reference radius N·m/2 = 15·2/2 = 15 mm.
  EXPECT_NEAR(pinion["geometry"]["r"].get<double>(), 15, 1e-9);
  EXPECT_NEAR(pinion["rpm"].get<double>(), 6, 1e-9);

  // The shifted 15/30 pair.
  const auto& mesh = report["meshes"]["2"];
  EXPECT_EQ(mesh["kind"], "external");
  // Without shift the pair would stand at (15 + 30)·2/2 = 45 mm. The shift moves it to 45.932, and
  // the working pressure angle follows: cos αw = 45·cos 20°/45.932 = 0.9206, so αw = 22.98°.
  EXPECT_NEAR(mesh["a"].get<double>(), 45.932, 5e-4);
  EXPECT_NEAR(mesh["alphaW"].get<double>() * 180 / M_PI, 22.98, 5e-3);
  EXPECT_NEAR(mesh["tipReduction"].get<double>(), 0.034, 5e-4);
  EXPECT_GT(mesh["lag"].get<double>(), 0);
  EXPECT_NEAR(report["objects"]["2"]["placement"]["x"].get<double>(), 45.932, 5e-4);
  // External teeth turn the wheel the other way: -6·15/30 = -3 rpm.
  EXPECT_NEAR(report["objects"]["2"]["rpm"].get<double>(), -3, 1e-9);

  // The axle gear one layer up, and the ring it drives from inside.
  EXPECT_EQ(report["objects"]["3"]["placement"]["level"], 1);
  EXPECT_EQ(report["meshes"]["4"]["kind"], "ringChild");
  // A ring's distance comes from the difference of the teeth: (36 - 12)·2/2 = 24 mm. Teeth on the
  // inside keep the direction, so the ring turns at -1 rpm, the same sign as its driver.
  EXPECT_NEAR(report["meshes"]["4"]["a"].get<double>(), 24, 1e-9);
  EXPECT_NEAR(report["objects"]["4"]["rpm"].get<double>(), -3 * 12.0 / 36, 1e-9);

  EXPECT_EQ(report["meshes"]["5"]["kind"], "rackChild");
  EXPECT_TRUE(report["warnings"].is_object());
}

// Two default gears (15 teeth, module 2, 20°) in mesh, drive 1 at `rpm` with a load.
std::string pairFile(const std::string& name, double rpm, const std::string& load,
                     const std::string& settings = "{}") {
  // `load` and `settings` are pasted in as JSON text, so they must be valid JSON themselves. The
  // gears leave out teeth and module to get the defaults. Each call passes its own `name`, since
  // the files share one temp folder.
  const std::string path = ::testing::TempDir() + "/" + name;
  std::ofstream(path) << R"({"settings": )" << settings
                      << R"(, "drives": [{"id": 1, "target": {"objectId": 1}, "rpm": )" << rpm
                      << R"(, "load": )" << load << R"(}],
    "objects": {"1": {"id": 1, "type": "gear", "x": 0, "y": 0},
                "2": {"id": 2, "type": "gear", "parentId": 1, "connection": "mesh"}},
    "rootId": 1, "nextId": 3})";
  return path;
}

TEST(CliInfo, ReportsLoadsAndToothForces) {
  const CliRun r = run("info " + pairFile("torque.cw", 6, R"({"mode": "torque", "value": 1})"));
  ASSERT_EQ(r.status, 0);
  const auto report = nlohmann::json::parse(r.out, nullptr, false);
  ASSERT_FALSE(report.is_discarded()) << r.out;
  // 1 N·m on the 14.095 mm base radius at 20°: Ft = 1 / 0.015 m, Fr = Ft tan 20°.
  const auto& driver = report["objects"]["1"]["loads"];
  EXPECT_NEAR(driver["Tin"].get<double>(), 1, 1e-12);
  EXPECT_NEAR(driver["Tout"].get<double>(), 1, 1e-12);
  // Power is torque times angular speed: 1 N·m · 2π·6/60 rad/s = 0.6283 W, the same figure the
  // drive reports below.
  EXPECT_NEAR(driver["power"].get<double>(), 2 * M_PI * 6 / 60, 1e-12);
  const auto& link = driver["links"][0];
  EXPECT_EQ(link["childId"], 2);
  // Ft = 1/0.015 = 66.667 N, Fr = 66.667·tan 20° = 24.265 N and Fn = 66.667/cos 20° = 70.945 N.
  // Straight teeth give no thrust along the axle, so Fa is exactly 0.
  EXPECT_NEAR(link["Ft"].get<double>(), 66.667, 5e-4);
  EXPECT_NEAR(link["Fr"].get<double>(), 24.265, 5e-4);
  EXPECT_EQ(link["Fa"].get<double>(), 0);
  EXPECT_NEAR(link["Fn"].get<double>(), 70.945, 5e-4);
  // Both gears have 15 teeth, so the torque passes on unchanged. Its size alone is compared, which
  // leaves the sign open.
  EXPECT_NEAR(std::fabs(report["objects"]["2"]["loads"]["Tin"].get<double>()), 1, 1e-9);
  EXPECT_NEAR(report["drives"][0]["power"].get<double>(), 0.6283, 5e-5);
  EXPECT_TRUE(report["drives"][0]["required"].is_null());

  // Power mode at 0 rpm: no torque anywhere, and still numbers.
  const CliRun still = run("info " + pairFile("still.cw", 0, R"({"mode": "power", "value": 10})"));
  ASSERT_EQ(still.status, 0);
  const auto zero = nlohmann::json::parse(still.out, nullptr, false);
  // Torque is power over speed, a division by zero at 0 rpm. Comparing with 0.0 fails for null
  // too, so the report must hold real zeros.
  for (const char* key : {"Tin", "Tout", "power"})
    EXPECT_EQ(zero["objects"]["1"]["loads"][key], 0.0) << key;
  for (const char* key : {"Ft", "Fr", "Fa", "Fn"})
    EXPECT_EQ(zero["objects"]["1"]["loads"]["links"][0][key], 0.0) << key;
}

TEST(CliInfo, RowsOfOneObjectAsTheInfoBoxShowsThem) {
  // The negative speed brings out the sign and the clockwise mark in the Speed row.
  const std::string file = pairFile("rows.cw", -6, R"({"mode": "torque", "value": 1})");
  const CliRun r = run("info " + file + " --rows 1");
  ASSERT_EQ(r.status, 0);
  // A row is label, tab, value; a heading stands alone behind an empty line. For 15 teeth of
  // module 2: reference 15·2 = 30, base 30·cos 20° = 28.191, tip 30 + 2·2 = 34, root 30 - 2·2.5 =
  // 25, pitch 2π = 6.283. The force block is one string, so the order of its rows is checked as
  // well.
  for (const std::string& line :
       {"Object\t#1 Spur Gear\n", "Speed\t-6 rpm \u21BB CW\n", "\nGeometry\n",
        "Reference \u00D8\t30 mm\n", "Base \u00D8\t28.191 mm\n", "Tip \u00D8\t34 mm\n",
        "Root \u00D8\t25 mm\n", "Circular pitch\t6.283 mm\n", "\nMesh with child #2\n",
        "\nTooth forces with child #2\nTangential Ft\t66.67 N\nRadial Fr\t24.26 N\n"
        "Normal Fn (bearing)\t70.95 N\nShare of torque\t100 %\n"})
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
  EXPECT_EQ(r.out.find("\twarn"), std::string::npos);

  // Either order of the arguments; the unit system of the file or of --units.
  const CliRun inches = run("info --rows 1 " + file + " --units imperial");
  ASSERT_EQ(inches.status, 0);
  // The file is metric, so the switch alone makes this 30/25.4 = 1.181 in.
  EXPECT_NE(inches.out.find("Reference \u00D8\t1.181 in\n"), std::string::npos) << inches.out;
  const std::string imperial = pairFile("imperial.cw", 6, R"({"mode": "torque", "value": 1})",
                                        R"({"unitSystem": "imperial"})");
  // Here the file asks for imperial units itself and no switch is given. Gear 2 carries the same 1
  // N·m, which is 8.851 lbf·in.
  EXPECT_NE(run("info " + imperial + " --rows 2").out.find("Torque\t8.851 lbf\u00B7in\n"),
            std::string::npos);

  // Shifted teeth with a contact ratio below one: the value is flagged and warned about.
  const std::string shifted = ::testing::TempDir() + "/shifted.cw";
  std::ofstream(shifted) << R"({"objects": {"1": {"id": 1, "type": "gear", "shift": 1},
      "2": {"id": 2, "type": "gear", "parentId": 1, "connection": "mesh", "shift": 1}},
      "rootId": 1, "nextId": 3})";
  const CliRun flagged = run("info " + shifted + " --rows 2");
  ASSERT_EQ(flagged.status, 0);
  const std::size_t ratio = flagged.out.find("Contact ratio\t0.");
  ASSERT_NE(ratio, std::string::npos) << flagged.out;
  // The ratio is not pinned beyond "0.", so the flag is read from the row's end: the five
  // characters before its newline. The assertion above must come first, since without the row
  // there is no position to count from.
  EXPECT_EQ(flagged.out.substr(flagged.out.find('\n', ratio) - 5, 5), "\twarn");
  EXPECT_NE(flagged.out.find("\u26A0 "), std::string::npos) << flagged.out;

  // An id the file lacks is a failed request: status 1 and nothing on standard output. The cases
  // below are wrong command lines, status 2; among them is `--units` without `--rows`, even with a
  // valid unit.
  EXPECT_EQ(run("info " + file + " --rows 9").status, 1);
  EXPECT_TRUE(run("info " + file + " --rows 9").out.empty());
  for (const std::string& args : {" --rows", " --rows x", " --units metric", " --rows 1 --units si",
                                  " --frobnicate", " another.cw"})
    EXPECT_EQ(run("info " + file + args).status, 2) << args;
  EXPECT_EQ(run("info").status, 2);
}

// A chain set whose primary wheel asks for a Ø 40 hub where the chain leaves room for Ø 29.01.
TEST(CliInfo, WarningsCarryTheirKindAndTheLengthsOfTheFilesUnitSystem) {
  // The unit system changes how lengths are printed, not how the file's are read: the hub's 40 and
  // the distance of 70 are millimetres in both files.
  auto chainFile = [](const std::string& name, const std::string& units) {
    const std::string path = ::testing::TempDir() + "/" + name;
    std::ofstream(path) << R"({"settings": {"unitSystem": ")" << units << R"("},
      "objects": {"1": {"id": 1, "type": "chain", "chain": "04C", "distanceTarget": 70,
        "wheels": [{"N": 18, "hub": {"side": "one", "d": 40, "w": 8}}, {"N": 12}]}},
      "rootId": 1, "nextId": 2})";
    return path;
  };
  const std::string trimmed = "Primary wheel hub trimmed to \u00D8 ";
  const std::string room = ": the chain needs the room";
  struct Case {
    const char* units;
    const char* diameter;
  };
  // One and the same limit in both units: 29.01/25.4 = 1.142 in.
  for (const Case& c : {Case{"metric", "29.01 mm"}, Case{"imperial", "1.142 in"}}) {
    const std::string file = chainFile(std::string(c.units) + "-hub.cw", c.units);
    const CliRun r = run("info " + file);
    ASSERT_EQ(r.status, 0) << c.units;
    const auto report = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_FALSE(report.is_discarded()) << r.out;
    // Whole arrays are compared, so this must be the sole warning, with one kind to match it.
    EXPECT_EQ(report["warnings"]["1"], nlohmann::json::array({trimmed + c.diameter + room}))
        << c.units;
    EXPECT_EQ(report["warningKinds"]["1"], nlohmann::json::array({"hub-trimmed"})) << c.units;
    // The rows as the info box shows them, in the file's unit system.
    const std::string line = "\u26A0 " + trimmed + c.diameter + room + "\n";
    EXPECT_NE(run("info " + file + " --rows 1").out.find(line), std::string::npos) << line;
  }
  // --units turns a metric file's warning into inches as well.
  const CliRun inches =
      run("info " + chainFile("units-hub.cw", "metric") + " --rows 1 --units imperial");
  EXPECT_NE(inches.out.find(trimmed + "1.142 in" + room), std::string::npos) << inches.out;
}

std::string drivesSample() { return std::string(COGWRIGHT_SOURCE_DIR) + "/examples/drives.cw"; }

double num(const nlohmann::json& j) { return j.get<double>(); }

// A chain set driving a timing belt on its secondary axle, and a flat belt on the belt's.
TEST(CliInfo, ReportsChainAndBeltSets) {
  const CliRun r = run("info " + drivesSample());
  ASSERT_EQ(r.status, 0);
  const auto report = nlohmann::json::parse(r.out, nullptr, false);
  ASSERT_FALSE(report.is_discarded()) << r.out;

  const auto& chain = report["objects"]["1"]["geometry"];
  ASSERT_EQ(chain["kind"], "chain");
  EXPECT_EQ(chain["chain"]["key"], "04C");
  EXPECT_EQ(chain["count"], 38);
  // Counted in pitches of 6.35 mm, the loop is 2·72.7722/6.35 = 22.92 for the straight runs, (18 +
  // 12)/2 = 15 around the wheels and about 0.08 for their difference in size: 38 in all.
  EXPECT_NEAR(num(chain["d"]), 72.7722, 5e-5);
  // The snapped distance closes the loop on the whole count.
  EXPECT_NEAR(num(chain["path"]["total"]), 38, 1e-9);
  EXPECT_NEAR(num(chain["path"]["d"]), num(chain["d"]), 1e-12);
  EXPECT_EQ(chain["NA"], 18);
  EXPECT_EQ(chain["NB"], 12);
  EXPECT_NEAR(num(chain["body"]), 2.883, 1e-9);
  EXPECT_NEAR(num(chain["chamfer"]) * 180 / M_PI, 10, 1e-9);
  const auto& sprocketA = chain["wheels"][0];
  const auto& sprocketB = chain["wheels"][1];
  EXPECT_EQ(sprocketA["kind"], "sprocket");
  // Pitch diameter p / sin(180°/N): 6.35/sin 10° = 36.568 for 18 teeth and 6.35/sin 15° = 24.5345
  // for 12.
  EXPECT_NEAR(2 * num(sprocketA["R"]), 36.5682, 5e-5);
  EXPECT_NEAR(2 * num(sprocketB["R"]), 24.5345, 5e-5);
  EXPECT_NEAR(2 * num(sprocketA["ra"]), 40.1297, 5e-5);
  EXPECT_NEAR(2 * num(sprocketB["ra"]), 27.9549, 5e-5);
  EXPECT_EQ(sprocketA["stats"]["segmentsPerTooth"], 5);
  EXPECT_NEAR(num(chain["r"]), num(sprocketA["R"]), 1e-12);
  // Wheel A asks for a Ø 20 hub 8 wide on one side; wheel B has none.
  EXPECT_NEAR(num(chain["hubs"][0]["r"]), 10, 1e-12);
  EXPECT_NEAR(num(chain["hubs"][0]["width"]), 8, 1e-12);
  EXPECT_EQ(chain["hubs"][0]["side"], "one");
  // A wheel without a hub keeps a null entry, so the index still matches `wheels`.
  EXPECT_TRUE(chain["hubs"][1].is_null());
  // Wheel A's Ø 20 hub stays below this limit and keeps its size; the Ø 40 one in the test above
  // is cut down to the same figure.
  EXPECT_NEAR(2 * num(chain["hubLimits"][0]["rMax"]), 29.0126, 5e-5);
  EXPECT_NEAR(2 * num(chain["hubLimits"][1]["rMax"]), 16.6985, 5e-5);
  EXPECT_NEAR(num(chain["holes"][0]["centre"]), 2.5, 1e-9);
  EXPECT_TRUE(chain["holes"][0]["dropped"].empty());

  const auto& belt = report["objects"]["2"]["geometry"];
  ASSERT_EQ(belt["kind"], "belt");
  EXPECT_EQ(belt["belt"]["key"], "HTD5M");
  EXPECT_FALSE(belt["flat"].get<bool>());
  EXPECT_EQ(belt["count"], 62);
  EXPECT_NEAR(num(belt["d"]), 89.49, 5e-5);
  EXPECT_NEAR(num(belt["path"]["total"]), 62, 1e-9);
  const auto& pulleyA = belt["wheels"][0];
  EXPECT_EQ(pulleyA["kind"], "pulley");
  // The pitch radius follows from 20 teeth of 5 mm pitch: 20·5/(2π) = 15.9155 mm. The outer radius
  // is 0.5715 smaller, as the belt's pitch line runs outside the tooth tips.
  EXPECT_NEAR(num(pulleyA["R"]), 15.9155, 5e-5);
  EXPECT_NEAR(num(pulleyA["Ro"]), 15.344, 5e-5);
  EXPECT_NEAR(num(pulleyA["rf"]), 13.214, 5e-5);
  EXPECT_EQ(pulleyA["stats"]["segmentsPerTooth"], 7);

  // A flat belt is not snapped: the target 30 is raised to the radii plus 2 mm.
  const auto& flat = report["objects"]["3"]["geometry"];
  EXPECT_TRUE(flat["flat"].get<bool>());
  EXPECT_EQ(flat["count"], 0);
  // 15 + 25 + 2 = 42 mm; the 25 is the second wheel's radius, checked below.
  EXPECT_NEAR(num(flat["d"]), 42, 1e-9);
  EXPECT_EQ(flat["wheels"][1]["kind"], "flat");
  EXPECT_NEAR(num(flat["wheels"][1]["R"]), 25, 1e-12);

  // Each set hangs on its parent's secondary wheel and turns with it: 12 rpm on 18 teeth
  // drives 12 teeth at 18 rpm, which drives 32 belt teeth from 20 at 11.25 rpm.
  const auto& belted = report["objects"]["2"];
  EXPECT_NEAR(num(belted["placement"]["x"]), 72.7722, 5e-5);
  EXPECT_NEAR(num(belted["placement"]["y"]), 0, 1e-9);
  EXPECT_NEAR(num(belted["rpm"]), 18, 1e-9);
  // The belt set runs along -y from its first pulley, so the flat belt hangs one belt distance,
  // 89.49 mm, below it.
  EXPECT_NEAR(num(report["objects"]["3"]["placement"]["y"]), -89.49, 5e-5);
  EXPECT_NEAR(num(report["objects"]["3"]["rpm"]), 11.25, 1e-9);
}

TEST(CliInfo, BadFilesFailWithOneLineAndStatusOne) {
  const std::string dir = ::testing::TempDir();
  const std::string notJson = dir + "/not.json", noDriver = dir + "/nodriver.json",
                    deep = dir + "/deep.json";
  std::ofstream(notJson) << "{ this is not json";
  // Valid JSON, but `rootId` 7 names no object in the file.
  std::ofstream(noDriver) << R"({"objects": {"1": {"type": "gear"}}, "rootId": 7})";
  // Copying a value this deeply nested would recurse once per level.
  std::ofstream(deep) << R"({"objects": )" << std::string(200000, '[') << std::string(200000, ']')
                      << R"(, "rootId": 1})";
  for (const std::string& path : {notJson, noDriver, deep, dir + "/missing.cw"}) {
    const CliRun r = run("info " + path);
    // A crash would not pass for a refusal: a shell reports a killed program as 128 plus the
    // signal, and runShell gives -1 when the shell process itself is killed.
    EXPECT_EQ(r.status, 1) << path;
    EXPECT_TRUE(r.out.empty()) << path;
  }
  // Status 2 is for a wrong command line, as against 1 for a bad file.
  EXPECT_EQ(run("frobnicate").status, 2);
  const CliRun help = run("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("info FILE"), std::string::npos);
  EXPECT_NE(help.out.find("--rows ID"), std::string::npos);
}

}  // namespace
