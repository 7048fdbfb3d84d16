// cogwright-cli: solves a document file without a display and prints what was derived.
#include <cstring>
#include <iostream>
#include <string>

#include "core/geometry/geometry_cache.h"
#include "document_file.h"
#include "core/sim/kinematics.h"
#include "core/sim/report.h"
#include "core/sim/solve_geometry.h"

namespace {

const char* const kUsage =
    "Usage: cogwright-cli COMMAND [ARGUMENTS]\n"
    "\n"
    "Commands:\n"
    "  info FILE     Read a Cogwright document (JSON), solve it and print one JSON report:\n"
    "                per object its derived geometry (r, rb, ra, rf, rStar, undercut, stats,\n"
    "                ...), placement (x, y, level) and rpm; per mesh (keyed by its child)\n"
    "                kind, a, alphaW, contactRatio and lag; and the warnings.\n"
    "                Lengths are in millimetres, angles in radians.\n"
    "\n"
    "Options:\n"
    "  -h, --help    Show this help and exit.\n"
    "\n"
    "Exit status: 0 on success, 1 when the file cannot be read or is not a document,\n"
    "2 on a usage error.\n";

int fail(const std::string& message) {
  std::cerr << "cogwright-cli: " << message << "\n";
  return 1;
}

int info(const char* path) {
  const cw::cli::DocumentFile file = cw::cli::readDocumentFile(path);
  if (!file.doc) return fail(file.error);
  const cw::Document* doc = &*file.doc;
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
  std::cerr << kUsage;
  return 2;
}
