// Chain and belt sets in the solve and the walk: distances, links, wheel B's place and
// speed, children on wheel B, rollers seated and the hole and hub checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/common/math.h"
#include "sim_fixtures.h"

namespace cw {
namespace {

using testing::addChild;
using testing::findingKeys;

// The form is dereferenced without a check, so it must hold a value; its rate is taken against the
// directions the solve stored in kin.
double rateOf(const std::optional<DriveForm>& form, const Kinematics& kin) {
  return formRate(*form, kin.dirs);
}

TEST(WheelSets, DefaultChainAndBeltTurnWheelBAtTheToothRatio) {
  struct Case {
    ObjectType type;
    int count;
    double d, ratio;
  };
  // A ratio above 1 means wheel B turns faster: 18 teeth driving 12 give 1.5 turns of B per turn
  // of A, while 20 driving 32 give 0.625.
  for (const Case& k : {Case{ObjectType::Chain, 38, 72.7722, 18.0 / 12},
                        Case{ObjectType::Belt, 62, 89.4900, 20.0 / 32}}) {
    SCOPED_TRACE(static_cast<int>(k.type));
    Document doc = createDocument();
    // At a quarter turn the set points straight up, so its whole distance d falls into y and none
    // into x, which the position checks below rely on.
    const int set = addChild(doc, 1, k.type, Connection::Axle, kPi / 2);
    const int child = addChild(doc, set, ObjectType::Gear, Connection::Axle);
    testing::Solved s;
    testing::solve(doc, s);
    const ObjectGeometry& g = *s.geo.find(set);
    const int count = g.chain ? g.chain->count : g.belt->count;
    const double d = g.chain ? g.chain->d : g.belt->d;
    EXPECT_EQ(count, k.count);
    EXPECT_NEAR(d, k.d, 5e-5);
    const ObjectState& st = *s.kin.find(set);
    ASSERT_TRUE(st.B && st.chainParam);
    EXPECT_NEAR(rateOf(st.B, s.kin) / rateOf(st.A, s.kin), k.ratio, 1e-12);
    // The chain moves at the primary wheel's pitch speed, in pitches per turn of NA.
    EXPECT_NEAR(rateOf(st.chainParam, s.kin), -rateOf(st.A, s.kin), 1e-12);
    // Wheel B sits d along the set's angle; children hang on it and turn with it.
    EXPECT_NEAR(st.bx, st.x, 1e-9);
    EXPECT_NEAR(st.by, st.y + d, 1e-9);
    const ObjectState& c = *s.kin.find(child);
    EXPECT_NEAR(c.x, st.bx, 1e-9);
    EXPECT_NEAR(c.y, st.by, 1e-9);
    EXPECT_NEAR(rateOf(c.rot, s.kin), rateOf(st.B, s.kin), 1e-12);
    EXPECT_TRUE(findingKeys(s.geo, set).empty());
  }
}

TEST(WheelSets, FlatBeltsAndUnknownPresets) {
  Document doc = createDocument();
  const int flat = addChild(doc, 1, ObjectType::Belt, Connection::Axle);
  doc.objects.at(flat).belt().belt = "FLAT";
  // A target of 30 is too short: the middle-line radii 16 and 26 of the ratio check below add up
  // to 42, and that sum is the distance the solve returns.
  doc.objects.at(flat).belt().distanceTarget = 30;
  const int odd = addChild(doc, 1, ObjectType::Chain, Connection::Axle);
  doc.objects.at(odd).chain().chain = "XYZ";
  testing::Solved s;
  testing::solve(doc, s);
  const BeltSetGeometry& b = *s.geo.find(flat)->belt;
  EXPECT_TRUE(b.flat);
  EXPECT_EQ(b.count, 0);
  EXPECT_DOUBLE_EQ(b.d, 42);
  EXPECT_EQ(s.geo.find(flat)->r, 15);
  // Wheels turn at the ratio of the band's middle-line radii.
  const ObjectState& st = *s.kin.find(flat);
  EXPECT_NEAR(rateOf(st.B, s.kin) / rateOf(st.A, s.kin), 16.0 / 26.0, 1e-12);
  // An unknown key is replaced only in the solved geometry; the record keeps what was written, so
  // solving does not rewrite the document.
  EXPECT_EQ(s.geo.find(odd)->chain->chain->key, "08A");
  EXPECT_EQ(doc.objects.at(odd).chain().chain, "XYZ");
}

TEST(WheelSets, RollersSeatedFollowTheWraps) {
  Document doc = createDocument();
  const int set = addChild(doc, 1, ObjectType::Chain, Connection::Axle);
  testing::Solved s;
  testing::solve(doc, s);
  const ChainSetGeometry& c = *s.geo.find(set)->chain;
  const ChainPath& p = c.path;
  std::vector<int> seen;
  for (double theta = -7; theta < 7; theta += 0.05) {
    const int n = wheelsEngaged(p, c.count, c.NA, theta);
    // A wrap that is not a whole number of pitches holds either the whole number below it or one
    // more as the chain moves: 9.4 pitches would seat 9 or 10 rollers. Each wheel varies on its
    // own, so the bounds are summed.
    EXPECT_GE(n, std::floor(p.WA) + std::floor(p.WB));
    EXPECT_LE(n, std::ceil(p.WA) + std::ceil(p.WB));
    seen.push_back(n);
  }
  // Without this, a count frozen at one value inside the bounds would pass.
  EXPECT_NE(*std::min_element(seen.begin(), seen.end()),
            *std::max_element(seen.begin(), seen.end()));
  EXPECT_EQ(wheelsEngaged(p, 0, c.NA, 1), 0);
  EXPECT_EQ(wheelsEngaged(p, c.count, c.NA, std::nan("")), 0);
}

TEST(WheelSets, HoleAndHubChecksPerWheel) {
  Document doc = createDocument();
  const int set = addChild(doc, 1, ObjectType::Chain, Connection::Axle);
  ChainRecord& rec = doc.objects.at(set).chain();
  // The hub and the hole of wheel 0 are both given as 40, more than the wheel can take: the hub is
  // cut down to 29.0126 and the hole is dropped.
  rec.wheels[0].hub = {HubSide::One, 40, 10, {}};
  rec.wheels[0].hole = roundHole(40);
  // The Ø 4 bore and its wall need a hub above Ø 5.6.
  rec.wheels[1].hub = {HubSide::Both, 5, 10, {}};
  testing::Solved s;
  testing::solve(doc, s);
  EXPECT_EQ(findingKeys(s.geo, set),
            (std::vector<std::string>{"wheel-hole-left-out", "hub-trimmed", "hub-left-out"}));
  const std::vector<Finding>& found = s.geo.findings.at(set);
  EXPECT_EQ(found[0].other, 0);  // the wheel
  EXPECT_NEAR(found[1].value, 29.0126, 5e-5);
  EXPECT_EQ(found[1].other, 0);
  EXPECT_EQ(found[2].other, 1);
  const ChainSetGeometry& c = *s.geo.find(set)->chain;
  ASSERT_TRUE(c.hubs[0].hub);
  // The geometry stores a radius where the finding reports a diameter, hence the factor 2.
  EXPECT_NEAR(2 * c.hubs[0].hub->r, 29.0126, 5e-5);
  EXPECT_FALSE(c.hubs[1].hub);
  EXPECT_NEAR(c.body, 2.883, 1e-12);
  EXPECT_NEAR(c.chamfer, degrees(10), 1e-12);
}

// A screw circle across the hub's wall is left out everywhere (the solid cannot bore it),
// and said; one clear of the wall stays.
TEST(WheelSets, ScrewsAcrossTheHubWallAreLeftOut) {
  struct Case {
    double screwRadius;
    bool kept;
  };
  // The hub's outer wall is at radius 10 and a screw hole reaches 1.5 to either side of its
  // circle: 10 spans 8.5 to 11.5 and cuts the wall, while 12 starts at 10.5 and 6.5 ends at 8, so
  // both clear it.
  for (const Case& k : {Case{10, false}, Case{12, true}, Case{6.5, true}}) {
    Document doc = createDocument();
    const int set = addChild(doc, 1, ObjectType::Chain, Connection::Axle);
    ChainWheel& wheel = doc.objects.at(set).chain().wheels[0];
    wheel.hub = {HubSide::One, 20, 10, {}};
    wheel.screws.count = 4;
    wheel.screws.r = k.screwRadius;
    wheel.screws.d = 3;
    testing::Solved s;
    testing::solve(doc, s);
    const ChainSetGeometry& c = *s.geo.find(set)->chain;
    ASSERT_TRUE(c.hubs[0].hub) << k.screwRadius;
    // Five loops are the bore and four screw holes; one is the bore alone, so the screws go as a
    // group.
    EXPECT_EQ(c.holes[0]->loops.size(), k.kept ? 5u : 1u) << k.screwRadius;
    EXPECT_EQ(c.holes[0]->screwsDropped, !k.kept) << k.screwRadius;
    const std::vector<std::string> keys = findingKeys(s.geo, set);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "wheel-screws-left-out"), k.kept ? 0 : 1)
        << k.screwRadius;
  }
}

TEST(WheelSets, ExtremeTeethAndTargetsStayFinite) {
  for (double target : {0.0, 1.0, 1e5, -3.0}) {
    for (int N : {6, 200}) {
      Document doc = createDocument();
      const int chain = addChild(doc, 1, ObjectType::Chain, Connection::Axle);
      const int belt = addChild(doc, 1, ObjectType::Belt, Connection::Axle);
      doc.objects.at(chain).chain().distanceTarget = target;
      doc.objects.at(chain).chain().wheels[0].N = N;
      doc.objects.at(belt).belt().distanceTarget = target;
      doc.objects.at(belt).belt().wheels[1].N = N == 6 ? 8 : 300;
      testing::Solved s;
      testing::solve(doc, s);
      for (int id : {chain, belt}) {
        // Which distance results is left open; the check is only that a zero, negative or huge
        // target still yields usable numbers.
        const ObjectState& st = *s.kin.find(id);
        EXPECT_TRUE(std::isfinite(st.bx) && std::isfinite(st.by)) << target << " " << N;
        EXPECT_TRUE(std::isfinite(rateOf(st.B, s.kin)));
      }
    }
  }
}

}  // namespace
}  // namespace cw
