// A planetary set's teeth edits: the ring follows sun and planets within its range, and a
// ring edit that would leave the sun out of range is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/app/warnings.h"
#include "core/panel/property_rules.h"
#include "core/sim/solve_geometry.h"

namespace cw {
namespace {

TEST(PlanetaryTeeth, SunAndPlanetCarryTheRingUpToItsLimit) {
  PlanetaryRecord set;
  setPlanetarySunTeeth(set, 20);
  EXPECT_EQ(set.ringN, 38);
  setPlanetaryPlanetTeeth(set, 10);
  EXPECT_EQ(set.ringN, 40);
  setPlanetarySunTeeth(set, 300);
  setPlanetaryPlanetTeeth(set, 300);
  EXPECT_EQ(set.ringN, 400);  // not 900

  // The held ring breaks the rule and the set says so.
  Document doc = createDocument();
  TrainObject obj = createObject(ObjectType::Planetary, 2);
  obj.parentId = 1;
  obj.connection = Connection::Axle;
  obj.planetary() = set;
  doc.objects[2] = obj;
  GeometryCache cache;
  const Solution sol = solveGeometry(doc, cache);
  const std::vector<std::string> warnings = warningTexts(doc, sol, 2);
  EXPECT_NE(
      std::find(warnings.begin(), warnings.end(), "Ring teeth must equal sun + 2 × planet teeth"),
      warnings.end());
}

TEST(PlanetaryTeeth, RingEditMovesTheSunOrIsRefused) {
  PlanetaryRecord set;  // 12 / 9 / 30
  EXPECT_TRUE(setPlanetaryRingTeeth(set, 36));
  EXPECT_EQ(set.sunN, 18);
  EXPECT_FALSE(setPlanetaryRingTeeth(set, 21));  // sun 3
  EXPECT_EQ(set.ringN, 36);
  EXPECT_EQ(set.sunN, 18);
  EXPECT_TRUE(setPlanetaryRingTeeth(set, 22));  // sun 4
  EXPECT_EQ(set.sunN, 4);
  set.planetN = 4;
  EXPECT_FALSE(setPlanetaryRingTeeth(set, 400));  // sun 392 is beyond 300
  EXPECT_EQ(set.ringN, 22);
}

}  // namespace
}  // namespace cw
