// A planetary set in the solve and the walk: its record, its findings, its planets meshing
// with sun and ring as they turn, and designs that cannot be made.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "core/common/math.h"
#include "core/geometry/flatten.h"
#include "core/model/drives.h"
#include "core/sim/contacts.h"
#include "sim_fixtures.h"

namespace cw {
namespace {

using testing::addChild;
using testing::findingKeys;

// The driver with a default planetary set on its axle.
struct SetDoc {
  Document doc = createDocument();
  int id = addChild(doc, 1, ObjectType::Planetary, Connection::Axle);
  PlanetaryRecord& set() { return doc.objects.at(id).planetary(); }
};

TEST(PlanetarySolve, DefaultSetRecord) {
  SetDoc d;
  testing::Solved s;
  testing::solve(d.doc, s);
  const ObjectGeometry& g = s.geo.objects.at(d.id);
  ASSERT_TRUE(g.set);
  EXPECT_NEAR(g.xs, 0.2981, 5e-5);
  EXPECT_NEAR(g.xp, 0.4736, 5e-5);
  EXPECT_NEAR(g.xr, 1.2453, 5e-5);
  EXPECT_NEAR(g.a, 22.2921, 5e-5);
  ASSERT_EQ(g.angles.size(), 3u);
  EXPECT_NEAR(g.angles[1], 2 * kPi / 3, 1e-12);
  EXPECT_TRUE(g.equal);
  EXPECT_NEAR(g.r, 30, 1e-12);
  EXPECT_NEAR(g.rOut, 40.991, 5e-4);
  EXPECT_NEAR(g.rf, g.set->sun.rf, 0);
  // Both meshes at the carrier radius and in contact more than one tooth at a time.
  EXPECT_NEAR(g.sunPlanet.a, g.a, 1e-12);
  EXPECT_NEAR(g.planetRing.a, g.a, 1e-9);
  EXPECT_GT(g.sunPlanet.contactRatio, 1);
  EXPECT_GT(g.planetRing.contactRatio, 1);
  // The default Ø 4 sun hole and Ø 3 planet holes fit.
  ASSERT_TRUE(g.sunHoles && g.planetHoles && g.ringHoles);
  EXPECT_FALSE(g.sunHoles->loops.empty());
  EXPECT_FALSE(g.planetHoles->loops.empty());
  EXPECT_TRUE(g.ringHoles->loops.empty());
  EXPECT_TRUE(findingKeys(s.geo, d.id).empty());
}

TEST(PlanetarySolve, FindingsInCheckOrder) {
  const std::string spacing = "planets-unequal";
  const std::string ringRule = "ring-teeth";
  const std::string tips = "planet-tips-hit-ring";
  const std::string collide = "planets-collide";
  const std::string tooSmall = "ring-too-small";
  struct Case {
    const char* what;
    int sunN, planetN, ringN, planets;
    bool autoShift;
    std::vector<std::string> expected;
    double spacingValue;  // (Ns + Nr) / n where the planets are not equally spaced
  };
  const Case cases[] = {
      {"default", 12, 9, 30, 3, true, {}, 0},
      {"four planets", 12, 9, 30, 4, true, {spacing}, 10.5},
      {"five planets", 12, 9, 30, 5, true, {spacing}, 8.4},
      // 21 + 2·11 = 43 > 2·21·sin 30° = 21: the tip circles overlap.
      {"six planets", 12, 9, 30, 6, true, {collide}, 0},
      // Unshifted ring root 28 + 2.5 = 30.5 < 21 + 11.
      {"small ring", 12, 9, 28, 4, false, {ringRule, tooSmall, tips}, 0},
      {"everything", 12, 9, 29, 12, false, {spacing, ringRule, tooSmall, tips, collide}, 41.0 / 12},
      // Unshifted ring root 31 + 2.5 = 33.5 > 21 + 11: the tips clear it.
      {"large ring", 12, 9, 31, 3, false, {spacing, ringRule}, 43.0 / 3},
      {"large ring, twelve planets", 12, 9, 31, 12, false, {spacing, ringRule, collide}, 43.0 / 12},
      {"one planet never collides", 12, 9, 30, 1, true, {}, 0},
  };
  for (const Case& c : cases) {
    SetDoc d;
    d.set().sunN = c.sunN;
    d.set().planetN = c.planetN;
    d.set().ringN = c.ringN;
    d.set().planets = c.planets;
    d.set().autoShift = c.autoShift;
    GeometryCache cache;
    const Solution sol = solveGeometry(d.doc, cache);
    EXPECT_EQ(findingKeys(sol, d.id), c.expected) << c.what;
    if (c.spacingValue != 0) {
      EXPECT_DOUBLE_EQ(sol.findings.at(d.id).front().value, c.spacingValue) << c.what;
    }
  }
}

TEST(PlanetarySolve, HolesWithoutRoomAreNamedByWheel) {
  SetDoc d;
  d.set().sunHole = roundHole(30);
  d.set().planetHole = roundHole(20);
  d.set().ringScrews.count = 6;
  d.set().ringScrews.r = 60;  // beyond the rim
  d.set().ringScrews.d = 3;
  GeometryCache cache;
  Solution sol = solveGeometry(d.doc, cache);
  EXPECT_EQ(findingKeys(sol, d.id),
            (std::vector<std::string>{"sun-hole-left-out", "planet-hole-left-out",
                                      "ring-screws-left-out"}));
  // Screws in the middle of the rim band stay.
  d.set().sunHole = roundHole(4);
  d.set().planetHole = roundHole(3);
  // The band runs from rf 34.81 + 1.6 + the wall 0.8 to rOut 40.99 − 1.6.
  d.set().ringScrews.r = 38.3;
  d.set().ringScrews.d = 2;
  sol = solveGeometry(d.doc, cache);
  EXPECT_TRUE(findingKeys(sol, d.id).empty());
  EXPECT_EQ(sol.objects.at(d.id).ringHoles->loops.size(), 6u);
}

// Penetration of the polygon `inner` into the material on the wrong side of `boundary`:
// the largest distance from a vertex of `inner` that lies inside `boundary` (inside=true)
// or outside it (inside=false) to the boundary's edges.
bool inside(const std::vector<Point>& poly, Point p) {
  bool in = false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const Point a = poly[i], b = poly[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

double distanceToEdges(const std::vector<Point>& poly, Point p) {
  double best = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const Point a = poly[j], e = poly[i] - a, w = p - a;
    const double len2 = e.x * e.x + e.y * e.y;
    const double t = len2 > 0 ? std::clamp((w.x * e.x + w.y * e.y) / len2, 0.0, 1.0) : 0;
    best = std::min(best, std::hypot(w.x - t * e.x, w.y - t * e.y));
  }
  return best;
}

double penetration(const std::vector<Point>& probe, const std::vector<Point>& boundary,
                   bool intoInside) {
  double worst = 0;
  for (Point p : probe)
    if (inside(boundary, p) == intoInside) worst = std::max(worst, distanceToEdges(boundary, p));
  return worst;
}

std::vector<Point> placed(std::span<const Bezier> loop, Point centre, double angle) {
  std::vector<Point> pts = flattenBeziers(loop, 0.0005);
  const Transform t = Transform::translation(centre.x, centre.y).after(Transform::rotation(angle));
  for (Point& p : pts) p = t.apply(p);
  return pts;
}

// Turning the set through one sun tooth relative to the carrier repeats every mesh state;
// at each drawn pose no planet may cut into the sun or the ring by more than the fit
// tolerance, and every planet touches both.
TEST(PlanetaryWalk, PlanetsMeshWithSunAndPlanetCutRingThroughOnePitch) {
  SetDoc d;
  testing::Solved s;
  testing::solve(d.doc, s);
  const ObjectGeometry& g = s.geo.objects.at(d.id);
  const ObjectState& st = *s.kin.find(d.id);
  ASSERT_TRUE(g.set && st.sun && st.ring && st.carrier);
  ASSERT_EQ(st.planets.size(), 3u);
  EXPECT_TRUE(g.set->ring.pointed);
  const double span = 2 * kPi / 12 * 42 / 30;  // drive angle of one sun pitch on the carrier
  const int steps = 12;
  for (int k = 0; k <= steps; ++k) {
    const std::vector<double> theta = {span * k / steps};
    const std::vector<Point> sun = placed(g.set->sun.loop(0), {0, 0}, formValue(*st.sun, theta));
    const std::vector<Point> ring = placed(g.set->ring.loop(0), {0, 0}, formValue(*st.ring, theta));
    for (std::size_t i = 0; i < st.planets.size(); ++i) {
      const double phi = formValue(st.planets[i].phi, theta);
      const std::vector<Point> planet =
          placed(g.set->planet.loop(0), {g.a * std::cos(phi), g.a * std::sin(phi)},
                 formValue(st.planets[i].rot, theta));
      EXPECT_LT(penetration(planet, sun, true), 0.01) << "planet " << i << " into sun, step " << k;
      EXPECT_LT(penetration(sun, planet, true), 0.01) << "sun into planet " << i << ", step " << k;
      EXPECT_LT(penetration(planet, ring, false), 0.01)
          << "planet " << i << " into ring, step " << k;
      EXPECT_LT(penetration(ring, planet, true), 0.01)
          << "ring into planet " << i << ", step " << k;
    }
  }
  EXPECT_GT(planetaryContacts(g, st, {0.3}, s.kin.dirs), 3);
}

// A planet a half tooth out of phase does cut into its neighbours: the check above can fail.
TEST(PlanetaryWalk, PlanetOutOfPhaseIsCaught) {
  SetDoc d;
  testing::Solved s;
  testing::solve(d.doc, s);
  const ObjectGeometry& g = s.geo.objects.at(d.id);
  const ObjectState& st = *s.kin.find(d.id);
  const std::vector<double> theta = {0};
  const std::vector<Point> sun = placed(g.set->sun.loop(0), {0, 0}, formValue(*st.sun, theta));
  const double phi = formValue(st.planets[0].phi, theta);
  const std::vector<Point> planet =
      placed(g.set->planet.loop(0), {g.a * std::cos(phi), g.a * std::sin(phi)},
             formValue(st.planets[0].rot, theta) + kPi / 9);
  EXPECT_GT(penetration(planet, sun, true), 0.3);
}

TEST(PlanetaryWalk, BacklashTakesUpAgainstTheLoad) {
  SetDoc d;
  d.set().backlash = 0.2;
  testing::Solved loose, tight;
  testing::solve(d.doc, loose);
  d.set().backlash = 0;
  testing::solve(d.doc, tight);
  const ObjectGeometry& g = loose.geo.objects.at(d.id);
  const double z = 9.0 / 30 * g.set->lagPlanet + g.set->lagRing;
  EXPECT_NEAR(z, 0.00667, 2e-5);
  // Sun driving, ring fixed: the carrier output lags the backlash-free one by the band.
  const std::vector<double> theta = {0.4};
  const double lag = formValue(*tight.kin.find(d.id)->carrier, theta) -
                     formValue(*loose.kin.find(d.id)->carrier, theta);
  EXPECT_NEAR(lag, 30.0 / 42 * z, 1e-9);
}

TEST(PlanetaryBadInput, AnyCountsAndRolesBuildFinite) {
  struct Case {
    int sunN, planetN, ringN, planets;
    Roles roles;
  };
  Roles twoInputs;
  twoInputs.ring = Role::Input;
  Roles none;
  none.sun = Role::Fixed;
  none.carrier = Role::Fixed;
  none.ring = Role::Fixed;
  const Case cases[] = {
      {40, 9, 12, 3, {}},   // ring smaller than the sun
      {12, 9, 30, 1, {}},   // one planet
      {12, 9, 30, 12, {}},  // twelve planets that collide
      {12, 9, 30, 3, twoInputs}, {12, 9, 30, 3, none}, {300, 300, 400, 12, {}}, {4, 300, 12, 2, {}},
  };
  for (const Case& c : cases) {
    SetDoc d;
    d.set().sunN = c.sunN;
    d.set().planetN = c.planetN;
    d.set().ringN = c.ringN;
    d.set().planets = c.planets;
    d.set().roles = c.roles;
    d.set().backlash = 0.1;
    testing::Solved s;
    testing::solve(d.doc, s);
    const ObjectGeometry& g = s.geo.objects.at(d.id);
    const ObjectState& st = *s.kin.find(d.id);
    const std::string what = std::to_string(c.sunN) + "/" + std::to_string(c.planetN) + "/" +
                             std::to_string(c.ringN) + " ×" + std::to_string(c.planets);
    EXPECT_TRUE(std::isfinite(g.a) && std::isfinite(g.xr) && std::isfinite(g.rOut)) << what;
    EXPECT_EQ(st.planets.size(), static_cast<std::size_t>(c.planets)) << what;
    const std::vector<double> theta = {1.3};
    EXPECT_TRUE(std::isfinite(formValue(*st.carrier, theta)) &&
                std::isfinite(formValue(*st.ring, theta)) &&
                std::isfinite(formValue(*st.sun, theta)))
        << what;
    for (const PlanetState& p : st.planets)
      EXPECT_TRUE(std::isfinite(formValue(p.rot, theta))) << what;
    EXPECT_GE(planetaryContacts(g, st, theta, s.kin.dirs), 0) << what;
  }
}

// Clamping a file's teeth can leave the planets wider than the ring (planet teeth clamped
// to 300 under a ring of at most 400, or of 30): the set is refused with its finding, and
// its planet–ring mesh has no centre distance, angle or contacts rather than a short or
// negative one.
TEST(PlanetaryBadInput, PlanetsThatDoNotFitTheRingAreRefused) {
  struct Case {
    int sunN, planetN, ringN;
  };
  const Case cases[] = {{100, 300, 400}, {4, 300, 30}, {40, 9, 12}, {12, 9, 29}};
  for (const Case& c : cases) {
    SetDoc d;
    d.set().sunN = c.sunN;
    d.set().planetN = c.planetN;
    d.set().ringN = c.ringN;
    d.set().autoShift = false;
    testing::Solved s;
    testing::solve(d.doc, s);
    const std::string what =
        std::to_string(c.sunN) + "/" + std::to_string(c.planetN) + "/" + std::to_string(c.ringN);
    const std::vector<std::string> keys = findingKeys(s.geo, d.id);
    EXPECT_NE(std::find(keys.begin(), keys.end(), "ring-too-small"), keys.end()) << what;
    const ObjectGeometry& g = s.geo.objects.at(d.id);
    EXPECT_TRUE(std::isnan(g.planetRing.a)) << what;
    EXPECT_TRUE(std::isnan(g.planetRing.alphaW)) << what;
    const ObjectState& st = *s.kin.find(d.id);
    for (double theta : {0.0, 0.7, 2.1}) {
      const std::vector<double> thetas = {theta};
      for (const PlanetState& p : st.planets) {
        const double tp = formValue(p.rot, thetas) - formValue(p.phi, thetas);
        EXPECT_TRUE(g.planetRing.engine.contacts(tp).empty()) << what;
      }
    }
  }
  // One tooth more and the same set meshes at the carrier radius.
  SetDoc d;
  d.set().sunN = 12;
  d.set().planetN = 9;
  d.set().ringN = 30;
  testing::Solved s;
  testing::solve(d.doc, s);
  EXPECT_NEAR(s.geo.objects.at(d.id).planetRing.a, s.geo.objects.at(d.id).a, 1e-9);
  EXPECT_FALSE(s.geo.findings.count(d.id));
}

// Sets past the most drives a document holds keep their second input without a drive: the
// member stands still, the set says why, and every form keeps one coefficient per drive.
TEST(PlanetaryWalk, ASecondInputPastTheMostDrivesStandsStillAndSaysSo) {
  Document doc = createDocument();
  std::vector<int> sets;
  int parent = 1;
  for (std::size_t i = 0; i < kMaxDrives; ++i) {
    parent = addChild(doc, parent, ObjectType::Planetary, Connection::Axle);
    doc.objects.at(parent).planetary().roles.carrier = Role::Input2;
    doc.objects.at(parent).planetary().roles.ring = Role::Output;
    sets.push_back(parent);
  }
  syncDrives(doc);
  ASSERT_EQ(doc.drives.size(), kMaxDrives);
  for (Drive& d : doc.drives) d.rpm = 5;
  testing::Solved s;
  testing::solve(doc, s);
  EXPECT_EQ(s.kin.drives, static_cast<int>(kMaxDrives));
  for (int id : sets) {
    const bool last = id == sets.back();
    const std::vector<std::string> keys = findingKeys(s.geo, id);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "no-drive-left"), last ? 1 : 0) << id;
    const ObjectState& st = *s.kin.find(id);
    EXPECT_EQ(st.carrier->k.size(), kMaxDrives) << id;
    EXPECT_EQ(formRate(*st.carrier, s.kin.rpms) == 0, last) << id;
  }
  const Finding& f = s.geo.findings.at(sets.back()).back();
  EXPECT_EQ(f.value, double(kMaxDrives));
  EXPECT_EQ(f.other, static_cast<double>(Member::Carrier));
}

}  // namespace
}  // namespace cw
