// Sprockets and chain links: closed with and without chamfer and hub, the hub's z range,
// holes bored through the hub or the body, the chamfer cone, and the links' spans.
#include "core/solids/sprocket_solid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/geometry/flatten.h"
#include "core/geometry/hole_set.h"
#include "mesh_checks.h"

namespace cw {
namespace {

using testing::circleLoop;
using testing::closedMeshProblem;
using testing::loopArea;
using testing::signedVolume;
using testing::thinTriangleProblem;

std::pair<double, double> zRange(const SolidMesh& m) {
  double lo = 1e9, hi = -1e9;
  for (const Vertex3& v : m.positions) lo = std::min(lo, v[2]), hi = std::max(hi, v[2]);
  return {lo, hi};
}

// A 04C wheel of 18 teeth: a 5 mm bore inside an 8 mm hub radius, four screw holes outside it.
SprocketSource sprocket04C() {
  const ChainSpec& chain = chainForKey("04C");
  const SprocketGeometry g = sprocketGeometry(18, chain.p, chain.d1);
  SprocketSource s;
  s.outline = {g.loop(0).begin(), g.loop(0).end()};
  s.holes.push_back(circleLoop(2.5));
  for (int k = 0; k < 4; ++k)
    s.holes.push_back(circleLoop(1.5, 11 * std::cos(k * kPi / 2), 11 * std::sin(k * kPi / 2)));
  s.body = toothWidth(chain);
  s.rStart = g.rFlank;
  return s;
}

TEST(SprocketSolid, ClosedWithEachChamferAndHubAndHoldingItsVolume) {
  const double tol = 0.005;
  const SprocketSource base = sprocket04C();
  ASSERT_NEAR(base.body, 2.883, 1e-12);
  const double face =
      loopArea(base.outline, tol) - loopArea(base.holes[0], tol) - 4 * loopArea(base.holes[1], tol);
  const double hubRing = kPi * 8 * 8 - loopArea(base.holes[0], tol);
  struct Case {
    std::string name;
    double chamfer;
    std::optional<SolidHub> hub;
    double z0, z1;
    double extraHeight;  // hub height outside the body
  };
  const std::vector<Case> cases = {
      {"plain", 0, std::nullopt, -1.4415, 1.4415, 0},
      {"10° chamfer", 10 * kPi / 180, std::nullopt, -1.4415, 1.4415, 0},
      {"one-sided hub", 0, SolidHub{8, 8, HubSide::One}, -1.4415, 6.5585, 8 - 2.883},
      {"two-sided hub with chamfer", 10 * kPi / 180, SolidHub{8, 8, HubSide::Both}, -4, 4,
       8 - 2.883},
      {"hub no wider than the body", 0, SolidHub{8, 2.5, HubSide::Both}, -1.4415, 1.4415, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SprocketSource s = base;
    s.chamfer = c.chamfer;
    s.hub = c.hub;
    const SolidMesh mesh = sprocketSolid(s, tol);
    EXPECT_EQ(closedMeshProblem(mesh), "");
    const auto [lo, hi] = zRange(mesh);
    EXPECT_NEAR(lo, c.z0, 1e-12);
    EXPECT_NEAR(hi, c.z1, 1e-12);
    EXPECT_DOUBLE_EQ(mesh.z0, lo);
    EXPECT_DOUBLE_EQ(mesh.z1, hi);
    const double expected = face * s.body + hubRing * c.extraHeight;
    const double slack = 2 * kPi * 20 * tol * s.body + 2 * kPi * 8 * tol * c.extraHeight;
    if (c.chamfer == 0) {
      EXPECT_NEAR(signedVolume(mesh), expected, slack);
    } else {
      // The cone takes material off the teeth only, at most 0.45·body deep on each face.
      const double teeth = loopArea(s.outline, tol) - kPi * s.rStart * s.rStart;
      EXPECT_LT(signedVolume(mesh), expected - 1);
      EXPECT_GT(signedVolume(mesh), expected - 0.9 * s.body * teeth);
    }
  }
}

// Every face vertex of a chamfered wheel lies inside the circle where the cone starts, so
// the roller seats keep the full width; the bore runs through the hub, the screw holes
// through the body only.
TEST(SprocketSolid, TheChamferConeAndWhereHolesRun) {
  SprocketSource s = sprocket04C();
  s.chamfer = 10 * kPi / 180;
  s.hub = SolidHub{8, 8, HubSide::One};
  const SolidMesh mesh = sprocketSolid(s, 0.005);
  const double b = s.body;
  for (const Vertex3& v : mesh.positions) {
    const double r = std::hypot(v[0], v[1]);
    if (std::abs(std::abs(v[2]) - b / 2) < 1e-12) {
      EXPECT_LE(r, s.rStart + 0.001 / std::tan(s.chamfer) + 1e-9);
    }
    if (v[2] > b / 2 + 1e-9) {
      EXPECT_LE(r, 8 + 1e-9) << "only the hub stands above the body";
    }
  }
  bool boreAtTop = false, screwAtTop = false;
  for (const Vertex3& v : mesh.positions) {
    if (std::abs(std::hypot(v[0], v[1]) - 2.5) < 1e-6 && std::abs(v[2] - (8 - b / 2)) < 1e-12)
      boreAtTop = true;
    if (std::abs(std::hypot(v[0] - 11, v[1]) - 1.5) < 1e-6 && v[2] > b / 2 + 1e-9)
      screwAtTop = true;
  }
  EXPECT_TRUE(boreAtTop);
  EXPECT_FALSE(screwAtTop);
  // A hole across the hub circle would cut its wall: it is left out, the solid stays closed.
  s.holes.push_back(circleLoop(1, 8, 0));
  EXPECT_EQ(closedMeshProblem(sprocketSolid(s, 0.005)), "");
}

// The corners of the range a chain wheel is built over, as the solver fits them: no chamfer
// and the steepest, hubs on no side, one or both, at their smallest and largest diameter and
// from a hair wider than the body to far wider, few and many teeth, with and without a bore
// and screws. A hub standing out by next to nothing once left a wall without height.
TEST(SprocketSolid, SoundOverTheWholeRange) {
  const ChainSpec& chain = chainForKey("04C");
  const double body = toothWidth(chain), tol = 0.01;
  for (const int N : {6, 200}) {
    const SprocketGeometry g = sprocketGeometry(N, chain.p, chain.d1);
    const HoleLimits limits = wheelHoleLimits(g.rf, chain.p / kPi);
    for (const bool holes : {false, true}) {
      HoleParams bore;
      bore.type = HoleType::Round;
      bore.d = 4.0;
      const ScrewParams screws{4, 0.6 * limits.rMax, 1.5, 0};
      const HoleSet set =
          holes ? holeSet(bore, screws, limits) : holeSet(HoleParams{}, ScrewParams{}, limits);
      for (const double chamfer : {0.0, kPi / 4}) {
        for (const HubSide side : {HubSide::None, HubSide::One, HubSide::Both}) {
          const HubFit smallest = hubFit(
              {side, 2 * (set.centre + holeWall(chain.p / kPi)) + 0.01, widthOverPlates(chain)},
              hubRadiusLimit(chain, N), chain.p, set, body);
          for (const double d : {2 * smallest.limits.rMin + 0.01, 1e6}) {
            for (const double w : {body + 1e-8, body + 2e-4, widthOverPlates(chain), 10 * body}) {
              const HubFit fit = hubFit({side, d, w}, hubRadiusLimit(chain, N), chain.p, set, body);
              SprocketSource s;
              s.outline = {g.loop(0).begin(), g.loop(0).end()};
              // Screws across the hub's wall are left out, as the solver leaves them out.
              const bool keepScrews =
                  !(fit.hub && set.screwBand && crossesCircle(*set.screwBand, fit.hub->r));
              s.holes =
                  keepScrews || !holes ? set.loops : holeSet(bore, ScrewParams{}, limits).loops;
              s.body = body;
              s.chamfer = chamfer;
              s.rStart = g.rFlank;
              if (fit.hub) s.hub = SolidHub{fit.hub->r, fit.hub->width, fit.hub->side};
              SCOPED_TRACE(::testing::Message()
                           << N << " teeth, holes " << holes << ", chamfer " << chamfer
                           << ", hub side " << int(side) << " d " << d << " w " << w);
              const SolidMesh mesh = sprocketSolid(s, tol);
              EXPECT_EQ(closedMeshProblem(mesh), "");
              EXPECT_EQ(thinTriangleProblem(mesh), "");
              // The hub's height is kept to within the thinnest band a solid has.
              const double top = !fit.hub                         ? body / 2
                                 : fit.hub->side == HubSide::Both ? fit.hub->width / 2
                                                                  : fit.hub->width - body / 2;
              EXPECT_NEAR(zRange(mesh).second, std::max(top, body / 2), 0.001);
            }
          }
        }
      }
    }
  }
}

TEST(LinkSolid, PlatesRollersAndPinsEachClosedWithTheirSpans) {
  const ChainSpec& chain = chainForKey("04C");
  for (const auto& [kind, span] : std::vector<std::pair<LinkKind, double>>{
           {LinkKind::Inner, 2.31}, {LinkKind::Outer, 3.184}}) {
    const SolidMesh mesh = linkSolid(kind, chain, 0.01);
    EXPECT_EQ(closedMeshProblem(mesh), "");
    const auto [lo, hi] = zRange(mesh);
    EXPECT_NEAR(lo, -span, 1e-12);
    EXPECT_NEAR(hi, span, 1e-12);
    EXPECT_NEAR(mesh.z1, span, 1e-12);
    // Two plates of t, two round pieces of their radius: the volume of its pieces.
    const bool outer = kind == LinkKind::Outer;
    const double plate = loopArea(linkPlate(chain.p, outer ? chain.hOuter : chain.hInner,
                                            outer ? kOuterPlateWaist : kInnerPlateWaist),
                                  0.01);
    const double r = outer ? chain.pin / 2 : chain.d1 / 2;
    const double h = outer ? 2 * span : chain.b1 - 0.2 * chain.t;
    EXPECT_NEAR(signedVolume(mesh), 2 * plate * chain.t + 2 * kPi * r * r * h,
                0.01 * (2 * 30 * chain.t + 2 * 2 * kPi * r * h));
  }
}

// Every chain of the table, both kinds of link, coarse and fine.
TEST(LinkSolid, EveryChainsLinksAreClosedWithWholeTriangles) {
  for (const ChainSpec& chain : chainTable()) {
    for (const LinkKind kind : {LinkKind::Inner, LinkKind::Outer}) {
      for (const double tol : {0.05, 0.001}) {
        SCOPED_TRACE(::testing::Message() << chain.key << " " << int(kind) << " at " << tol);
        const SolidMesh mesh = linkSolid(kind, chain, tol);
        EXPECT_EQ(closedMeshProblem(mesh), "");
        EXPECT_EQ(thinTriangleProblem(mesh), "");
      }
    }
  }
}

}  // namespace
}  // namespace cw
