// The core's number readers and writers give the same results under a locale whose decimal
// mark is a comma as under the "C" locale.
#include <gtest/gtest.h>

#include <clocale>
#include <fstream>
#include <sstream>
#include <string>

#include "core/app/info_report.h"
#include "core/app/warnings.h"
#include "core/common/numbers.h"
#include "core/editor/expression.h"
#include "core/editor/format.h"
#include "core/geometry/geometry_cache.h"
#include "core/model/document_json.h"
#include "core/model/json_text.h"
#include "core/model/normalize.h"
#include "core/model/view_state_json.h"
#include "core/sim/kinematics.h"
#include "core/sim/solve_geometry.h"

namespace cw {
namespace {

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Everything a file, a key, a message or a typed value passes through, written as one text.
std::string everyReaderAndWriter() {
  std::string out;
  auto line = [&out](const std::string& s) { out += s + "\n"; };
  for (const char* text : {"1.5", "-0.25e-3", "12345.678901234567", "2.5e300"}) {
    double value = 0;
    const std::size_t used = readNumberPrefix(text, value);
    line(std::to_string(used) + " " + shortestNumberText(value));
    line(parseNumber(text) ? shortestNumberText(*parseNumber(text)) : "none");
  }
  line(formatFixed(3.14159, 3) + " " + formatDecimals(0.996, 2) + " " +
       shortestNumberText(roundSignificant(1234.56789, 5)));
  UnitContext length;
  length.quantity = Quantity::Length;
  for (const char* typed : {"1.5mm + 0,25 in", "2.5 * 3", "1.2.3"}) {
    const ExpressionResult r = evaluateExpression(typed, length);
    line(r.ok ? shortestNumberText(r.value) : r.error);
  }
  line(formatNumber(2.71828, 3) + " " + formatQuantity(12.5, Quantity::Length, length) + " " +
       formatRatio(2.4));
  ViewState view;
  view.c = {12.345678, -0.5};
  view.k = 1.25;
  const Json viewJson = viewStateToJson(view);
  line(viewJson.dump());
  const std::optional<ViewState> back = readViewState(parseJsonText(viewJson.dump()));
  line(back ? shortestNumberText(back->c[0]) + " " + shortestNumberText(back->k) : "none");

  Json stored = parseJsonText(readFile(COGWRIGHT_SOURCE_DIR "/examples/reduction.cw"));
  // Large shifts on the first pair bring its contact ratio below 1, so a warning writes one.
  stored["objects"]["1"]["shift"] = 1.0;
  stored["objects"]["2"]["shift"] = 1.0;
  stored["objects"]["2"]["N"] = 15;
  const std::optional<Document> doc = normalizeDocument(stored);
  if (!doc) return out + "no document\n";
  line(documentToJson(*doc).dump());
  GeometryCache cache;
  const Solution geo = solveGeometry(*doc, cache);
  const Kinematics kin = solveKinematics(*doc, geo);
  line(infoReport(*doc, geo, kin).dump(1));
  for (const auto& [id, findings] : geo.findings)
    for (const Finding& f : findings) line(std::to_string(id) + " " + findingText(f, {}));
  UnitContext inches;
  inches.unitSystem = UnitSystem::Imperial;
  line(findingText({FindingKind::HubTrimmed, 29.0126, 1}, inches));

  return out;
}

TEST(Locale, NumbersReadAndWriteTheSameUnderACommaDecimalMark) {
  ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);
  const std::string inC = everyReaderAndWriter();
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
      << "the de_DE.UTF-8 locale is missing: run scripts/install-deps";
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  const std::string inGerman = everyReaderAndWriter();
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(inGerman, inC);
  // And the results are the numbers themselves, not merely consistent.
  EXPECT_NE(inC.find("3 1.5\n1.5\n"), std::string::npos) << inC;
  EXPECT_NE(inC.find("3.142 1.00 1234.6\n"), std::string::npos) << inC;
  EXPECT_NE(inC.find("\n7.85\n7.5\n"), std::string::npos) << inC;
  EXPECT_NE(inC.find("2 Contact ratio 0."), std::string::npos) << inC;
}

}  // namespace
}  // namespace cw
