// The SVG export of the default pair, its switches and units, hostile names, and a gear's
// outline read back from the file and measured.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "core/geometry/flatten.h"
#include "core/io/export_file.h"
#include "core/io/export_text.h"
#include "io_fixtures.h"

namespace cw {
namespace {

using testing::attributeValues;
using testing::countOf;
using testing::defaultPair;
using testing::elementAttributes;
using testing::SolvedTrain;

// Exports small gear documents and checks the result by reading the file text back. Each document
// is first solved as a train, and the train's source then yields either parts for the SVG writer
// or a complete export outcome with a file or a message. Some checks compare attributes and
// element counts as strings, so they depend on the writer's rounding and element order. The
// outline check goes further: it rebuilds the Bézier loops from the path data, flattens them and
// measures a tooth. The last test covers file names and the answers given when there is no file.
std::string pairSvg(const ExportOptions& options) {
  const SolvedTrain train(defaultPair());
  return svgText(exportParts(train.source(), ExportWhich::all()), options);
}

TEST(SvgText, DefaultPairHasItsSizePartsMarksLabelsAndGuides) {
  const std::string svg = pairSvg({});
  // Searching backwards from position 0 can match only at position 0, so this is a prefix test.
  EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                      "<!-- Generator: Cogwright 3 -->\n<svg ",
                      0),
            0u);
  const auto root = elementAttributes(svg, "svg");
  EXPECT_EQ(root.at("width"), "73.75678mm");
  EXPECT_EQ(root.at("height"), "43.92573mm");
  // The view box repeats the width and height numbers without their unit, so one user unit is one
  // millimetre.
  EXPECT_EQ(root.at("viewBox"), "0 0 73.75678 43.92573");
  EXPECT_EQ(root.at("xmlns"), "http://www.w3.org/2000/svg");
  EXPECT_EQ(root.at("version"), "1.1");
  EXPECT_EQ(elementAttributes(svg, "g", "parts").at("stroke-width"), "0.1");

  const auto ids = attributeValues(svg, "id");
  EXPECT_EQ(ids, (std::vector<std::string>{"parts", "Spur_Gear_1", "Spur_Gear_2", "center-marks",
                                           "labels", "guides"}));
  // Each part: the toothed loop and the round bore.
  for (const char* id : {"Spur_Gear_1", "Spur_Gear_2"}) {
    const std::string d = elementAttributes(svg, "path", id).at("d");
    EXPECT_EQ(countOf(d, "M"), 2) << id;
    EXPECT_EQ(countOf(d, "Z"), 2) << id;
    EXPECT_GT(countOf(d, "C"), 100) << id;  // flanks and fillets stay curves
  }
  const auto section = [&](const std::string& id) {
    // The section runs to the first closing tag, so it holds a whole group only while groups have
    // no nested groups. If the id is absent, substr throws and the test fails.
    const std::size_t at = svg.find("<g id=\"" + id + "\"");
    return svg.substr(at, svg.find("</g>", at) - at);
  };
  EXPECT_EQ(countOf(section("center-marks"), "<path "), 4);
  EXPECT_EQ(countOf(section("labels"), "<path "), 2);
  std::vector<std::string> radii = attributeValues(section("guides"), "r");
  // Sorting makes the check independent of the order of the circles. The order is that of strings,
  // which here agrees with the numbers because each has two digits before the point.
  std::sort(radii.begin(), radii.end());
  // Each radius appears once per gear. With N = 15 and module 2 the reference radius is 2·15/2 =
  // 15, the tip 15 + 2 = 17, the root 15 − 1.25·2 = 12.5 and the base circle 15·cos 20° =
  // 14.09539.
  EXPECT_EQ(radii, (std::vector<std::string>{"12.5", "12.5", "14.09539", "14.09539", "15", "15",
                                             "17", "17"}));
  EXPECT_EQ(elementAttributes(svg, "g", "guides").at("stroke-dasharray"), "1 1");
  EXPECT_EQ(elementAttributes(svg, "g", "labels").at("stroke-linecap"), "square");
  EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
}

TEST(SvgText, SwitchesOffLeaveThePartsAloneAndInchesScaleEverything) {
  const std::string bare = pairSvg({UnitSystem::Metric, false, false, false, {}});
  EXPECT_EQ(attributeValues(bare, "id"),
            (std::vector<std::string>{"parts", "Spur_Gear_1", "Spur_Gear_2"}));

  // Every expected length is the metric one divided by 25.4 and rounded to five decimals: 73.75678
  // gives 2.90381, and the 0.1 stroke gives 0.00394.
  const std::string inches = pairSvg({UnitSystem::Imperial, true, true, true, {}});
  const auto root = elementAttributes(inches, "svg");
  EXPECT_EQ(root.at("width"), "2.90381in");
  EXPECT_EQ(root.at("height"), "1.72936in");
  EXPECT_EQ(elementAttributes(inches, "g", "parts").at("stroke-width"), "0.00394");
  EXPECT_EQ(elementAttributes(inches, "g", "guides").at("stroke-dasharray"), "0.03937 0.03937");
  std::vector<std::string> radii = attributeValues(inches, "r");
  EXPECT_NE(std::find(radii.begin(), radii.end(), "0.59055"), radii.end());  // 15 mm
}

TEST(SvgText, AnyNameGivesASafeIdAndEqualNamesEqualIds) {
  Document doc = defaultPair();
  doc.objects.at(1).name = "Gear \"A\" <&> \x01\x1f é";
  doc.objects.at(2).name = doc.objects.at(1).name;
  const SolvedTrain train(doc);
  const std::string svg = svgText(exportParts(train.source(), ExportWhich::all()), {});
  const auto ids = attributeValues(svg, "id");
  ASSERT_GE(ids.size(), 3u);
  // The first id belongs to the group around the parts. In the name, the space and quote before A
  // become one underscore, and the whole run after A, including the control characters and the é,
  // becomes another.
  EXPECT_EQ(ids[1], "Gear_A_");
  EXPECT_EQ(ids[2], "Gear_A_");
  // Nothing typed reaches the markup: every "<" opens one of the writer's own elements.
  EXPECT_EQ(countOf(svg, "<"), countOf(svg, "<path") + countOf(svg, "<g ") + countOf(svg, "</g>") +
                                   countOf(svg, "<circle") + 4);
  EXPECT_EQ(safeName("Spur Gear 1"), "Spur_Gear_1");
  // Hyphens and underscores already in the name stay as they are, even doubled; the two spaces
  // collapse into one underscore.
  EXPECT_EQ(safeName("a--b__c  d"), "a--b__c_d");
}

// Subpaths of an SVG path as Bézier chains in file coordinates.
std::vector<std::vector<Bezier>> readPath(const std::string& d) {
  std::vector<std::vector<Bezier>> loops;
  std::istringstream in(d);
  // The classic locale reads a point as the decimal separator whatever the global locale is.
  in.imbue(std::locale::classic());
  char command = 0;
  Point current, start;
  const auto point = [&] {
    Point p;
    in >> p.x >> p.y;
    return p;
  };
  while (in >> command) {
    // Opens a new loop. A path has to begin with this command, because the line and curve branches
    // append to the last loop.
    if (command == 'M') {
      start = current = point();
      loops.emplace_back();
    } else if (command == 'L') {
      const Point p = point();
      // Straight lines are stored as Béziers too, so a loop can be flattened in one way
      // throughout.
      loops.back().push_back(straightSegment(current, p));
      current = p;
    } else if (command == 'C') {
      // Declarators in one declaration are evaluated from left to right, which keeps the three
      // reads in file order. As arguments of one function call they would have no fixed order.
      const Point c1 = point(), c2 = point(), p = point();
      loops.back().push_back({current, c1, c2, p});
      current = p;
    } else if (command == 'Z') {
      // No closing segment is added; whoever walks the loop must join its last point to its first.
      current = start;
    }
  }
  return loops;
}

TEST(SvgText, AShiftedGearsOutlineHasItsToothThicknessOnTheReferenceCircle) {
  Document doc = createDocument();
  GearRecord& g = doc.objects.at(1).gear();
  g.N = 17;
  g.module = 3;
  g.shift = 0.4;
  g.backlash = 0.1;
  doc.settings.curveTolerance = 0.0001;
  doc.selectedId = 1;
  const SolvedTrain train(doc);
  ExportOptions options;
  // The guides stay on, since the centre and the reference radius are read from their circles.
  options.marks = options.labels = false;
  options.tolerance = 0.0001;
  const ExportOutcome out =
      exportDocument(train.source(), ExportFormat::Svg, ExportScope::Selected, options);
  ASSERT_TRUE(out.file);
  const std::string svg = out.file->bytes();

  // The centre and the reference circle from the guides: r = m·N/2.
  const double r = 3 * 17 / 2.0;
  const auto cxs = attributeValues(svg, "cx"), cys = attributeValues(svg, "cy"),
             rs = attributeValues(svg, "r");
  ASSERT_EQ(rs.size(), 4u);
  ASSERT_NE(std::find(rs.begin(), rs.end(), "25.5"), rs.end());
  const Point centre{std::stod(cxs[0]), std::stod(cys[0])};

  const auto loops = readPath(elementAttributes(svg, "path", "Spur_Gear_1").at("d"));
  ASSERT_EQ(loops.size(), 2u);
  // Where the flattened outline crosses the reference circle, as angles about the centre
  // (the file's y runs down, which only mirrors the angles).
  std::vector<double> crossings;
  // The first loop is the toothed outline, the second the bore. The flattening step is far below
  // the 0.001 mm allowed at the end.
  const std::vector<Point> poly = flattenBeziers(loops[0], 0.00005);
  for (std::size_t i = 0; i < poly.size(); ++i) {
    // The modulo supplies the edge from the last point back to the first.
    const Point a = poly[i] - centre, b = poly[(i + 1) % poly.size()] - centre;
    const double ra = norm(a), rb = norm(b);
    // Skips edges with both ends on the same side of the circle; equal radii are skipped as well
    // because the next line divides by their difference.
    if ((ra - r) * (rb - r) > 0 || ra == rb) continue;
    // Interpolates on the distance from the centre: ends at 25.4 and 25.6 put the crossing of 25.5
    // halfway, t = 0.5.
    const double t = (r - ra) / (rb - ra);
    const Point p = a + (b - a) * t;
    crossings.push_back(std::atan2(p.y, p.x));
  }
  // Each of the 17 teeth crosses the circle once on each flank, so 34 crossings are due.
  ASSERT_EQ(crossings.size(), 2u * 17);
  // Tooth 0 straddles +x: the crossings nearest to angle 0 on either side.
  double above = 10, below = -10;
  for (const double c : crossings) {
    if (c > 0) above = std::min(above, c);
    if (c < 0) below = std::max(below, c);
  }
  const double alpha = 20 * kPi / 180;
  // Thickness on the reference circle is m·(π/2 + 2·x·tan α) less the backlash: 3·(1.5708 +
  // 0.8·0.36397) − 0.1 = 5.486 mm.
  const double expected = 3 * (kPi / 2 + 2 * 0.4 * std::tan(alpha)) - 0.1;
  // Radius times angle gives the arc length, the measure the formula uses, not the chord. Here the
  // angle is about 5.486/25.5 = 0.215 rad.
  EXPECT_NEAR(r * (above - below), expected, 0.001);
}

TEST(ExportFile, NamesMessagesAndMediaTypes) {
  SolvedTrain train(defaultPair());
  train.doc.selectedId.reset();
  const ExportOptions options;
  const ExportOutcome none =
      exportDocument(train.source(), ExportFormat::Svg, ExportScope::Selected, options);
  EXPECT_FALSE(none.file);
  EXPECT_EQ(none.message, (UserMessage{"Export", "Select an object first."}));

  // Exporting everything needs no selection, which is still empty here.
  const ExportOutcome all =
      exportDocument(train.source(), ExportFormat::Dxf, ExportScope::All, options);
  ASSERT_TRUE(all.file);
  EXPECT_EQ(all.file->name(), "cw_gearset.dxf");

  train.doc.selectedId = 2;
  const ExportOutcome one =
      exportDocument(train.source(), ExportFormat::Svg, ExportScope::Selected, options);
  ASSERT_TRUE(one.file);
  EXPECT_EQ(one.file->name(), "cw_gear N15 M2 PA20.svg");
  // Marks and labels are paths too but carry no id, so this pattern counts parts alone.
  EXPECT_EQ(countOf(one.file->bytes(), "<path id="), 1);

  train.doc.settings.unitSystem = UnitSystem::Imperial;
  // The imperial name gives the diametral pitch instead of the module: 25.4/2 = 12.7.
  EXPECT_EQ(exportName(train.source(), ExportScope::Selected, "svg"), "cw_gear N15 P12.7 PA20.svg");
  EXPECT_EQ(exportName(train.source(), ExportScope::All, "svg"), "cw_gearset.svg");

  // A planetary set exports its ring, sun and three planets under its own name.
  Document planetary = createDocument();
  planetary.objects.at(1).params = PlanetaryRecord{};
  planetary.selectedId = 1;
  const SolvedTrain set(planetary);
  const ExportOutcome members =
      exportDocument(set.source(), ExportFormat::Svg, ExportScope::Selected, options);
  ASSERT_TRUE(members.file);
  EXPECT_EQ(countOf(members.file->bytes(), "<path id="), 5);
  // The teeth are listed as sun, planet, ring, with 12 + 2·9 = 30. This separate document is still
  // metric, hence M2.
  EXPECT_EQ(exportName(set.source(), ExportScope::Selected, "dxf"),
            "cw_planetarygearset N12-9-30 M2 PA20.dxf");

  // A selected object the walk never reached has no parts: nothing to export.
  Document cutOff = createDocument();
  // The parent id 99 names no object in this document, so the gear exists and can be selected but
  // has no place in the train. The answer therefore differs from the one for an empty selection.
  TrainObject orphan = createObject(ObjectType::Gear, 7);
  orphan.parentId = 99;
  cutOff.objects[7] = orphan;
  cutOff.selectedId = 7;
  const SolvedTrain unplaced(cutOff);
  const ExportOutcome empty =
      exportDocument(unplaced.source(), ExportFormat::Svg, ExportScope::Selected, options);
  EXPECT_EQ(empty.message, (UserMessage{"Export", "Nothing to export."}));
}

}  // namespace
}  // namespace cw
