// The status line's texts: drive turns, a gear with its mesh partners and the tooth pairs in
// contact (none inside a gap), racks, planetary, chain and belt sets, and the hints.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_fixtures.h"
#include "core/app/status_lines.h"
#include "core/common/math.h"
#include "core/geometry/geometry_cache.h"
#include "core/model/train_edit.h"
#include "core/sim/solve_geometry.h"

namespace cw {
namespace {

using Lines = std::vector<std::string>;

struct Train {
  Document doc = createDocument();
  GeometryCache cache;
  Solution geo;
  Kinematics kin;

  int add(int parent, ObjectType type, Connection connection) {
    const int id = *addChildObject(doc, parent, type);
    setConnection(doc, id, connection);
    return id;
  }
  Lines at(double driveTurns, std::optional<int> selected) {
    geo = solveGeometry(doc, cache);
    kin = solveKinematics(doc, geo);
    return statusLines(doc, geo, kin, {driveTurns * 2 * kPi}, selected);
  }
};

TEST(StatusLines, DrivesWithoutASelectionCountUpAtTheirSpeed) {
  testing::StoreBench b;
  b.store.select(std::nullopt);
  EXPECT_EQ(b.store.statusLines(), Lines{"D1 0 rev"});
  // 6 rpm: a tenth of a turn per second, in frames of 50 ms.
  double now = 0;
  auto run = [&](double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / 0.05 + 0.5); ++i)
      b.store.stepAnimation(0.05, now += 0.05);
  };
  run(1);
  EXPECT_EQ(b.store.statusLines(), Lines{"D1 0.1 rev"});
  run(4);
  EXPECT_EQ(b.store.statusLines(), Lines{"D1 0.5 rev"});
}

TEST(StatusLines, AGearWithItsPartnersAndTheTeethInContact) {
  Train t;
  const int g2 = t.add(1, ObjectType::Gear, Connection::Mesh);
  const int g3 = t.add(g2, ObjectType::Gear, Connection::Mesh);
  t.doc.objects.at(g3).gear().N = 30;
  const Lines driver = t.at(0.5, 1);
  ASSERT_EQ(driver.size(), 3u);
  EXPECT_EQ(driver[0], "#1 15T 0.5 rev");
  EXPECT_EQ(driver[1], "#2 15T -0.5 rev");
  const Lines middle = t.at(0.5, g2);
  ASSERT_EQ(middle.size(), 4u);
  EXPECT_EQ(middle[0], "#2 15T -0.5 rev");
  EXPECT_EQ(middle[1], "#1 15T 0.5 rev");
  EXPECT_EQ(middle[2], "#3 30T 0.25 rev");

  // Over one base pitch of drive 1 one or two pairs touch; two for a share of the pitch of
  // the contact ratio less one.
  const double ratio = t.geo.pairs.at(g2).contactRatio;
  ASSERT_GT(ratio, 1);
  ASSERT_LT(ratio, 2);
  const int steps = 3000;
  int two = 0;
  for (int i = 0; i < steps; ++i) {
    const std::string last = t.at((i + 0.5) / steps / 15, 1).back();
    if (last == "2 tooth pairs in contact")
      ++two;
    else
      ASSERT_EQ(last, "1 tooth pair in contact") << i;
  }
  EXPECT_NEAR(static_cast<double>(two) / steps, ratio - 1, 0.005);

  // A gear on its parent's axle has no mesh and no count.
  Train axle;
  const int onAxle = axle.add(1, ObjectType::Gear, Connection::Axle);
  EXPECT_EQ(axle.at(0.25, onAxle), Lines{"#" + std::to_string(onAxle) + " 15T 0.25 rev"});
}

TEST(StatusLines, AMeshInsideItsGapHasNoTeethInContact) {
  testing::StoreBench b;
  int g2 = 0;
  b.store.edit("", [&](Document& d) {
    g2 = *addChildObject(d, 1, ObjectType::Gear);
    setConnection(d, g2, Connection::Mesh);
    d.objects.at(1).gear().backlash = 0.2;
    d.objects.at(g2).gear().backlash = 0.2;
  });
  b.store.select(1);
  for (int i = 1; i <= 10; ++i) b.store.stepAnimation(0.05, 0.05 * i);
  const Lines forward = b.store.statusLines();
  ASSERT_EQ(forward.size(), 3u);
  EXPECT_NE(forward[2], "0 tooth pairs in contact");
  b.store.edit("", [](Document& d) { d.drives[0].rpm = -6; });
  // Back through half the gap (a lag is half the play as an angle of the child).
  const double lag = b.store.geo().pairs.at(g2).lag;
  const double omega = 6 * 2 * kPi / 60;
  b.store.stepAnimation(lag / omega, 0.55);
  const Lines gap = b.store.statusLines();
  ASSERT_EQ(gap.size(), 3u);
  EXPECT_EQ(gap[1], forward[1]);  // the driven gear waits
  EXPECT_EQ(gap[2], "0 tooth pairs in contact");
  // Through the rest of the gap the other flanks touch.
  b.store.stepAnimation(2 * lag / omega, 0.6);
  EXPECT_NE(b.store.statusLines()[2], "0 tooth pairs in contact");
}

TEST(StatusLines, RackTravelInTheUnitSystem) {
  Train t;
  const int rack = t.add(1, ObjectType::Rack, Connection::Mesh);
  // One turn of a 15 mm pitch radius: 30π = 94.2 mm along the rack.
  Lines lines = t.at(1, rack);
  ASSERT_EQ(lines.size(), 3u);
  const std::string prefix = "#" + std::to_string(rack) + " rack travel ";
  ASSERT_EQ(lines[0].rfind(prefix, 0), 0u) << lines[0];
  std::string travel = lines[0].substr(prefix.size());
  if (travel[0] == '-') travel.erase(0, 1);
  EXPECT_EQ(travel, "94.2 mm");
  EXPECT_EQ(lines[1], "#1 15T 1 rev");
  t.doc.settings.unitSystem = UnitSystem::Imperial;
  lines = t.at(1, rack);
  EXPECT_NE(lines[0].find("3.7 in"), std::string::npos) << lines[0];  // 94.25 / 25.4
}

TEST(StatusLines, SetsShowTheirMembersAndWheels) {
  Train t;
  const int set = t.add(1, ObjectType::Planetary, Connection::Axle);
  const int chain = t.add(1, ObjectType::Chain, Connection::Axle);
  const int belt = t.add(1, ObjectType::Belt, Connection::Axle);
  // Sun 12, ring 30 fixed: the carrier makes 12 / 42 of the sun's turn.
  Lines lines = t.at(1, set);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "sun 1 rev");
  EXPECT_EQ(lines[1], "carrier 0.29 rev");
  EXPECT_EQ(lines[2], "ring 0 rev");
  EXPECT_GT(std::stoi(lines[3]), 0);
  EXPECT_EQ(lines[3].substr(lines[3].find(' ')), " contacts");

  // 18 and 12 teeth: wheel B makes 1.5 turns.
  lines = t.at(1, chain);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "A 18T 1 rev");
  EXPECT_EQ(lines[1], "B 12T 1.5 rev");
  const int links = t.geo.find(chain)->chain->count;
  const std::string seated = " of " + std::to_string(links) + " rollers seated";
  ASSERT_GT(lines[2].size(), seated.size());
  EXPECT_EQ(lines[2].substr(lines[2].size() - seated.size()), seated);
  EXPECT_GT(std::stoi(lines[2]), 0);

  // 20 and 32 grooves, 62 belt teeth.
  lines = t.at(1, belt);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "A 20T 1 rev");
  EXPECT_EQ(lines[1], "B 32T 0.63 rev");
  EXPECT_EQ(lines[2].substr(lines[2].find(' ')), " of 62 belt teeth engaged");
  t.doc.objects.at(belt).belt().belt = "FLAT";
  lines = t.at(1, belt);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "A 1 rev");
}

TEST(StatusLines, UnplacedSelectionAndTheHints) {
  Train t;
  EXPECT_TRUE(t.at(0, 99).empty());
  EXPECT_EQ(statusHint(false), "wheel: zoom \u00B7 drag: pan \u00B7 double-click: fit");
  EXPECT_EQ(statusHint(true),
            "wheel: zoom \u00B7 drag: rotate \u00B7 shift-drag: pan \u00B7 double-click: fit");
}

}  // namespace
}  // namespace cw
