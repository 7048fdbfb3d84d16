// cogwright-cli: reports, exports and rewrites document files without a display.
#include <cstring>
#include <iostream>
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

int info(const std::string& path) {
  std::string text, error;
  if (!cw::cli::readInput(path, text, error)) return fail(error);
  const cw::JsonText json = cw::readJsonText(text);
  if (!json.error.empty()) return fail(path + " " + json.error);
  std::string refusal;
  const std::optional<cw::Document> doc = cw::normalizeDocument(json.value, &refusal);
  if (!doc) return fail(path + " " + refusal);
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
