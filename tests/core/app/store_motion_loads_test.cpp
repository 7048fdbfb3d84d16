// The store's lost motion (kept through frames, dropped and restarted by the setting and by
// a reset) and its loads, recomputed on every refresh.
#include <gtest/gtest.h>

#include "app_fixtures.h"
#include "core/common/math.h"
#include "core/model/drives.h"
#include "core/model/train_edit.h"

namespace cw {
namespace {

struct PlayBench : testing::StoreBench {
  int g2 = 0;
  PlayBench() {
    store.edit("", [&](Document& d) {
      g2 = *addChildObject(d, 1, ObjectType::Gear);
      setConnection(d, g2, Connection::Mesh);
      d.objects.at(1).gear().backlash = 0.2;
      d.objects.at(g2).gear().backlash = 0.2;
    });
  }
  const ObjectState& child() const { return *store.kin().find(g2); }
};

TEST(StoreLostMotion, FramesKeepTheGapAndTheSettingSwitchesItOffAndOn) {
  PlayBench b;
  EXPECT_TRUE(b.child().phase.has_value());
  EXPECT_EQ(b.child().flank, 1);
  b.store.stepAnimation(0.05, 0.05);  // 6 rpm: 0.0314 rad forward
  ASSERT_GT(b.store.animation().thetas[0], 0.03);
  const double before = formValue(b.child().rot, b.store.animation().thetas);
  b.store.edit("", [](Document& d) { d.drives[0].rpm = -6; });
  // Back by one lag (half the gap): the child stands still in its gap.
  const double lag = b.store.geo().pairs.at(b.g2).lag;
  b.store.stepAnimation(lag / (6 * 2 * kPi / 60), 0.1);
  EXPECT_EQ(b.child().flank, 0);
  EXPECT_NEAR(formValue(b.child().rot, b.store.animation().thetas), before, 1e-12);

  b.store.editSettings("lostMotion", [](Settings& s) { s.view.lostMotion = false; });
  EXPECT_EQ(b.child().flank, 1);
  EXPECT_FALSE(b.child().phase.has_value());
  EXPECT_TRUE(b.store.lostMotionMemory().empty());
  b.store.editSettings("lostMotion", [](Settings& s) { s.view.lostMotion = true; });
  EXPECT_EQ(b.child().flank, 1);
  EXPECT_NEAR(b.child().meshTake, b.child().meshRef, 1e-15);
}

TEST(StoreLostMotion, LoadsFollowEveryRefresh) {
  PlayBench b;
  EXPECT_NEAR(*b.store.forces().byId.at(1).links.at(0).Ft, 66.67, 0.005);
  b.store.edit("", [](Document& d) { d.drives[0].load.value = 2; });
  EXPECT_NEAR(b.store.forces().byId.at(b.g2).Tin, 2, 1e-9);
}

// Drive 1 into the sun of a default set, its ring driven at 3 rpm by a second drive: the
// ring's coupled torque and power in the second drive's note and read-only load.
TEST(StoreLoads, DriveNotesGiveTheInputAndTheCoupledRequirement) {
  testing::StoreBench b;
  b.store.edit("", [](Document& d) {
    const int set = *addChildObject(d, 1, ObjectType::Planetary);
    setConnection(d, set, Connection::Axle);
    setRole(d, set, Member::Ring, Role::Input2);
    d.drives.at(1).rpm = 3;
  });
  ASSERT_EQ(b.store.doc().drives.size(), 2u);
  EXPECT_EQ(b.store.driveNote(0), "Input: 1 N\u00B7m \u00B7 0.63 W");
  EXPECT_EQ(b.store.driveNote(1), "Coupled to Drive 1: 2.5 N\u00B7m \u00B7 0.79 W");
  EXPECT_EQ(b.store.driveNote(2), "");
  EXPECT_FALSE(b.store.requiredLoad(0));
  EXPECT_NEAR(*b.store.requiredLoad(1), 2.5, 1e-12);
  b.store.edit("", [](Document& d) { d.drives.at(1).load.mode = LoadMode::Power; });
  EXPECT_NEAR(*b.store.requiredLoad(1), 0.785, 0.0005);
  b.store.editSettings("unitSystem", [](Settings& s) { s.unitSystem = UnitSystem::Imperial; });
  EXPECT_EQ(b.store.driveNote(1).rfind("Coupled to Drive 1: 22.127 lbf\u00B7in \u00B7 0 hp", 0), 0u)
      << b.store.driveNote(1);
}

TEST(StoreLostMotion, ResetAndANewDocumentEmptyTheMemory) {
  PlayBench b;
  EXPECT_FALSE(b.store.lostMotionMemory().empty());
  b.store.resetAnimation();
  EXPECT_TRUE(b.store.lostMotionMemory().empty());
  b.store.refresh();
  EXPECT_FALSE(b.store.lostMotionMemory().empty());
  b.store.newDocument();
  EXPECT_TRUE(b.store.lostMotionMemory().empty());
}

}  // namespace
}  // namespace cw
