// cogwright-cli: reports, exports and rewrites document files without a display.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "commands.h"
#include "core/geometry/geometry_cache.h"
#include "core/model/json_text.h"
#include "core/model/normalize.h"
#include "core/sim/kinematics.h"
#include "core/sim/report.h"
#include "core/sim/solve_geometry.h"

namespace {

const std::string kUsage =
    std::string("Usage: cogwright-cli COMMAND [ARGUMENTS]\n"
    "\n"
    "Commands:\n"
    "  info FILE     Read a Cogwright document (JSON), solve it and print one JSON report:\n"
    "                per object its derived geometry (r, rb, ra, rf, rStar, undercut, stats,\n"
    "                ...), placement (x, y, level) and rpm; per mesh (keyed by its child)\n"
    "                kind, a, alphaW, contactRatio and lag; and the warnings.\n"
    "                Lengths are in millimetres, angles in radians.\n") +
    cw::cli::kExportUsage + cw::cli::kFormatUsage +
    "\n"
    "Options:\n"
    "  -h, --help    Show this help and exit.\n"
    "\n"
    "Exit status: 0 on success, 1 when the file cannot be read or is not a document\n"
    "(or there is nothing to export, or the output cannot be written), 2 on a usage error.\n";

int fail(const std::string& message) {
  std::cerr << "cogwright-cli: " << message << "\n";
  return 1;
}

int info(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail(std::string("cannot read ") + path + ": " + std::strerror(errno));
  std::stringstream text;
  text << in.rdbuf();
  const cw::Json value = cw::parseJsonText(text.str());
  if (value.is_discarded())
    return fail(std::string(path) + " is not valid JSON (or nests too deeply)");
  const std::optional<cw::Document> doc = cw::normalizeDocument(value);
  if (!doc) return fail(std::string(path) + " is not a Cogwright document (no objects or driver)");
  cw::GeometryCache cache;
  const cw::Solution geo = cw::solveGeometry(*doc, cache);
  const cw::Kinematics kin = cw::solveKinematics(*doc, geo);
  std::cout << cw::solutionReport(*doc, geo, kin).dump(1) << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && (!std::strcmp(argv[1], "-h") || !std::strcmp(argv[1], "--help"))) {
    std::cout << kUsage;
    return 0;
  }
  if (argc == 3 && !std::strcmp(argv[1], "info")) return info(argv[2]);
  if (argc >= 2 && !std::strcmp(argv[1], "export")) return cw::cli::exportCommand(argc, argv);
  if (argc >= 2 && !std::strcmp(argv[1], "format")) return cw::cli::formatCommand(argc, argv);
  std::cerr << kUsage;
  return 2;
}
