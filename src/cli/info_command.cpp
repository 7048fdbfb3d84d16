// cogwright-cli info: the JSON report of a document file, or one object's info rows as text.
#include <charconv>
#include <cstring>
#include <iostream>
#include <optional>

#include "commands.h"
#include "core/app/info_report.h"
#include "core/app/info_rows.h"
#include "core/app/warnings.h"
#include "core/geometry/geometry_cache.h"
#include "core/model/json_text.h"
#include "core/model/normalize.h"
#include "core/sim/forces.h"
#include "core/sim/kinematics.h"
#include "core/sim/solve_geometry.h"

namespace cw::cli {
namespace {

// Reads and normalises a document, solves its geometry and then its motion, and prints either the
// JSON report or the rows of one object. The arguments are checked in full before the file is
// read, so a usage error (status 2) comes ahead of a file error (status 1). A units override goes
// into the document's settings before the solve, so the later steps all see the same system. Both
// kinds of error go to standard error.
int infoUsage(const std::string& problem) {
  std::cerr << "cogwright-cli: " << problem
            << "\nUsage: cogwright-cli info FILE [--rows ID [--units metric|imperial]]\n";
  return 2;
}

// Returns the status so that callers can report and leave in one statement.
int fail(const std::string& message) {
  std::cerr << "cogwright-cli: " << message << "\n";
  return 1;
}

// The whole text must be a number: "7" gives 7, while "7a" stops short of the end and gives
// nullopt.
std::optional<int> objectId(const char* text) {
  int value = 0;
  const char* end = text + std::strlen(text);
  const auto r = std::from_chars(text, end, value);
  if (r.ec != std::errc() || r.ptr != end) return std::nullopt;
  return value;
}

// A heading alone on its line; a row as label, tab, value, and a tab and "warn" when the
// value is flagged; then the object's warnings, one per line after a warning sign.
void printRows(const InfoList& rows, const std::vector<std::string>& warnings) {
  for (const InfoRow& row : rows.rows) {
    if (row.heading) {
      std::cout << row.term << "\n";
      continue;
    }
    std::cout << row.term << "\t" << row.value;
    if (!row.valueClass.empty()) std::cout << "\t" << row.valueClass;
    std::cout << "\n";
  }
  for (const std::string& warning : warnings) std::cout << "\u26A0 " << warning << "\n";
}

}  // namespace

int infoCommand(int argc, char** argv) {
  std::optional<std::string> file;
  std::optional<int> rowsOf;
  std::optional<UnitSystem> units;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--rows") {
      if (!hasValue) return infoUsage("--rows needs an object id");
      rowsOf = objectId(argv[++i]);
      // The index has already moved on, so argv[i] is the refused value, not --rows.
      if (!rowsOf) return infoUsage(std::string("not an object id: ") + argv[i]);
    } else if (arg == "--units") {
      if (!hasValue) return infoUsage("--units needs metric or imperial");
      const std::string u = argv[++i];
      if (u == "metric")
        units = UnitSystem::Metric;
      else if (u == "imperial")
        units = UnitSystem::Imperial;
      else
        return infoUsage("unknown unit system " + u + " (metric or imperial)");
    } else if (!file && (arg == "-" || arg.rfind("-", 0) != 0)) {
      // The rfind from position 0 is a prefix test: names starting with a dash are refused, except
      // "-" alone.
      file = arg;
    } else {
      return infoUsage("unexpected argument " + arg);
    }
  }
  if (!file) return infoUsage("info needs a document file");
  // Checked after the loop so that --units may come before --rows.
  if (units && !rowsOf) return infoUsage("--units goes with --rows");

  std::string text, error;
  if (!readInput(*file, text, error)) return fail(error);
  const JsonText json = readJsonText(text);
  // Text that is not JSON stops here; JSON that is no document is refused by normalizeDocument
  // below. Both reasons are worded by refusedText.
  if (!json.error.empty()) return fail(refusedText(*file, json.error));
  std::string refusal;
  std::optional<Document> doc = normalizeDocument(json.value, &refusal);
  if (!doc) return fail(refusedText(*file, refusal));
  if (units) doc->settings.unitSystem = *units;
  GeometryCache cache;
  const Solution geo = solveGeometry(*doc, cache);
  const Kinematics kin = solveKinematics(*doc, geo);
  if (!rowsOf) {
    std::cout << infoReport(*doc, geo, kin).dump(1) << "\n";
    return 0;
  }
  const InfoList rows = infoRows(*doc, geo, kin, computeForces(*doc, geo, kin), *rowsOf);
  // No rows means no such object. The test comes before any printing, so standard output stays
  // empty.
  if (rows.rows.empty()) return fail("Select an object first.");
  printRows(rows, warningTexts(*doc, geo, *rowsOf));
  return 0;
}

}  // namespace cw::cli
