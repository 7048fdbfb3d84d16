// Which wheels of a stack on one centre the wheels drawn after them hide.
#include "core/views/hidden_wheels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/views/scene_path.h"

namespace cw {
namespace {

std::shared_ptr<const ScenePath> bore(double r) {
  auto path = std::make_shared<ScenePath>();
  path->moveTo({r, 0});
  path->arcTo(r, true, true, {-r, 0});
  path->arcTo(r, true, true, {r, 0});
  path->close();
  return path;
}

const int kToothShape = 0;  // any address: only compared
const std::shared_ptr<const ScenePath> kBore = bore(2);

// Drawing reaching 10 units, solid to 8; a larger wheel reaching 22, solid to 20; the bore
// the same in both.
const WheelCover kSmall{10, 6, 8, nullptr, nullptr, kBore};
const WheelCover kLarge{22, 15, 20, nullptr, nullptr, kBore};
// Solid parts just inside and just outside the margin a small wheel's drawing needs.
const WheelCover kJustShort{22, 15, 10 + kHideMarginPx - 0.01, nullptr, nullptr, kBore};
const WheelCover kJustEnough{22, 15, 10 + kHideMarginPx, nullptr, nullptr, kBore};
// The large wheel with another bore, and with the same bore held by another path.
const WheelCover kOtherBore{22, 15, 20, nullptr, nullptr, bore(3)};
const WheelCover kSameBoreElsewhere{22, 15, 20, nullptr, nullptr, bore(2)};
// Wheels of one shape: teeth reaching 10, solid to 8, the label within 5 (or beyond the solid).
const WheelCover kToothed{10, 5, 8, &kToothShape, nullptr, kBore};
const WheelCover kToothedWideLabel{10, 7, 8, &kToothShape, nullptr, kBore};

WheelOnScreen at(const WheelCover& cover, double strength = 0.8, double turn = 0,
                 Point centre = {100, 50}) {
  WheelOnScreen w;
  w.cover = &cover;
  w.spin = {std::cos(turn), -std::sin(turn), std::sin(turn), std::cos(turn), centre.x, centre.y};
  w.scale = 1;
  w.strength = strength;
  return w;
}

struct Case {
  std::string name;
  std::vector<WheelOnScreen> wheels;  // in drawing order
  std::vector<std::uint8_t> hidden;
};

TEST(HiddenWheels, LaterWheelsOnTheSameCentreHideWhatTheyCoverWell) {
  const WheelOnScreen large = at(kLarge);
  const std::vector<Case> cases = {
      {"four translucent covers let through 0.2^4",
       {at(kSmall), large, large, large, large},
       {1, 0, 0, 0, 0}},
      {"three let through too much", {at(kSmall), large, large, large}, {0, 0, 0, 0}},
      {"one opaque cover is enough", {at(kSmall), at(kLarge, 1)}, {1, 0}},
      {"covers drawn before do not hide",
       {large, large, large, large, at(kSmall)},
       {0, 0, 0, 0, 0}},
      {"a larger wheel under smaller ones shows",
       {large, at(kSmall, 1), at(kSmall, 1), at(kSmall, 1), at(kSmall, 1)},
       {0, 0, 0, 0, 0}},
      {"a solid part short of the drawing and its margin", {at(kSmall), at(kJustShort, 1)}, {0, 0}},
      {"a solid part that clears them", {at(kSmall), at(kJustEnough, 1)}, {1, 0}},
      {"another centre, however close", {at(kSmall), at(kLarge, 1, 0, {100, 50.001})}, {0, 0}},
      {"another bore shows the wheel under it", {at(kSmall), at(kOtherBore, 1)}, {0, 0}},
      {"the same bore in another path hides", {at(kSmall), at(kSameBoreElsewhere, 1)}, {1, 0}},
      {"dimmed covers hide little",
       {at(kSmall), at(kLarge, 0.24), at(kLarge, 0.24), at(kLarge, 0.24), at(kLarge, 0.24),
        at(kLarge, 0.24)},
       {0, 0, 0, 0, 0, 0}},
      {"a body not drawn hides nothing", {at(kSmall), at(kLarge, 0)}, {0, 0}},
      {"equal wheels at the same turn repeat every edge",
       {at(kToothed), at(kToothed), at(kToothed), at(kToothed), at(kToothed)},
       {1, 0, 0, 0, 0}},
      {"equal wheels turned apart show each other's teeth",
       {at(kToothed, 0.8, 0.1), at(kToothed), at(kToothed), at(kToothed), at(kToothed)},
       {0, 0, 0, 0, 0}},
      {"a label beyond the solid part of an equal wheel shows",
       {at(kToothedWideLabel), at(kToothed), at(kToothed), at(kToothed), at(kToothed)},
       {0, 0, 0, 0, 0}},
      {"stacks on two centres are judged apart",
       {at(kSmall, 0.8, 0, {0, 0}), at(kSmall), at(kLarge, 1), at(kLarge, 1, 0, {0, 1})},
       {0, 1, 0, 0}},
      {"not a wheel: drawn and hiding nothing",
       {at(kSmall), WheelOnScreen{}, at(kLarge, 1)},
       {1, 0, 0}},
  };
  HiddenWheels finder;
  for (const Case& c : cases) {
    const std::vector<std::uint8_t>& hidden = finder.find(c.wheels);
    EXPECT_EQ(hidden, c.hidden) << c.name;
  }
}

TEST(HiddenWheels, AThousandEqualWheelsLeaveTheTopFourAndAWheelWithNoCoverStays) {
  std::vector<WheelOnScreen> wheels(1000, at(kToothed));
  // A wheel off the stack's centre whose coordinates are not numbers is drawn.
  wheels[500] = at(kToothed, 0.8, 0, {std::nan(""), 0});
  HiddenWheels finder;
  const std::vector<std::uint8_t>& hidden = finder.find(wheels);
  for (std::size_t i = 0; i < wheels.size(); ++i)
    EXPECT_EQ(hidden[i], i == 500 || i >= 996 ? 0 : 1) << i;
}

// Wheels judged on a 200 × 200 stage, where the covers over each cell of it count wherever
// their centres stand.
const WheelCover kSpeck{2, 0, 0, nullptr, nullptr, nullptr};   // reaches 2, covers nothing
const WheelCover kDisc{45, 0, 40, nullptr, nullptr, nullptr};  // solid to 40, no holes
WheelCover annulus(double open, double solid) {
  WheelCover c{solid + 2, 0, solid, nullptr, nullptr, nullptr};
  c.open = open;
  c.ring = true;
  return c;
}
const WheelCover kRing = annulus(20, 60);
// Solid parts about (1, 1) just reaching and just missing the far corner of the first cell
// with the margin.
const double kCornerAway = std::hypot(kCoverCellPx - 1, kCoverCellPx - 1) + kHideMarginPx;
const WheelCover kJustReachesCorner{20, 0, kCornerAway + 0.01, nullptr, nullptr, nullptr};
const WheelCover kJustMissesCorner{20, 0, kCornerAway - 0.01, nullptr, nullptr, nullptr};
const Point kInFirstCell{kCoverCellPx / 2, kCoverCellPx / 2};

std::vector<WheelOnScreen> speckUnder(const WheelOnScreen& cover, std::size_t count,
                                      Point speck = {130, 100}) {
  std::vector<WheelOnScreen> wheels(1 + count, cover);
  wheels[0] = at(kSpeck, 0.8, 0, speck);
  return wheels;
}

std::vector<std::uint8_t> firstHidden(std::size_t count) {
  std::vector<std::uint8_t> hidden(1 + count, 0);
  hidden[0] = 1;
  return hidden;
}

TEST(HiddenWheels, OnAStageCoversCountPerCellWhereverTheirCentres) {
  const WheelOnScreen disc = at(kDisc, 0.2, 0, {110, 100});
  const WheelOnScreen ring = at(kRing, 1, 0, {100, 100});
  const std::vector<Case> cases = {
      {"28 translucent discs on another centre let through 0.8^28", speckUnder(disc, 28),
       firstHidden(28)},
      {"27 let through too much", speckUnder(disc, 27), std::vector<std::uint8_t>(28, 0)},
      {"a ring's rim hides what lies wholly within it", speckUnder(ring, 1), {1, 0}},
      {"a ring's open middle hides nothing on its centre", speckUnder(ring, 1, {100, 100}), {0, 0}},
      {"nor off it, inside its teeth", speckUnder(ring, 1, {118, 100}), {0, 0}},
      {"a wheel reaching out of the cover shows",
       speckUnder(at(kDisc, 1, 0, {110, 100}), 1, {110 + 39, 100}),
       {0, 0}},
      {"a solid part reaching the cell's far corner with the margin",
       speckUnder(at(kJustReachesCorner, 1, 0, {1, 1}), 1, kInFirstCell),
       {1, 0}},
      {"one just short of it",
       speckUnder(at(kJustMissesCorner, 1, 0, {1, 1}), 1, kInFirstCell),
       {0, 0}},
      {"wholly off the stage shows nothing", {at(kSpeck, 0.8, 0, {-3, 100}), disc}, {1, 0}},
      {"partly on it shows", {at(kSpeck, 0.8, 0, {1, 100}), disc}, {0, 0}},
      {"covers drawn before do not hide",
       {disc, disc, disc, disc, at(kSpeck, 1, 0, {130, 100})},
       {0, 0, 0, 0, 0}},
  };
  HiddenWheels finder;
  for (const Case& c : cases) {
    EXPECT_EQ(finder.find(c.wheels, 200, 200), c.hidden) << c.name;
    // Without the stage only stacks on one centre are judged; a ring is no disc there either.
    const std::vector<std::uint8_t>& alone = finder.find(c.wheels);
    EXPECT_EQ(std::count(alone.begin(), alone.end(), 1), 0) << c.name;
  }
}

TEST(HiddenWheels, EachCallCountsTheCellsAfresh) {
  // A larger stage, then a smaller one: nothing of the first call's covers is left.
  HiddenWheels finder;
  const std::vector<WheelOnScreen> covered = speckUnder(at(kDisc, 1, 0, {110, 100}), 1);
  EXPECT_EQ(finder.find(covered, 400, 300), std::vector<std::uint8_t>({1, 0}));
  const std::vector<WheelOnScreen> open = {at(kSpeck, 0.8, 0, {130, 100}),
                                           at(kSpeck, 0.8, 0, {60, 60})};
  EXPECT_EQ(finder.find(open, 200, 200), std::vector<std::uint8_t>({0, 0}));
}

}  // namespace
}  // namespace cw
