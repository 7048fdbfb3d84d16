// The belt strip: closed along its length and open only at its two ends, its sides the area
// of band and teeth, for toothed and flat belts.
#include "core/solids/belt_strip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "core/geometry/belt_geometry.h"
#include "core/geometry/flatten.h"
#include "mesh_checks.h"

namespace cw {
namespace {

using testing::thinTriangleProblem;
using testing::triangleArea3;

struct StripCase {
  std::string name;
  BeltStripSource source;
  double sideArea;  // one side of one piece
};

StripCase toothed() {
  const BeltSpec& belt = beltForKey("HTD5M");
  StripCase c{"HTD5M", {}, 0};
  c.source.tooth = beltTooth(belt);
  c.source.a = belt.a;
  c.source.back = belt.back;
  c.source.pitch = belt.p;
  c.source.count = 7;
  c.source.thickness = 9;
  c.source.bendRadius = 12;
  // The tooth above its base line y = a, by the shoelace formula over its flattened flanks.
  const std::vector<Bezier> visible(c.source.tooth.begin() + 1, c.source.tooth.end() - 2);
  std::vector<Point> pts{visible.front().p0};
  for (const Point& q : flattenBeziers(visible, 0.01)) pts.push_back(q);
  double sum = 0;
  for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) sum += cross(pts[j], pts[i]);
  c.sideArea = belt.p * belt.back + std::abs(sum) / 2;
  return c;
}

StripCase flatBelt() {
  StripCase c{"flat", {}, 0};
  c.source.back = 1.2;
  c.source.pitch = 19.5;
  c.source.count = 8;
  c.source.thickness = 6;
  c.source.bendRadius = 20;
  c.sideArea = 19.5 * 1.2;
  return c;
}

TEST(BeltStrip, ClosedAlongItsLengthAndOpenAtItsEnds) {
  for (const StripCase& c : {toothed(), flatBelt()}) {
    SCOPED_TRACE(c.name);
    const SolidMesh mesh = beltStrip(c.source, 0.01);
    ASSERT_FALSE(mesh.triangles.empty());
    const double p = c.source.pitch;
    const double xEnd = (c.source.count - 0.5) * p;
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> directed;
    double side = 0;
    for (const TriangleIndices& t : mesh.triangles) {
      ASSERT_GT(triangleArea3(mesh, t), 1e-10);
      for (int e = 0; e < 3; ++e) ++directed[{t[e], t[(e + 1) % 3]}];
      bool onSide = true;
      for (const auto i : t) onSide = onSide && mesh.positions[i][2] == c.source.thickness / 2;
      if (onSide) side += triangleArea3(mesh, t);
    }
    for (const auto& [edge, count] : directed) {
      ASSERT_EQ(count, 1);
      if (directed.count({edge.second, edge.first})) continue;
      // An unmatched edge lies across one of the two ends.
      const double x0 = mesh.positions[edge.first][0], x1 = mesh.positions[edge.second][0];
      const bool atStart = std::abs(x0 + p / 2) < 1e-9 && std::abs(x1 + p / 2) < 1e-9;
      const bool atEnd = std::abs(x0 - xEnd) < 1e-9 && std::abs(x1 - xEnd) < 1e-9;
      EXPECT_TRUE(atStart || atEnd) << x0 << " " << x1;
    }
    EXPECT_NEAR(side, c.sideArea * c.source.count, 1e-6 * side);
    EXPECT_NEAR(mesh.y1 - mesh.y0,
                c.name == "flat" ? 1.2 : beltForKey("HTD5M").back + beltForKey("HTD5M").tooth.h,
                1e-9);
  }
}

// Every preset, one piece and many, bent round a tight wheel and a wide one, thin and wide:
// no triangle without area.
TEST(BeltStrip, EveryPresetKeepsItsTrianglesWhole) {
  for (const BeltSpec& belt : beltTable()) {
    for (const int count : {1, 200}) {
      for (const double bend : {2.0, 500.0}) {
        for (const double width : {0.1, 50.0}) {
          SCOPED_TRACE(::testing::Message() << belt.key << " " << count << " pieces, bent at "
                                            << bend << ", " << width << " wide");
          BeltStripSource s;
          s.tooth = beltTooth(belt);
          s.a = belt.a;
          s.back = belt.back;
          s.pitch = belt.p > 0 ? belt.p : 19.5;  // a flat belt's pieces are the view's choice
          s.count = count;
          s.thickness = width;
          s.bendRadius = bend;
          const SolidMesh mesh = beltStrip(s, 0.005);
          ASSERT_FALSE(mesh.triangles.empty());
          EXPECT_EQ(thinTriangleProblem(mesh), "");
        }
      }
    }
  }
}

TEST(BeltStrip, NothingToBuildGivesAnEmptyMesh) {
  for (auto change :
       {+[](BeltStripSource& s) { s.count = 0; }, +[](BeltStripSource& s) { s.pitch = 0; },
        +[](BeltStripSource& s) { s.thickness = -1; },
        +[](BeltStripSource& s) { s.back = std::nan(""); }}) {
    BeltStripSource s = flatBelt().source;
    change(s);
    EXPECT_TRUE(beltStrip(s, 0.01).triangles.empty());
  }
}

}  // namespace
}  // namespace cw
