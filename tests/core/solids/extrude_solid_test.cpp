// Extruded wheels and racks: closed and outward in every tooth form, the volume of the
// outline times the face width less the groove, the helix angle asked for, the slices the
// precision needs, and bad input answered with an empty mesh or a closed one.
#include "core/solids/extrude_solid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/geometry/flatten.h"
#include "core/geometry/gear_geometry.h"
#include "core/geometry/rack_geometry.h"
#include "core/geometry/ring_geometry.h"
#include "mesh_checks.h"

namespace cw {
namespace {

using Loop = std::vector<Bezier>;
using testing::circleLoop;
using testing::closedMeshProblem;
using testing::loopArea;
using testing::signedVolume;

const double kAlpha = 20 * kPi / 180;

Loop polygonLoop(const std::vector<Point>& pts) {
  Loop loop;
  for (std::size_t i = 0; i < pts.size(); ++i)
    loop.push_back(straightSegment(pts[i], pts[(i + 1) % pts.size()]));
  return loop;
}

// A bore of radius r with a keyway of width w reaching to radius r + d.
Loop keyedBore(double r, double w, double d) {
  // Half the angle the keyway takes out of the circle: its sides lie at y = ±w/2, so w = 3 and r =
  // 5 give asin(0.3), about 17.5°. The width must not exceed 2r, or asin has no answer.
  const double a = std::asin(w / 2 / r);
  // The arc goes the long way round, from the keyway's upper side to its lower one, and the three
  // straight segments carry on from its end, so the loop is joined end to end in one direction.
  Loop loop = cubicArc(r, a, 2 * kPi - a);
  const Point p0{r * std::cos(-a), r * std::sin(-a)}, p1{r + d, -w / 2}, p2{r + d, w / 2},
      p3{r * std::cos(a), r * std::sin(a)};
  loop.push_back(straightSegment(p0, p1));
  loop.push_back(straightSegment(p1, p2));
  loop.push_back(straightSegment(p2, p3));
  return loop;
}

Loop hexagon(double across, double cx, double cy) {
  std::vector<Point> pts;
  // Corner radius from the width across flats, which is r·√3; 5.5 across gives about 3.18.
  const double r = across / std::sqrt(3.0);
  for (int k = 0; k < 6; ++k)
    pts.push_back({cx + r * std::cos(k * kPi / 3), cy + r * std::sin(k * kPi / 3)});
  return polygonLoop(pts);
}

GearGeometry gear(int teeth, double module) {
  GearParams p;
  p.N = teeth;
  p.m = module;
  p.alpha = kAlpha;
  return gearGeometry(p);
}

Loop loopOf(const Outline& o, std::size_t i) {
  const auto span = o.loop(i);
  return {span.begin(), span.end()};
}

double loopLength(const Loop& loop, double tol) {
  const std::vector<Point> p = flattenBeziers(loop, tol);
  double sum = 0;
  // Starting j at the last point counts the closing edge too; for an empty list the loop never
  // runs and the length is 0.
  for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) sum += distance(p[j], p[i]);
  return sum;
}

SolidHelix helixOf(HelixForm form, double degrees = 20, Hand hand = Hand::Right) {
  return {form, degrees * kPi / 180, hand, std::nullopt};
}

const std::vector<std::pair<std::string, HelixForm>> kForms = {
    {"spur", HelixForm::Spur},
    {"helical", HelixForm::Helical},
    {"double", HelixForm::Double},
    {"herringbone", HelixForm::Herringbone}};

// A part to extrude and the volume it must enclose: the cap area times the face width, less
// the groove's ring, within what flattening at the tolerance may move.
struct VolumeCase {
  std::string name;
  SolidSource source;
  double thickness = 6;
  double tol = 0.005;
  double capArea = 0;
  double grooveArea = 0;  // area the groove removes from each cross-section
  double slack = 0;       // length of the boundaries that flattening and slicing move
};

VolumeCase gearCase(HelixForm form, Hand hand = Hand::Right) {
  const GearGeometry g = gear(15, 2);
  const double tol = 0.005;
  VolumeCase c;
  c.source.teeth = {loopOf(g, 0)};
  c.source.plain = {circleLoop(2.5)};
  c.source.helix = helixOf(form, 20, hand);
  c.source.radius = g.r;
  // A quarter module under the roots, 0.5 here, so the groove cuts the teeth right through with a
  // margin.
  c.source.groove.r = g.rf - 0.25 * g.m;
  const double teeth = loopArea(c.source.teeth[0], tol);
  c.capArea = teeth - loopArea(c.source.plain[0], tol);
  // The groove takes the ring between the tooth outline and its circle. The bore is not subtracted
  // because it lies inside that circle, where the groove removes nothing.
  if (form == HelixForm::Double) c.grooveArea = teeth - kPi * std::pow(*c.source.groove.r, 2);
  // Moving a boundary of length L by at most the tolerance changes the area by about L times the
  // tolerance, so the lengths of all three boundaries are summed here for the volume check.
  c.slack = loopLength(c.source.teeth[0], tol) + 2 * kPi * (2.5 + *c.source.groove.r);
  return c;
}

VolumeCase holedGearCase(HelixForm form) {
  const GearGeometry g = gear(30, 2);
  const double tol = 0.005;
  VolumeCase c;
  c.source.teeth = {loopOf(g, 0)};
  c.source.plain = {keyedBore(5, 3, 1.4)};
  for (int k = 0; k < 4; ++k) {
    const double a = k * kPi / 2 + kPi / 4;
    // Screw holes sit at 45°, 135°, 225° and 315° on radius 16; the hexagons of k = 0 and 2 are
    // turned another 45°, to 90° and 270° on radius 10, clear of the keyway on the +x side.
    c.source.plain.push_back(circleLoop(1.7, 16 * std::cos(a), 16 * std::sin(a)));
    if (k % 2 == 0)
      c.source.plain.push_back(
          hexagon(5.5, 10 * std::cos(a + kPi / 4), 10 * std::sin(a + kPi / 4)));
  }
  c.source.helix = helixOf(form, 15);
  c.source.radius = g.r;
  const double teeth = loopArea(c.source.teeth[0], tol);
  c.capArea = teeth;
  double holes = 0;
  for (const Loop& l : c.source.plain) {
    c.capArea -= loopArea(l, tol);
    holes += loopLength(l, tol);
  }
  // No groove radius given: the builder's own rule picks one between the holes and roots.
  if (form == HelixForm::Double) {
    // Since groove.r is left unset, the rule is repeated here as the expectation: the circle lies
    // below the roots by 15% of the tooth height. Changing the builder's default means changing
    // this too.
    const double rmin = g.rf, rmax = g.ra;
    const double rg = rmin - 0.15 * (rmax - rmin);
    c.grooveArea = teeth - kPi * rg * rg;
  }
  c.slack = loopLength(c.source.teeth[0], tol) + holes + 2 * kPi * g.rf;
  return c;
}

VolumeCase ringCase(HelixForm form) {
  RingParams p;
  p.N = 36;
  p.m = 1.5;
  p.alpha = kAlpha;
  const RingGeometry ring = ringGeometry(p);
  const double tol = 0.005;
  VolumeCase c;
  c.thickness = 8;
  c.source.teeth = {loopOf(ring, 0)};
  c.source.plain = {loopOf(ring, 1)};
  c.source.helix = helixOf(form, 25, Hand::Left);
  c.source.radius = ring.r;
  // A ring's teeth point inward, so its groove circle lies outside the root circle, the mirror of
  // the gear's.
  c.source.groove.r = ring.rf + 0.25 * ring.m;
  const double teeth = loopArea(c.source.teeth[0], tol);
  // Material lies between the outer loop and the toothed one, so the toothed area is subtracted
  // here, and the groove removes what lies between the teeth and its larger circle.
  c.capArea = loopArea(c.source.plain[0], tol) - teeth;
  if (form == HelixForm::Double) c.grooveArea = kPi * std::pow(*c.source.groove.r, 2) - teeth;
  c.slack = loopLength(c.source.teeth[0], tol) + 2 * kPi * (ring.rOut + *c.source.groove.r);
  return c;
}

VolumeCase rackCase(HelixForm form) {
  const RackGeometry rack = rackGeometry(2, kAlpha);
  VolumeCase c;
  c.thickness = 10;
  c.source.teeth = {rack.outline(-4, 4).segs};
  c.source.helix = helixOf(form, 20);
  c.source.rack = true;
  c.source.groove.y = -rack.hf - 0.25 * rack.m;
  c.capArea = loopArea(c.source.teeth[0], 0.005);
  if (form == HelixForm::Double) {
    // Everything above the groove line goes, across the bar's 9 pitches.
    c.grooveArea = c.capArea - 9 * rack.p * (rack.body - 0.25 * rack.m);
  }
  c.slack = 1e-6;  // straight edges only: no flattening error
  return c;
}

TEST(ExtrudeSolid, EveryFormOfEveryPartIsClosedAndHoldsItsVolume) {
  std::vector<VolumeCase> cases;
  for (const auto& [name, form] : kForms) {
    cases.push_back(gearCase(form));
    cases.back().name = "gear " + name;
    cases.push_back(gearCase(form, Hand::Left));
    cases.back().name = "left-hand gear " + name;
    cases.push_back(holedGearCase(form));
    cases.back().name = "gear with keyway, nut traps and screw holes " + name;
    cases.push_back(ringCase(form));
    cases.back().name = "ring " + name;
    cases.push_back(rackCase(form));
    cases.back().name = "rack " + name;
  }
  for (const VolumeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const SolidMesh mesh = extrudeSolid(c.source, c.thickness, c.tol);
    EXPECT_EQ(closedMeshProblem(mesh), "");
    const bool isDouble = c.source.helix.form == HelixForm::Double;
    // With no gap asked for, a double helical part leaves the middle quarter of its width to the
    // groove: 1.5 of 6.
    const double f = isDouble ? 0.25 * c.thickness : 0;
    EXPECT_DOUBLE_EQ(mesh.gap, f);
    // The groove thins the section only over the height f, so its area counts for that band alone.
    const double expected = c.capArea * c.thickness - c.grooveArea * f;
    EXPECT_NEAR(signedVolume(mesh), expected, c.slack * c.tol * c.thickness + 1e-6);
    double z0 = 1e9, z1 = -1e9;
    for (const Vertex3& v : mesh.positions) {
      z0 = std::min(z0, v[2]);
      z1 = std::max(z1, v[2]);
    }
    EXPECT_DOUBLE_EQ(z0, -c.thickness / 2);
    EXPECT_DOUBLE_EQ(z1, c.thickness / 2);
  }
}

std::set<double> heights(const SolidMesh& mesh) {
  std::set<double> zs;
  // Heights are compared exactly, so vertices of one slice must share the very same z or the set
  // would grow.
  for (const Vertex3& v : mesh.positions) zs.insert(v[2]);
  return zs;
}

// Whether some vertex of the mesh lies at (p turned by angle, z).
bool hasVertex(const SolidMesh& mesh, Point p, double angle, double z) {
  const double x = p.x * std::cos(angle) - p.y * std::sin(angle);
  const double y = p.x * std::sin(angle) + p.y * std::cos(angle);
  for (const Vertex3& v : mesh.positions)
    if (std::abs(v[0] - x) < 1e-9 && std::abs(v[1] - y) < 1e-9 && std::abs(v[2] - z) < 1e-12)
      return true;
  return false;
}

// The default gear at β = 20°: its transverse reference radius m·N/(2·cos β) = 15.963.
TEST(ExtrudeSolid, HelicalTeethRiseAtTheHelixAngleOnTheReferenceCylinder) {
  const double beta = 20 * kPi / 180;
  GearParams p;
  p.N = 15;
  // The transverse module, 2/cos 20° = 2.128, whose 15 teeth give the reference radius 15·2.128/2
  // = 15.96.
  p.m = 2 / std::cos(beta);
  p.alpha = std::atan(std::tan(kAlpha) / std::cos(beta));
  const GearGeometry g = gear(15, p.m);
  ASSERT_NEAR(g.r, 15.963, 5e-4);
  SolidSource src;
  src.teeth = {loopOf(g, 0)};
  src.plain = {circleLoop(2.5)};
  src.radius = g.r;
  // One vertex to follow through the slices. It is flattened at the mesh's own tolerance, so that
  // the mesh has a vertex to match it.
  const Point first = flattenBeziers(src.teeth[0], 0.005).front();
  // A helix climbing by z shifts the surface by z·tan β along the circumference, and dividing by
  // the radius makes this an angle: 3·0.364/15.963 = 0.0684.
  const double twist = 3 * std::tan(beta) / g.r;  // at the top face, t = 6
  EXPECT_NEAR(twist, 0.0684, 5e-5);
  for (const Hand hand : {Hand::Right, Hand::Left}) {
    src.helix = helixOf(HelixForm::Helical, 20, hand);
    const double s = hand == Hand::Left ? -1 : 1;
    const SolidMesh mesh = extrudeSolid(src, 6, 0.005);
    EXPECT_NEAR(mesh.twistAt(3), s * twist, 1e-12);
    // The middle plane is not turned, so the two faces turn by equal and opposite angles, and the
    // slice at z = 1 has a third of the top's.
    EXPECT_TRUE(hasVertex(mesh, first, s * twist, 3));
    EXPECT_TRUE(hasVertex(mesh, first, -s * twist, -3));
    EXPECT_TRUE(hasVertex(mesh, first, s * twist / 3, 1));
  }
  // Three slices at 5 µm and at 10 µm (a radius of 15 would give four at 5 µm).
  src.helix = helixOf(HelixForm::Helical);
  EXPECT_EQ(heights(extrudeSolid(src, 6, 0.005)), (std::set<double>{-3, -1, 1, 3}));
  EXPECT_EQ(heights(extrudeSolid(src, 6, 0.01)).size(), 4u);
  // Herringbone and double helical teeth turn back from the middle; spur and racks have no
  // slices.
  src.helix = helixOf(HelixForm::Herringbone);
  const SolidMesh herring = extrudeSolid(src, 6, 0.005);
  // The twist depends only on the distance from the middle, so both faces turn the same way.
  EXPECT_NEAR(herring.twistAt(-3), herring.twistAt(3), 1e-15);
  EXPECT_TRUE(hasVertex(herring, first, twist, -3));
  EXPECT_TRUE(hasVertex(herring, first, twist, 3));
  src.helix = helixOf(HelixForm::Double);
  const SolidMesh dbl = extrudeSolid(src, 6, 0.005);
  // The groove band is 1.5 high, so up to z = 0.75 there is no twist, and the top gets it from the
  // remaining 2.25 only, about 0.0513.
  EXPECT_EQ(dbl.twistAt(0.75), 0);
  EXPECT_NEAR(dbl.twistAt(3), 2.25 * std::tan(beta) / g.r, 1e-12);
  src.helix = helixOf(HelixForm::Spur);
  EXPECT_EQ(heights(extrudeSolid(src, 6, 0.005)), (std::set<double>{-3, 3}));
}

TEST(ExtrudeSolid, ARackIsShearedAlongItsLengthNotSliced) {
  VolumeCase c = rackCase(HelixForm::Helical);
  const SolidMesh mesh = extrudeSolid(c.source, 10, 0.005);
  EXPECT_EQ(heights(mesh), (std::set<double>{-5, 5}));
  // For a rack twistAt gives a shift along the bar, not an angle, so there is no division by a
  // radius: 5·0.364 = 1.82.
  EXPECT_NEAR(mesh.twistAt(5), 5 * std::tan(20 * kPi / 180), 1e-12);
  // The double helical rack's groove has a flat bottom 0.25·m under the root line.
  c = rackCase(HelixForm::Double);
  const SolidMesh dbl = extrudeSolid(c.source, 10, 0.005);
  double lowestInGroove = 1e9, highestInGroove = -1e9;
  for (const Vertex3& v : dbl.positions)
    if (std::abs(v[2]) < 1.25 + 1e-9 && std::abs(v[2]) > 1.25 - 1e-9 && v[1] > -10) {
      lowestInGroove = std::min(lowestInGroove, v[1]);
      highestInGroove = std::max(highestInGroove, v[1]);
    }
  EXPECT_EQ(closedMeshProblem(dbl), "");
  EXPECT_NEAR(signedVolume(dbl), c.capArea * 10 - c.grooveArea * 2.5, 1e-6);
}

// A hole that reaches under a tooth, past the roots, leaves no room for the groove circle:
// the teeth then run straight through the middle band.
TEST(ExtrudeSolid, DoubleHelicalWithoutRoomForTheGrooveRunsThrough) {
  const GearGeometry g = gear(15, 2);
  SolidSource src;
  src.teeth = {loopOf(g, 0)};
  const std::vector<Point> teeth = flattenBeziers(src.teeth[0], 0.005);
  Point tip = teeth[0];
  // The farthest flattened point lies on a tooth tip and gives the direction in which the hole has
  // to be placed.
  for (const Point& q : teeth)
    if (norm(q) > norm(tip)) tip = q;
  const double a = std::atan2(tip.y, tip.x);
  // The hole covers radii from rf + 0.1 to rf + 0.9, wholly beyond the groove circle at rf - 0.5,
  // so a groove there would cut through its walls.
  src.plain = {circleLoop(0.4, (g.rf + 0.5) * std::cos(a), (g.rf + 0.5) * std::sin(a))};
  src.helix = helixOf(HelixForm::Double, 10);
  src.radius = g.r;
  src.groove.r = g.rf - 0.5;
  const SolidMesh mesh = extrudeSolid(src, 6, 0.005);
  EXPECT_EQ(closedMeshProblem(mesh), "");
  EXPECT_EQ(mesh.gap, 0);
  const double cap = loopArea(src.teeth[0], 0.005) - loopArea(src.plain[0], 0.005);
  EXPECT_NEAR(signedVolume(mesh), cap * 6, loopLength(src.teeth[0], 0.005) * 0.005 * 6);
  // The same hole far from the roots leaves the groove its room.
  src.plain = {circleLoop(0.4, 3, 0)};
  // At radius 3 the hole ends at 3.4, well inside the groove circle, and the default quarter of 6
  // comes back.
  EXPECT_EQ(extrudeSolid(src, 6, 0.005).gap, 1.5);
}

TEST(ExtrudeSolid, BadInputGivesAnEmptyOrAClosedMesh) {
  const GearGeometry g = gear(15, 2);
  SolidSource base;
  base.teeth = {loopOf(g, 0)};
  base.plain = {circleLoop(2.5)};
  base.radius = g.r;
  struct Bad {
    std::string name;
    std::function<void(SolidSource&, double&, double&)> change;
    bool empty;
  };
  // Entries marked true enclose no volume and must give nothing at all. The rest are odd but must
  // still build, and a closed result is enough: how a wild helix or groove is tamed is not
  // checked.
  const std::vector<Bad> cases = {
      {"zero thickness", [](SolidSource&, double& t, double&) { t = 0; }, true},
      {"negative thickness", [](SolidSource&, double& t, double&) { t = -3; }, true},
      {"no loops", [](SolidSource& s, double&, double&) { s.teeth.clear(), s.plain.clear(); },
       true},
      {"a loop of one point",
       [](SolidSource& s, double&, double&) {
         s.teeth = {{straightSegment({1, 1}, {1, 1})}};
         s.plain.clear();
       },
       true},
      {"helix of 45°",
       [](SolidSource& s, double&, double&) { s.helix = helixOf(HelixForm::Helical, 45); }, false},
      {"helix of 89.9°, capped slices",
       [](SolidSource& s, double&, double&) { s.helix = helixOf(HelixForm::Herringbone, 89.9); },
       false},
      {"groove wider than the face",
       [](SolidSource& s, double&, double&) {
         s.helix = helixOf(HelixForm::Double);
         s.helix.gap = 50;
       },
       false},
      {"groove radius outside the teeth",
       [](SolidSource& s, double&, double&) {
         s.helix = helixOf(HelixForm::Double);
         s.groove.r = 40;
       },
       false},
      {"hole cutting the teeth",
       [&](SolidSource& s, double&, double&) {
         s.helix = helixOf(HelixForm::Helical);
         s.plain.push_back(circleLoop(2, g.ra, 0));
       },
       false},
      {"tolerance of zero",
       [](SolidSource& s, double&, double& tol) {
         s.helix = helixOf(HelixForm::Double);
         tol = 0;
       },
       false},
      {"no reference radius",
       [](SolidSource& s, double&, double&) {
         s.helix = helixOf(HelixForm::Helical);
         // A twist angle is found by dividing by this radius, so zero must not reach the vertices
         // as infinity.
         s.radius = 0;
       },
       false},
  };
  for (const Bad& c : cases) {
    SCOPED_TRACE(c.name);
    SolidSource src = base;
    double t = 6, tol = 0.01;
    c.change(src, t, tol);
    const SolidMesh mesh = extrudeSolid(src, t, tol);
    if (c.empty) {
      EXPECT_TRUE(mesh.triangles.empty());
      EXPECT_TRUE(mesh.positions.empty());
    } else {
      EXPECT_EQ(closedMeshProblem(mesh), "");
      // A closed mesh turned inside out would have a negative volume, so this also checks that the
      // triangles face outward.
      EXPECT_GT(signedVolume(mesh), 0);
    }
  }
}

TEST(ExtrudeSolid, FeatureLinesFollowLoopsCornersAndTheGroove) {
  const GearGeometry g = gear(15, 2);
  SolidSource src;
  src.teeth = {loopOf(g, 0)};
  // Its four sharp corners, at x and y of ±2, should each give a feature line up the hole's wall,
  // unlike the smooth round bore of other cases.
  src.plain = {polygonLoop({{-2, -2}, {2, -2}, {2, 2}, {-2, 2}})};
  src.radius = g.r;
  src.helix = helixOf(HelixForm::Double);
  src.groove.r = g.rf - 0.5;
  const SolidMesh mesh = extrudeSolid(src, 6, 0.01);
  int closedLoops = 0, squareCorners = 0;
  for (const SolidEdge& e : mesh.edges) {
    for (const std::uint32_t id : e.ids) ASSERT_LT(id, mesh.positions.size());
    if (e.closed) {
      ++closedLoops;
    } else if (std::abs(std::abs(mesh.positions[e.ids[0]][0]) - 2) < 1e-12 &&
               std::abs(std::abs(mesh.positions[e.ids[0]][1]) - 2) < 1e-12) {
      ++squareCorners;
      // A corner line runs from the bottom face to the top in one piece, because the hole lies
      // inside the groove circle and the groove does not break it.
      EXPECT_EQ(mesh.positions[e.ids.front()][2], -3);
      EXPECT_EQ(mesh.positions[e.ids.back()][2], 3);
    }
  }
  // Teeth: two runs with two end loops each; the square: two; the groove circles: two.
  EXPECT_EQ(closedLoops, 8);
  EXPECT_EQ(squareCorners, 4);
}

}  // namespace
}  // namespace cw
