// The triangulator against GLU's tesselator: the same covered area for gear caps, rings,
// screw-hole plates and degenerate outlines, each also rotated and mirrored; and the cut
// itself: counter-clockwise triangles that use each boundary edge exactly once.
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/geometry/flatten.h"
#include "core/geometry/gear_geometry.h"
#include "core/solids/triangulate.h"

namespace cw {
namespace {

using Ring = std::vector<Point>;

// The rings may wind either way, since the corpus mixes both. `clean` sets how strict the tests
// are: a clean shape needs more than 1e-9 of area in each triangle and also goes through the edge
// count, while any other shape is held to its area and to no clockwise triangle beyond rounding.
struct Shape {
  std::string name;
  std::vector<Ring> rings;  // outer first, then holes
  bool clean = true;        // no repeated or collinear points, no touching rings
};

// Gives n points and doesn't repeat the first at the end, so the edge from the last point back to
// the first is implied. `clockwise` negates the angle step; the starting point (cx + r, cy) stays
// the same.
Ring circle(double r, int n, double cx = 0, double cy = 0, bool clockwise = false) {
  Ring out;
  for (int k = 0; k < n; ++k) {
    const double a = (clockwise ? -1 : 1) * 2 * kPi * k / n;
    out.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return out;
}

Ring gearRing(int teeth, double module, double tol) {
  GearParams p;
  p.N = teeth;
  p.m = module;
  p.alpha = 20 * kPi / 180;
  const GearGeometry g = gearGeometry(p);
  return flattenBeziers(g.loop(0), tol);
}

// Both area and edge tests run over this list. A new shape with repeated or collinear points or
// touching rings must pass false for `clean`, or the strict checks will be applied to it.
std::vector<Shape> corpus() {
  std::vector<Shape> shapes;
  shapes.push_back({"triangle", {{{0, 0}, {4, 0}, {0, 3}}}});
  // The outer ring runs clockwise here, yet the triangles must still come out counter-clockwise.
  shapes.push_back({"square clockwise", {{{0, 0}, {0, 2}, {2, 2}, {2, 0}}}});
  shapes.push_back({"comb",
                    {{{0, 0},
                      {10, 0},
                      {10, 5},
                      {9, 5},
                      {9, 1},
                      {7, 1},
                      {7, 5},
                      {6, 5},
                      {6, 1},
                      {4, 1},
                      {4, 5},
                      {3, 5},
                      {3, 1},
                      {1, 1},
                      {1, 5},
                      {0, 5}}}});
  {
    // A rack-like bar: tips and roots of many teeth on the same two lines.
    Ring bar{{0, -3}};
    // The test comes before the decrement, so the body sees k from 29 down to 0 and the toothed
    // side runs right to left, from (90, 0) to (0.8, 2). With the bottom edge from (0, -3) to (90,
    // -3), the ring turns counter-clockwise.
    for (int k = 30; k-- > 0;) {
      const double x = 3.0 * k;
      bar.insert(bar.end(), {{x + 3, 0}, {x + 2.2, 2}, {x + 0.8, 2}});
    }
    bar.insert(bar.begin() + 1, Point{90, -3});
    shapes.push_back({"rack bar", {bar}});
  }
  shapes.push_back({"ring", {circle(20, 120), circle(15, 90)}});
  // The hole winds against its outer ring here, while in the ring above both turn the same way;
  // the result may depend on neither.
  shapes.push_back({"small ring", {circle(2, 16), circle(1.5, 12, 0, 0, true)}});
  shapes.push_back({"gear cap with bore", {gearRing(15, 2, 0.005), circle(2.5, 48)}});
  {
    Shape s{"gear cap with screw holes", {gearRing(30, 2, 0.005), circle(4, 64)}};
    for (int k = 0; k < 6; ++k)
      s.rings.push_back(circle(1.6, 24, 15 * std::cos(k * kPi / 3), 15 * std::sin(k * kPi / 3)));
    shapes.push_back(s);
  }
  shapes.push_back({"gear cap without bore", {gearRing(9, 3, 0.01)}});
  shapes.push_back({"internal gear cap", {circle(40, 240), gearRing(40, 1.5, 0.01)}});
  shapes.push_back({"collinear points",
                    {{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {1.5, 2}, {0, 2}, {0, 1}}},
                    false});
  shapes.push_back({"repeated points", {{{0, 0}, {0, 0}, {5, 0}, {5, 5}, {5, 5}, {0, 5}}}, false});
  // The hole's corner (0, 3) lies in the middle of the outer edge on x = 0.
  shapes.push_back({"hole touching the rim",
                    {{{0, 0}, {6, 0}, {6, 6}, {0, 6}}, {{0, 3}, {2, 4}, {2, 2}}},
                    false});
  // All points lie on one line, so the expected area is zero and no triangles at all is a valid
  // answer.
  shapes.push_back({"flat polygon", {{{0, 0}, {1, 0}, {2, 0}}}, false});
  return shapes;
}

// Mirrors in the y axis first, then rotates about the origin. Mirroring reverses the turn of each
// ring, which the triangulator has to make up for.
Ring transformed(const Ring& ring, double angle, bool mirror) {
  Ring out;
  for (Point p : ring) {
    if (mirror) p.x = -p.x;
    out.push_back({p.x * std::cos(angle) - p.y * std::sin(angle),
                   p.x * std::sin(angle) + p.y * std::cos(angle)});
  }
  return out;
}

// The triangulator's input: x and y alternate in `coords`, while `holeStarts` counts points, not
// numbers. An outer ring of 120 points with a hole of 90 gives 420 coordinates and the single
// start 120.
struct Flat {
  std::vector<double> coords;
  std::vector<std::size_t> holeStarts;
};

Flat flat(const std::vector<Ring>& rings) {
  Flat f;
  for (std::size_t r = 0; r < rings.size(); ++r) {
    if (r > 0) f.holeStarts.push_back(f.coords.size() / 2);
    for (const Point& p : rings[r]) {
      f.coords.push_back(p.x);
      f.coords.push_back(p.y);
    }
  }
  return f;
}

// Half the cross product of two sides, positive when a, b, c turn counter-clockwise: (0, 0), (4,
// 0), (0, 3) gives 6, and swapping two corners gives -6.
double triangleArea(const double* a, const double* b, const double* c) {
  return 0.5 * ((b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1]));
}

// GLU's triangles, odd winding (the outer boundary minus its holes), summed as area.
struct GluCollector {
  std::vector<std::vector<double>> corners;  // the current triangle's points
  std::vector<double*> combined;
  double area = 0;
};

// Each third vertex completes a triangle, which holds only because the edge flag callback keeps
// GLU from sending strips and fans. The area is taken without sign, so the turn of GLU's triangles
// doesn't matter.
void GLAPIENTRY gluVertex(void* data, void* user) {
  auto* c = static_cast<GluCollector*>(user);
  const auto* v = static_cast<const GLdouble*>(data);
  c->corners.push_back({v[0], v[1]});
  if (c->corners.size() == 3) {
    c->area +=
        std::abs(triangleArea(c->corners[0].data(), c->corners[1].data(), c->corners[2].data()));
    c->corners.clear();
  }
}
void GLAPIENTRY gluBeginCb(GLenum, void*) {}
void GLAPIENTRY gluEdgeFlag(GLboolean, void*) {}  // forces plain triangles
// GLU calls this when it needs a new vertex, as where edges cross or points merge. It later hands
// the pointer to gluVertex, so the memory must last until the polygon is finished; `combined`
// keeps it for gluArea to free.
void GLAPIENTRY gluCombine(GLdouble coords[3], void* [4], GLfloat[4], void** out, void* user) {
  auto* c = static_cast<GluCollector*>(user);
  auto* v = new GLdouble[3]{coords[0], coords[1], coords[2]};
  c->combined.push_back(v);
  *out = v;
}

double gluArea(const std::vector<Ring>& rings) {
  GluCollector collector;
  GLUtesselator* tess = gluNewTess();
  // Under the odd rule a point inside both the outer ring and a hole is enclosed twice and so left
  // out, whichever way the rings turn.
  gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
  gluTessCallback(tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<_GLUfuncptr>(gluBeginCb));
  gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(gluVertex));
  gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<_GLUfuncptr>(gluEdgeFlag));
  gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(gluCombine));
  // GLU holds on to these pointers until gluTessEndPolygon, so the coordinates must live outside
  // the contour loop.
  std::vector<std::vector<GLdouble>> store;
  for (const Ring& ring : rings)
    for (const Point& p : ring) store.push_back({p.x, p.y, 0});
  gluTessNormal(tess, 0, 0, 1);
  gluTessBeginPolygon(tess, &collector);
  std::size_t k = 0;
  for (const Ring& ring : rings) {
    gluTessBeginContour(tess);
    for (std::size_t i = 0; i < ring.size(); ++i, ++k)
      gluTessVertex(tess, store[k].data(), store[k].data());
    gluTessEndContour(tess);
  }
  gluTessEndPolygon(tess);
  gluDeleteTess(tess);
  for (double* v : collector.combined) delete[] v;
  return collector.area;
}

TEST(Triangulate, CoversTheSameAreaAsGluForEveryShapeTurnedAndMirrored) {
  for (const Shape& shape : corpus()) {
    for (const double angle : {0.0, 0.7, 2.9}) {
      for (const bool mirror : {false, true}) {
        SCOPED_TRACE(shape.name + " at " + std::to_string(angle) + (mirror ? " mirrored" : ""));
        std::vector<Ring> rings;
        for (const Ring& r : shape.rings) rings.push_back(transformed(r, angle, mirror));
        const Flat f = flat(rings);
        const auto triangles = triangulatePolygon(f.coords, f.holeStarts);
        double ours = 0;
        for (const auto& t : triangles) {
          // This must stop the test, not just record a failure, because the indices are used to
          // read `coords` next.
          for (const auto i : t) ASSERT_LT(i, f.coords.size() / 2);
          const double a =
              triangleArea(&f.coords[2 * t[0]], &f.coords[2 * t[1]], &f.coords[2 * t[2]]);
          // Degenerate outlines may leave slivers at rounding level; none turns clockwise.
          if (shape.clean)
            EXPECT_GT(a, 1e-9) << "every triangle turns counter-clockwise and has an area";
          else
            EXPECT_GT(a, -1e-12);
          ours += a;
        }
        const double oracle = gluArea(rings);
        // The tolerance is relative for areas above 1 and absolute below, so the flat polygon can
        // still pass.
        EXPECT_NEAR(ours, oracle, 1e-9 * std::max(1.0, oracle));
      }
    }
  }
}

// A true triangulation of a clean outline uses every boundary edge once, in the turn of the
// boundary it belongs to, and every inner edge twice in opposite directions.
TEST(Triangulate, UsesEveryBoundaryEdgeOnceAndInnerEdgesInPairs) {
  for (const Shape& shape : corpus()) {
    if (!shape.clean) continue;
    for (const double angle : {0.0, 0.7, 2.9}) {
      SCOPED_TRACE(shape.name + " at " + std::to_string(angle));
      std::vector<Ring> rings;
      for (const Ring& r : shape.rings) rings.push_back(transformed(r, angle, false));
      const Flat f = flat(rings);
      const auto triangles = triangulatePolygon(f.coords, f.holeStarts);
      std::map<std::pair<std::uint32_t, std::uint32_t>, int> directed;
      // Counts each side by its direction, from corner e to the next, with the third side wrapping
      // back to the first corner.
      for (const auto& t : triangles)
        for (int e = 0; e < 3; ++e) ++directed[{t[e], t[(e + 1) % 3]}];
      std::size_t boundary = 0;
      for (const auto& [edge, count] : directed) {
        EXPECT_EQ(count, 1) << edge.first << "-" << edge.second;
        // An inner edge is also walked the other way by its neighbour; one with no reverse lies on
        // the boundary.
        if (!directed.count({edge.second, edge.first})) ++boundary;
      }
      // A closed ring has as many edges as points, so the total number of points is also the
      // number of boundary edges expected. For the ring of 120 and 90 points that is 210, and the
      // triangle count below is 210 + 2 - 2 = 210.
      std::size_t points = 0;
      for (const Ring& r : shape.rings) points += r.size();
      EXPECT_EQ(boundary, points);
      // Euler: n points and h holes give n + 2h − 2 triangles.
      EXPECT_EQ(triangles.size(), points + 2 * (shape.rings.size() - 1) - 2);
    }
  }
}

// Refusal shows as an empty result. The bad hole starts are 7 in an outline of three points, and 6
// before 3 in one of nine, where each start alone would be in range.
TEST(Triangulate, RefusesWhatCannotBeAPolygon) {
  const double nan = std::nan("");
  const std::vector<std::pair<std::string, Flat>> cases = {
      {"empty", {}},
      {"two points", {{0, 0, 1, 1}, {}}},
      {"not a number", {{0, 0, 1, 0, nan, 1}, {}}},
      {"hole past the end", {{0, 0, 1, 0, 0, 1}, {7}}},
      {"holes out of order",
       {{0, 0, 4, 0, 0, 4, 1, 1, 2, 1, 1, 2, 1.5, 1.5, 1.6, 1.5, 1.5, 1.6}, {6, 3}}},
  };
  for (const auto& [name, f] : cases)
    EXPECT_TRUE(triangulatePolygon(f.coords, f.holeStarts).empty()) << name;
}

}  // namespace
}  // namespace cw
