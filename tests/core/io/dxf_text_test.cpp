// The DXF export: sections, layers and extents of the default pair, units, the flattening
// tolerance and long names.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/geometry/flatten.h"
#include "core/io/export_text.h"
#include "io_fixtures.h"

namespace cw {
namespace {

using testing::defaultPair;
using testing::dxfPairs;
using testing::SolvedTrain;
using Pairs = std::vector<std::pair<int, std::string>>;

// Scans from the code 9 pair that names the variable up to the next code 9 pair, so a code the
// variable lacks is never taken from its neighbour. For $EXTMIN, code 10 gives x and code 20 gives
// y. The result is the raw text, or an empty string when nothing matches.
std::string headerValue(const Pairs& pairs, const std::string& variable, int code) {
  for (std::size_t i = 0; i < pairs.size(); ++i)
    if (pairs[i] == std::make_pair(9, variable))
      for (std::size_t j = i + 1; j < pairs.size() && pairs[j].first != 9; ++j)
        if (pairs[j].first == code) return pairs[j].second;
  return "";
}

struct LayerRow {
  std::string name;
  std::string colour;
  bool operator==(const LayerRow&) const = default;
};

// Finds each code 0 LAYER pair and reads by position, not by code: the name one pair later and the
// colour three pairs later. An extra pair written between them would shift both. The loop bound
// keeps i + 3 inside the list.
std::vector<LayerRow> layerRows(const Pairs& pairs) {
  std::vector<LayerRow> rows;
  for (std::size_t i = 0; i + 4 < pairs.size(); ++i)
    if (pairs[i] == std::make_pair(0, std::string("LAYER")))
      rows.push_back({pairs[i + 1].second, pairs[i + 3].second});
  return rows;
}

// Code 2 with LAYER names the table itself, while code 0 marks one of its rows; the pair after the
// table's name holds the count.
std::string layerCount(const Pairs& pairs) {
  for (std::size_t i = 0; i + 2 < pairs.size(); ++i)
    if (pairs[i] == std::make_pair(2, std::string("LAYER"))) return pairs[i + 1].second;
  return "";
}

TEST(DxfText, DefaultPairHasNineLayersItsExtentsAndR12Sections) {
  const SolvedTrain train(defaultPair());
  const std::string dxf = dxfText(exportParts(train.source(), ExportWhich::all()), {});
  const Pairs pairs = dxfPairs(dxf);
  EXPECT_EQ(headerValue(pairs, "$ACADVER", 1), "AC1009");
  // The extents are compared as text, so rounding and decimals are pinned along with the values.
  // The second wheel's centre is at x = 30, so its outline reaches 17.004224 mm beyond it.
  EXPECT_EQ(headerValue(pairs, "$EXTMIN", 10), "-16.752553");
  EXPECT_EQ(headerValue(pairs, "$EXTMIN", 20), "-16.962866");
  EXPECT_EQ(headerValue(pairs, "$EXTMAX", 10), "47.004224");
  EXPECT_EQ(headerValue(pairs, "$EXTMAX", 20), "16.962866");
  EXPECT_EQ(headerValue(pairs, "$INSUNITS", 70), "4");
  EXPECT_EQ(headerValue(pairs, "$MEASUREMENT", 70), "1");
  EXPECT_EQ(layerCount(pairs), "9");
  EXPECT_EQ(layerRows(pairs), (std::vector<LayerRow>{{"0", "7"},
                                                     {"Spur_Gear_1", "7"},
                                                     {"Spur_Gear_1_marks", "1"},
                                                     {"Spur_Gear_1_guides", "5"},
                                                     {"Spur_Gear_1_texts", "7"},
                                                     {"Spur_Gear_2", "7"},
                                                     {"Spur_Gear_2_marks", "1"},
                                                     {"Spur_Gear_2_guides", "5"},
                                                     {"Spur_Gear_2_texts", "7"}}));
  // Sections in order, and the file ends with EOF and a line feed.
  std::vector<std::string> sections;
  // A section's name is the value of the pair straight after SECTION. ENDSEC does not match
  // because the whole value is compared.
  for (std::size_t i = 0; i + 1 < pairs.size(); ++i)
    if (pairs[i].second == "SECTION") sections.push_back(pairs[i + 1].second);
  EXPECT_EQ(sections, (std::vector<std::string>{"HEADER", "TABLES", "BLOCKS", "ENTITIES"}));
  // The 13 characters are 7 for ENDSEC, 2 for the 0 and 4 for EOF, line feeds included.
  EXPECT_EQ(dxf.substr(dxf.size() - 13), "ENDSEC\n0\nEOF\n");

  // Entities per layer: two closed loops, two mark lines, four guide circles per gear.
  std::map<std::string, std::multiset<std::string>> kinds;
  // An entity counts only if its layer (code 8) directly follows its type. VERTEX pairs are left
  // out, so a polyline counts once however many points it has.
  for (std::size_t i = 0; i + 1 < pairs.size(); ++i)
    if (pairs[i].first == 0 && pairs[i + 1].first == 8 &&
        (pairs[i].second == "POLYLINE" || pairs[i].second == "LINE" || pairs[i].second == "CIRCLE"))
      kinds[pairs[i + 1].second].insert(pairs[i].second);
  for (const std::string gear : {"Spur_Gear_1", "Spur_Gear_2"}) {
    // Indexing a layer that was never written creates an empty set, so a missing layer shows up as
    // a count of 0.
    EXPECT_EQ(kinds[gear].count("POLYLINE"), 2u);
    EXPECT_EQ(kinds[gear + "_marks"].count("LINE"), 2u);
    EXPECT_EQ(kinds[gear + "_guides"].count("CIRCLE"), 4u);
    EXPECT_GT(kinds[gear + "_texts"].count("POLYLINE"), 20u);
  }
}

TEST(DxfText, SwitchesOffLeaveThePartLayersAndInchesChangeUnits) {
  const SolvedTrain train(defaultPair());
  const auto parts = exportParts(train.source(), ExportWhich::all());
  const Pairs bare = dxfPairs(dxfText(parts, {UnitSystem::Metric, false, false, false, {}}));
  EXPECT_EQ(layerRows(bare),
            (std::vector<LayerRow>{{"0", "7"}, {"Spur_Gear_1", "7"}, {"Spur_Gear_2", "7"}}));
  for (const auto& [code, value] : bare) {
    // Whole values are compared, so the POLYLINE entities of the outlines still pass.
    EXPECT_NE(value, "LINE");
    EXPECT_NE(value, "CIRCLE");
  }

  const Pairs inches = dxfPairs(dxfText(parts, {UnitSystem::Imperial, true, true, true, {}}));
  EXPECT_EQ(headerValue(inches, "$INSUNITS", 70), "1");
  EXPECT_EQ(headerValue(inches, "$MEASUREMENT", 70), "0");
  // 47.004224 / 25.4 is exactly 1.85056, written without trailing zeros.
  EXPECT_EQ(headerValue(inches, "$EXTMAX", 10), "1.85056");  // 47.004224 mm
  double largest = 0;
  for (const auto& [code, value] : inches)
    if (code == 10 || code == 20 || code == 40) {
      const std::size_t dot = value.find('.');
      if (dot != std::string::npos) {
        // Counts the digits after the point: 1.85056 has 7 characters with the point at index 1,
        // which gives 5.
        EXPECT_LE(value.size() - dot - 1, 6u) << value;
      }
      largest = std::max(largest, std::fabs(std::stod(value)));
    }
  // The limit is about 1.854 in, just above the right-hand extent, so an outer coordinate left in
  // millimetres, such as 47.004, would exceed it.
  EXPECT_LT(largest, 47.1 / 25.4);
}

TEST(DxfText, FlattensWithinTheToleranceRule) {
  // Each case pairs the requested tolerance with the one used: 0.0001 is raised to the floor of
  // 0.0005, 0.0005 itself stays, and no request gives 0.002.
  const std::pair<std::optional<double>, double> cases[] = {
      {0.0001, 0.0005}, {0.01, 0.01}, {std::nullopt, 0.002}, {0.0005, 0.0005}};
  for (const auto& [tolerance, expected] : cases) {
    ExportOptions o;
    o.tolerance = tolerance;
    EXPECT_DOUBLE_EQ(dxfFlatteningTolerance(o), expected);
  }
  // The vertices written are the flattened loop at that tolerance.
  const SolvedTrain train(testing::defaultPair());
  const auto parts = exportParts(train.source(), ExportWhich::only({1}));
  for (const double tol : {0.0001, 0.01}) {
    ExportOptions o;
    o.tolerance = tol;
    const Pairs pairs = dxfPairs(dxfText(parts, o));
    std::size_t vertices = 0;
    // Matching the layer name in full keeps out the vertices of the label strokes, which lie on
    // Spur_Gear_1_texts.
    for (std::size_t i = 0; i + 1 < pairs.size(); ++i)
      if (pairs[i].second == "VERTEX" && pairs[i + 1].second == "Spur_Gear_1") ++vertices;
    std::size_t expected = 0;
    // Applies the same floor as the writer, so the 0.0001 case expects the points of a 0.0005
    // flattening. The sum runs over all loops of the part, since they share one layer.
    for (const auto& loop : *parts[0].world)
      expected += flattenBeziers(loop, std::max(0.0005, tol)).size();
    EXPECT_EQ(vertices, expected) << tol;
  }
}

TEST(DxfText, LongNamesKeepFourLayersOfAtMost31Characters) {
  Document doc = createDocument();
  doc.objects.at(1).name = std::string(40, 'G');
  const SolvedTrain train(doc);
  const Pairs pairs = dxfPairs(dxfText(exportParts(train.source(), ExportWhich::all()), {}));
  // The suffix is kept whole and the name is cut to make room: 25 + 6 for _marks and _texts, 24 +
  // 7 for _guides, each 31 in total.
  const std::string g25(25, 'G'), g31(31, 'G');
  EXPECT_EQ(layerRows(pairs), (std::vector<LayerRow>{{"0", "7"},
                                                     {g31, "7"},
                                                     {g25 + "_marks", "1"},
                                                     {std::string(24, 'G') + "_guides", "5"},
                                                     {g25 + "_texts", "7"}}));
  // A run of unsuitable characters becomes one underscore, as with the three between gear and x.
  // The suffix is joined afterwards, so the underscore from the trailing quote and line feed
  // stands beside its own.
  EXPECT_EQ(dxfLayerName("Tiny<gear> \"x\"\n", "_marks"), "Tiny_gear_x__marks");
  EXPECT_EQ(dxfLayerName("0", ""), "0");
}

}  // namespace
}  // namespace cw
