// Runs the real cogwright-cli on the sample document and on bad files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

struct CliRun {
  int status = -1;
  std::string out;
};

CliRun run(const std::string& args) {
  CliRun r;
  const std::string command = std::string(COGWRIGHT_CLI) + " " + args + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) r.out.append(buffer, n);
  const int status = pclose(pipe);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

std::string sample() { return std::string(COGWRIGHT_SOURCE_DIR) + "/examples/reduction.cw"; }

TEST(CliInfo, ReportsGeometryMeshesPlacementAndSpeeds) {
  const CliRun r = run("info " + sample());
  ASSERT_EQ(r.status, 0);
  const auto report = nlohmann::json::parse(r.out, nullptr, false);
  ASSERT_FALSE(report.is_discarded()) << r.out;

  const auto& pinion = report["objects"]["1"];
  EXPECT_EQ(pinion["geometry"]["kind"], "gear");
  EXPECT_NEAR(pinion["geometry"]["r"].get<double>(), 15, 1e-9);
  EXPECT_NEAR(pinion["rpm"].get<double>(), 6, 1e-9);

  // The shifted 15/30 pair.
  const auto& mesh = report["meshes"]["2"];
  EXPECT_EQ(mesh["kind"], "external");
  EXPECT_NEAR(mesh["a"].get<double>(), 45.932, 5e-4);
  EXPECT_NEAR(mesh["alphaW"].get<double>() * 180 / M_PI, 22.98, 5e-3);
  EXPECT_NEAR(mesh["tipReduction"].get<double>(), 0.034, 5e-4);
  EXPECT_GT(mesh["lag"].get<double>(), 0);
  EXPECT_NEAR(report["objects"]["2"]["placement"]["x"].get<double>(), 45.932, 5e-4);
  EXPECT_NEAR(report["objects"]["2"]["rpm"].get<double>(), -3, 1e-9);

  // The axle gear one layer up, and the ring it drives from inside.
  EXPECT_EQ(report["objects"]["3"]["placement"]["level"], 1);
  EXPECT_EQ(report["meshes"]["4"]["kind"], "ringChild");
  EXPECT_NEAR(report["meshes"]["4"]["a"].get<double>(), 24, 1e-9);
  EXPECT_NEAR(report["objects"]["4"]["rpm"].get<double>(), -3 * 12.0 / 36, 1e-9);

  EXPECT_EQ(report["meshes"]["5"]["kind"], "rackChild");
  EXPECT_TRUE(report["warnings"].is_object());
}

TEST(CliInfo, BadFilesFailWithOneLineAndStatusOne) {
  const std::string dir = ::testing::TempDir();
  const std::string notJson = dir + "/not.json", noDriver = dir + "/nodriver.json",
                    deep = dir + "/deep.json";
  std::ofstream(notJson) << "{ this is not json";
  std::ofstream(noDriver) << R"({"objects": {"1": {"type": "gear"}}, "rootId": 7})";
  // Copying a value this deeply nested would recurse once per level.
  std::ofstream(deep) << R"({"objects": )" << std::string(200000, '[') << std::string(200000, ']')
                      << R"(, "rootId": 1})";
  for (const std::string& path : {notJson, noDriver, deep, dir + "/missing.cw"}) {
    const CliRun r = run("info " + path);
    EXPECT_EQ(r.status, 1) << path;
    EXPECT_TRUE(r.out.empty()) << path;
  }
  EXPECT_EQ(run("frobnicate").status, 2);
  const CliRun help = run("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("info FILE"), std::string::npos);
}

}  // namespace
