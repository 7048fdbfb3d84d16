// The animation clock: easing, play and stop, back and forth, hand turns and throws.
#include "core/sim/animation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/common/math.h"
#include "sim_fixtures.h"

namespace cw {
namespace {

// A document with its walk, re-walked whenever the clock asks.
struct AnimationRig {
  // The callbacks below capture this, so a rig must stay where it was built; those of a copy would
  // still read and re-walk the first one.
  Document doc = createDocument();
  testing::Solved solved;
  AnimationState anim;
  AnimationHost host;

  AnimationRig() {
    testing::solve(doc, solved);
    // The clock keeps an angle and a direction per drive, so its state is fitted to the document's
    // drives before the first step.
    fitDrives(anim, doc.drives.size());
    host.doc = &doc;
    host.kinematics = [this]() -> const Kinematics& { return solved.kin; };
    // Walks again over the geometry already solved, with the directions and the hand the clock
    // holds now. A test that changes the shape of the train must call testing::solve itself.
    host.rewalk = [this] {
      KinematicsOptions options;
      options.driveDirs = anim.driveDirs;
      options.hand = anim.driveHand;
      solved.kin = solveKinematics(doc, solved.geo, options);
    };
  }
};

TEST(Clock, AdvancesDrivesAtTheirRpmAndCapsTheFrame) {
  AnimationRig rig;
  stepAnimation(rig.anim, rig.host, 0.05, 0.05);
  // Drive one runs at 6 rpm, or 0.628 rad/s, so 0.05 s gives about 0.0314 rad.
  EXPECT_NEAR(rig.anim.thetas[0], 6 * 2 * kPi / 60 * 0.05, 1e-12);
  stepAnimation(rig.anim, rig.host, 5.0, 5.05);  // a stall counts as 0.1 s
  EXPECT_NEAR(rig.anim.thetas[0], 6 * 2 * kPi / 60 * 0.15, 1e-12);
}

TEST(Clock, PlayStopFreezeAndReset) {
  AnimationRig rig;
  togglePlay(rig.anim);
  // The toggle changes only the target; the speed follows in later steps.
  EXPECT_EQ(rig.anim.targetSpeed, 0);
  EXPECT_FALSE(isStopped(rig.anim));  // easing down
  // Five seconds are about 14 time constants of 0.35 s, so less than a millionth of the speed is
  // left to the easing.
  for (int i = 0; i < 100; ++i) stepAnimation(rig.anim, rig.host, 0.05, i * 0.05);
  EXPECT_TRUE(isStopped(rig.anim));
  togglePlay(rig.anim);
  EXPECT_EQ(rig.anim.targetSpeed, 1);
  stepAnimation(rig.anim, rig.host, 0.05, 5.05);
  // One step up from rest gives about 0.133. The tight tolerance also shows that the stop left no
  // remainder in the speed.
  EXPECT_NEAR(rig.anim.speed, 1 - std::exp(-0.05 / 0.35), 1e-12);

  // Freezing stops at once, without easing, and keeps the angles; only the reset takes them back
  // to 0.
  freeze(rig.anim);
  EXPECT_TRUE(isStopped(rig.anim));
  EXPECT_NE(rig.anim.thetas[0], 0);
  resetAnimation(rig.anim);
  EXPECT_EQ(rig.anim.thetas[0], 0);
}

TEST(BackAndForth, FullSpeedRunsOrHalfCosineEasing) {
  // ease 0: full speed one way for the whole interval, then the other way.
  EXPECT_EQ(backForthFactor(2, 0, 0.5), 1);
  EXPECT_EQ(backForthFactor(2, 0, 1.99), 1);
  // The runs are 2 s long, so 2.5 falls in the second, backward one and 4.5 in the third, forward
  // again.
  EXPECT_EQ(backForthFactor(2, 0, 2.5), -1);
  EXPECT_EQ(backForthFactor(2, 0, 4.5), 1);
  // ease 1: a half cosine over each run, top speed only in the middle.
  EXPECT_NEAR(backForthFactor(2, 1, 0.5), 0.5, 1e-12);
  EXPECT_NEAR(backForthFactor(2, 1, 1.0), 1, 1e-12);
  // Half a second into a run is a quarter of it: (1 - cos(π/2)) / 2 = 0.5, negative here because
  // the second run goes backwards.
  EXPECT_NEAR(backForthFactor(2, 1, 2.5), -0.5, 1e-12);
  EXPECT_NEAR(backForthFactor(2, 1, 0.0), 0, 1e-12);
}

TEST(BackAndForth, TurningPointFlipsTheLoadedFlanks) {
  AnimationRig rig;
  rig.doc.drives[0].backForth = BackForth{true, 0.2, 0.0, JsonValue()};
  // Three steps of 0.1 s carry the clock past the end of the 0.2 s run.
  for (int i = 0; i < 3; ++i) stepAnimation(rig.anim, rig.host, 0.1, i * 0.1);
  ASSERT_TRUE(rig.anim.driveDirs[0]);
  EXPECT_EQ(*rig.anim.driveDirs[0], -1);
  // This direction changes only when the clock calls rewalk, so it shows that the turning point
  // asked for a new walk.
  EXPECT_EQ(rig.solved.kin.dirs[0], -1);
}

TEST(HandTurn, OnlyWhenStoppedAndNeverOnPlanets) {
  AnimationRig rig;
  const Point grab{17, 0};
  // The clock starts at full speed, so the grab is refused until the freeze.
  EXPECT_FALSE(startTurn(rig.anim, rig.host, {1, "body"}, grab, 0));
  freeze(rig.anim);
  EXPECT_TRUE(startTurn(rig.anim, rig.host, {1, "body"}, grab, 0));
  endTurn(rig.anim, rig.host, 0.2);

  AnimationRig set;
  const int id = testing::addChild(set.doc, 1, ObjectType::Planetary, Connection::Axle);
  testing::solve(set.doc, set.solved);
  freeze(set.anim);
  // The same stopped set refuses its planet and accepts its sun, so the refusal comes from the
  // part and not from the motion.
  EXPECT_FALSE(startTurn(set.anim, set.host, {id, "planet:0"}, grab, 0));
  EXPECT_TRUE(startTurn(set.anim, set.host, {id, "sun"}, grab, 0));
}

TEST(HandTurn, FollowsThePointerAndASlowReleaseDoesNotThrow) {
  AnimationRig rig;
  freeze(rig.anim);
  ASSERT_TRUE(startTurn(rig.anim, rig.host, {1, "body"}, {17, 0}, 0));
  moveTurn(rig.anim, {0, 17}, 0.01);  // a quarter turn
  // The wheel follows over several frames instead of jumping, so it gets one second to close in on
  // the pointer.
  for (int i = 1; i <= 60; ++i) stepAnimation(rig.anim, rig.host, 1.0 / 60, 0.01 + i / 60.0);
  EXPECT_NEAR(rig.anim.thetas[0], kPi / 2, 1e-3);
  // The release comes 1.1 s after the pointer last moved.
  endTurn(rig.anim, rig.host, 0.01 + 0.1 + 1.0);  // last move long ago
  EXPECT_FALSE(rig.anim.throwing);
  // Set exactly to the pointer, up to the follow's 1e-9 rad dead zone.
  EXPECT_NEAR(rig.anim.thetas[0], kPi / 2, 1e-8);
}

TEST(HandTurn, FastReleaseThrowsAtMostFortyAndDecays) {
  AnimationRig rig;
  freeze(rig.anim);
  ASSERT_TRUE(startTurn(rig.anim, rig.host, {1, "body"}, {17, 0}, 0));
  double t = 0;
  for (int i = 1; i <= 6; ++i) {
    t = i / 60.0;
    // The pointer moves 0.9 rad per frame, or 54 rad/s at 60 frames a second, which is above the
    // limit of 40.
    moveTurn(rig.anim, {17 * std::cos(i * 0.9), 17 * std::sin(i * 0.9)}, t);
    stepAnimation(rig.anim, rig.host, 1.0 / 60, t);
  }
  endTurn(rig.anim, rig.host, t);
  ASSERT_TRUE(rig.anim.throwing);
  const double v0 = rig.anim.throwing->velocity;
  EXPECT_GT(std::fabs(v0), 0.05);
  EXPECT_LE(std::fabs(v0), 40);
  // A step of 0.1 s is the longest the clock counts in full, so the decay below can be checked
  // exactly: a throw at 40 rad/s would drop to about 34.7.
  stepAnimation(rig.anim, rig.host, 0.1, t + 0.1);
  ASSERT_TRUE(rig.anim.throwing);
  EXPECT_NEAR(rig.anim.throwing->velocity, v0 * std::exp(-0.1 / 0.7), 1e-9);
  int frames = 0;
  // The frame limit makes a throw that does not end fail the test instead of hanging it.
  while (rig.anim.throwing && frames < 10000) {
    stepAnimation(rig.anim, rig.host, 0.1, t + 0.1 * frames);
    ++frames;
  }
  EXPECT_FALSE(rig.anim.throwing);
  EXPECT_LT(frames, 10000);
}

}  // namespace
}  // namespace cw
