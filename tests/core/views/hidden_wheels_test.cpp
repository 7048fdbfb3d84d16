// Which wheels of a stack on one centre the wheels drawn after them hide.
#include "core/views/hidden_wheels.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace cw
