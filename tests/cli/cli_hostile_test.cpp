// Hostile inputs to the real cogwright-cli: each ends with its stated result, in bounded
// memory (the program runs under an address-space limit) and without blocking.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "cli_run.h"

namespace {

using nlohmann::json;

// Address space for one run. AddressSanitizer reserves terabytes of shadow up front, so a
// sanitizer build bounds the resident size instead.
constexpr long long kMemoryLimitBytes = 1024LL * 1024 * 1024;

using cw::cli_test::CliRun;
using cw::cli_test::readAll;

class Hostile : public ::testing::Test {
 public:
  void SetUp() override {
    char pattern[] = "/tmp/cw-hostile-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }

  std::string file(const std::string& name, const std::string& content) {
    const std::string path = dir_ + "/" + name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }

  // The timeout only stops a run that blocks, so that a hang fails instead of stalling.
  CliRun limited(const std::string& arguments) {
    const std::string err = dir_ + "/stderr";
#ifdef COGWRIGHT_SANITIZED
    const std::string limit =
        "ASAN_OPTIONS=hard_rss_limit_mb=" + std::to_string(kMemoryLimitBytes / (1024 * 1024)) + " ";
#else
    const std::string limit = "prlimit --as=" + std::to_string(kMemoryLimitBytes) + " ";
#endif
    const std::string command =
        limit + "timeout 300 " + cw::cli_test::cliProgram() + " " + arguments + " 2>'" + err + "'";
    CliRun r = cw::cli_test::runShell(command);
    r.err = readAll(err);
    return r;
  }
  CliRun info(const std::string& path) { return limited("info '" + path + "'"); }

  std::string dir_;
};

json gear(int n) { return {{"type", "gear"}, {"N", n}}; }

json child(json object, int parent, const char* connection) {
  object["parentId"] = parent;
  object["connection"] = connection;
  return object;
}

std::string document(const json& objects, json extra = json::object()) {
  extra["rootId"] = 1;
  extra["objects"] = objects;
  return extra.dump();
}

// Planetary sets in a chain, each with a second input, so every set adds a drive that every
// later set depends on.
std::string planetaryChain(int sets) {
  json objects = json::object();
  objects["1"] = gear(15);
  for (int id = 2; id <= sets + 1; ++id) {
    json set = {{"type", "planetary"},
                {"roles", {{"sun", "input"}, {"carrier", "output"}, {"ring", "input2"}}}};
    objects[std::to_string(id)] = child(set, id - 1, "axle");
  }
  return document(objects);
}

std::string star(int objects) {
  std::string text = R"({"rootId":1,"objects":{"1":{"type":"gear"})";
  for (int id = 2; id <= objects; ++id)
    text += ",\"" + std::to_string(id) + R"(":{"type":"gear","parentId":1,"connection":"axle"})";
  return text + "}}";
}

TEST_F(Hostile, RefusedWithAClearMessage) {
  struct Case {
    const char* what;
    std::function<std::string(Hostile&)> path;
    const char* message;  // after the path
  };
  const Case cases[] = {
      {"planetary sets beyond the object limit",
       [](Hostile& h) { return h.file("sets.cw", planetaryChain(2000)); },
       " holds 2001 objects, more than the 1000 a document may hold"},
      {"distinct 400-tooth gears beyond the object limit",
       [](Hostile& h) {
         json objects = json::object();
         for (int id = 1; id <= 1001; ++id) {
           json g = gear(400);
           g["shift"] = -0.5 + id * 0.001;
           g["module"] = 100;
           objects[std::to_string(id)] = id == 1 ? g : child(g, 1, "axle");
         }
         return h.file("gears.cw", document(objects, {{"settings", {{"curveTolerance", 0.0001}}}}));
       },
       " holds 1001 objects, more than the 1000 a document may hold"},
      {"100,000 unknown top-level keys",
       [](Hostile& h) {
         std::string text = R"({"rootId":1,"objects":{"1":{"type":"gear"}})";
         for (int i = 0; i < 100000; ++i) text += ",\"k" + std::to_string(i) + "\":0";
         return h.file("keys.cw", text + "}");
       },
       " has a record with more than 10000 members"},
      {"a 100,000-object star", [](Hostile& h) { return h.file("star.cw", star(100000)); },
       " has a record with more than 10000 members"},
      {"a NUL byte and garbage after a valid document",
       [](Hostile& h) {
         return h.file("nul.cw", document({{"1", gear(15)}}) + std::string(1, '\0') + "garbage");
       },
       " contains a NUL byte"},
      {"/dev/zero", [](Hostile&) { return std::string("/dev/zero"); }, " is not a regular file"},
      {"/dev/urandom", [](Hostile&) { return std::string("/dev/urandom"); },
       " is not a regular file"},
      {"a FIFO with no writer",
       [](Hostile& h) {
         const std::string path = h.dir_ + "/fifo";
         EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
         return path;
       },
       " is not a regular file"},
      {"a directory", [](Hostile& h) { return h.dir_; }, " is a directory"},
      {"a file above 64 MB",
       [](Hostile& h) {
         const std::string path = h.file("big.cw", "{}");
         EXPECT_EQ(truncate(path.c_str(), 64LL * 1024 * 1024 + 1), 0);
         return path;
       },
       " is larger than 64 MB (67108865 bytes)"},
  };
  for (const Case& c : cases) {
    const std::string path = c.path(*this);
    const CliRun r = info(path);
    EXPECT_EQ(r.status, 1) << c.what << "\n" << r.err;
    EXPECT_EQ(r.err, "cogwright-cli: " + path + c.message + "\n") << c.what;
    EXPECT_TRUE(r.out.empty()) << c.what;
  }
}

TEST_F(Hostile, SolvedWithHonestNumbers) {
  // A 1e6 rpm drive through 400:4 stages overflows the double range.
  json objects = json::object();
  objects["1"] = gear(400);
  int id = 1;
  for (int stage = 0; stage < 200; ++stage) {
    objects[std::to_string(id + 1)] = child(gear(4), id, "mesh");
    objects[std::to_string(id + 2)] = child(gear(400), id + 1, "axle");
    id += 2;
  }
  const json drives = json::array({{{"id", 1}, {"rpm", 1e6}}});
  CliRun r = info(file("rpm.cw", document(objects, {{"drives", drives}})));
  ASSERT_EQ(r.status, 0) << r.err;
  json report = json::parse(r.out);
  EXPECT_EQ(report["objects"]["1"]["rpm"], 1e6);
  EXPECT_TRUE(report["objects"][std::to_string(id)]["rpm"].is_null());

  // Rings with no more teeth than their pinions (40 in 20, 30 in 30) take one more tooth
  // than the pinion.
  for (const auto& [pinionN, ringN] : {std::pair{40, 20}, std::pair{30, 30}}) {
    const json ring = {{"type", "internal"}, {"N", ringN}};
    r = info(file("ring.cw", document({{"1", gear(pinionN)}, {"2", child(ring, 1, "mesh")}})));
    ASSERT_EQ(r.status, 0) << r.err;
    report = json::parse(r.out);
    EXPECT_EQ(report["objects"]["2"]["geometry"]["N"], pinionN + 1) << pinionN << " in " << ringN;
    // Centre distance (N_ring - N_pinion)·m/2 with the default module 2 and no shift.
    EXPECT_NEAR(report["meshes"]["2"]["a"].get<double>(), 1.0, 1e-9) << pinionN;
  }

  // Two 15-tooth gears at shift -1 have no contact path at all.
  json shifted = gear(15);
  shifted["shift"] = -1;
  r = info(file("empty.cw", document({{"1", shifted}, {"2", child(shifted, 1, "mesh")}})));
  ASSERT_EQ(r.status, 0) << r.err;
  report = json::parse(r.out);
  EXPECT_EQ(report["meshes"]["2"]["contactRatio"], 0.0);
  EXPECT_EQ(report["warnings"]["2"].back(), "Contact ratio 0.00 < 1 with #1");
  EXPECT_EQ(report["warningKinds"]["2"].back(), "contact-ratio");

  // Planetary sets up to the limit, each with a second input: solved in bounded memory.
  r = info(file("sets.cw", planetaryChain(999)));
  ASSERT_EQ(r.status, 0) << r.err;
  report = json::parse(r.out);
  EXPECT_EQ(report["objects"].size(), 1000u);
  EXPECT_EQ(report["objects"]["1000"]["placement"]["level"], 999);
}

// 1,000 distinct 400-tooth gears of module `module` on one axle.
json distinctGears(double module) {
  json objects = json::object();
  for (int id = 1; id <= 1000; ++id) {
    json g = gear(400);
    g["shift"] = -0.5 + id * 0.001;  // distinct, so no outline is shared
    g["module"] = module;
    objects[std::to_string(id)] = id == 1 ? g : child(g, 1, "axle");
  }
  return document(objects);
}

// A design too large for the memory at hand (solving it alone needs more than the 150 MB
// given) ends with a word to the user and status 1, never an abort, and leaves no file
// behind. (Under the sanitizers running out of memory is theirs to report, so this runs only
// in a plain build.)
TEST_F(Hostile, OutOfMemoryIsReportedNotAborted) {
#ifdef COGWRIGHT_SANITIZED
  GTEST_SKIP() << "the sanitizers stop the program themselves when memory runs out";
#else
  const std::string path = file("gears.cw", distinctGears(1));
  const std::string out = dir_ + "/gears.dxf";
  const std::string err = dir_ + "/stderr";
  CliRun r =
      cw::cli_test::runShell("prlimit --as=" + std::to_string(150LL * 1024 * 1024) +
                             " timeout 300 " + cw::cli_test::cliProgram() + " export -f dxf '" +
                             path + "' -o '" + out + "' 2>'" + err + "'");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(readAll(err), "cogwright-cli: not enough memory to export the document\n");
  EXPECT_NE(access(out.c_str(), F_OK), 0);
  EXPECT_NE(access((out + ".part").c_str(), F_OK), 0);
#endif
}

// An export past the size limit is refused before anything is written, with its estimated
// size and a precision that would make it smaller.
TEST_F(Hostile, ExportsPastTheSizeLimitAreRefusedUpFront) {
  const std::string big = file("big.cw", distinctGears(100));
  const std::string out = dir_ + "/big.dxf";
  CliRun r = limited("export '" + big + "' -f dxf -o '" + out + "'");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("This export would be about "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(" GB, more than the 1 GB an export may take."), std::string::npos);
  EXPECT_NE(r.err.find("A curve precision of 50 \u00B5m or coarser"), std::string::npos);
  EXPECT_NE(access(out.c_str(), F_OK), 0);
}

}  // namespace
