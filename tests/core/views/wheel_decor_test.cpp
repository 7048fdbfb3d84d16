// Wheel decorations: guides, markers, centre marks, label texts and label placement.
#include "core/views/wheel_decor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/common/math.h"
#include "core/geometry/gear_geometry.h"
#include "core/geometry/ring_geometry.h"
#include "core/sim/object_holes.h"
#include "core/views/stroke_font.h"

namespace cw {
namespace {

TrainObject gearObject(int id) {
  TrainObject obj;
  obj.id = id;
  obj.params = GearRecord{};
  return obj;
}

TrainObject ringObject(int id) {
  TrainObject obj;
  obj.id = id;
  obj.params = InternalRecord{};
  return obj;
}

// The hole set a solve gives the object, as the decorations read it from the solution.
GeometryCache holeCache;

HoleSet holesOf(const TrainObject& obj, const ObjectGeometry& g) {
  const auto holes = objectHoleSet(holeCache, obj, g.rf, g.rOut);
  return holes ? *holes : HoleSet{};
}

ObjectGeometry withHoles(const TrainObject& obj, ObjectGeometry g) {
  g.holes = objectHoleSet(holeCache, obj, g.rf, g.rOut);
  return g;
}

ObjectGeometry gearSolution(const GearGeometry& gear) {
  ObjectGeometry g;
  g.kind = ObjectType::Gear;
  g.gear = std::make_shared<const GearGeometry>(gear);
  g.r = gear.r;
  g.ra = gear.ra;
  g.rf = gear.rf;
  g.rb = gear.rb;
  return g;
}

ObjectGeometry defaultGear() {
  return gearSolution(gearGeometry({15, 2, degrees(20), 0, 0, 0, 0.002}));
}

// The default ring gear: 30 teeth, module 2, rim 6 mm.
ObjectGeometry defaultRing() {
  RingParams p;
  p.N = 30;
  p.m = 2;
  p.alpha = degrees(20);
  p.rim = 3;
  p.tol = 0.002;
  const RingGeometry ring = ringGeometry(p);
  ObjectGeometry g;
  g.kind = ObjectType::Internal;
  g.ring = std::make_shared<const RingGeometry>(ring);
  g.r = ring.r;
  g.ra = ring.ra;
  g.rf = ring.rf;
  g.rb = ring.rb;
  g.rOut = ring.rOut;
  return g;
}

// The label's strokes, from font height ymin to ymax, lie inside one of the bands.
bool insideSomeBand(const WheelLabel& label, const std::vector<LabelBand>& bands) {
  const TextExtent e = textExtent(label.text);
  const double low = label.radius + (e.ymin - 5) * label.size;
  const double high = label.radius + (e.ymax - 5) * label.size;
  for (const LabelBand& b : bands)
    if (low >= b.r0 - 1e-12 && high <= b.r1 + 1e-12) return true;
  return false;
}

TEST(WheelDecor, DefaultGear) {
  const std::map<std::string, WheelDecor> all =
      decor(gearObject(1), withHoles(gearObject(1), defaultGear()), UnitSystem::Metric);
  ASSERT_EQ(all.size(), 1u);
  const WheelDecor& d = all.at("body");
  ASSERT_EQ(d.guides.size(), 4u);
  const GuideKind kinds[] = {GuideKind::Root, GuideKind::Base, GuideKind::Ref, GuideKind::Tip};
  const double radii[] = {12.5, 14.0954, 15, 17};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(d.guides[i].kind, kinds[i]);
    EXPECT_NEAR(d.guides[i].radius, radii[i], 1e-4);
  }
  EXPECT_STREQ(guideKindName(d.guides[1].kind), "base");
  EXPECT_DOUBLE_EQ(d.marker.x, 15);
  EXPECT_EQ(d.marker.y, 0);
  EXPECT_DOUBLE_EQ(d.marker.r, 0.78);
  EXPECT_DOUBLE_EQ(d.mark, 1.8);
  EXPECT_EQ(d.hub, 0);
  ASSERT_TRUE(d.label);
  EXPECT_EQ(d.label->text, "*1 M2 N=15 D=30mm PA=20");
  EXPECT_NEAR(d.label->size, 0.467, 5e-4);
  // The preferred 9.225 mm is above the highest radius the band from 2.5 to 12.5 allows.
  EXPECT_NEAR(d.label->radius, 8.3, 1e-9);
  EXPECT_TRUE(insideSomeBand(*d.label, {{2.5, 12.5}}));

  const WheelDecor imperial =
      decor(gearObject(1), withHoles(gearObject(1), defaultGear()), UnitSystem::Imperial)
          .at("body");
  ASSERT_TRUE(imperial.label);
  EXPECT_EQ(imperial.label->text, "*1 N=15 Pitch D=1.181 P=12.7 PA=20");
}

TEST(WheelDecor, DefaultRing) {
  const ObjectGeometry g = defaultRing();
  const WheelDecor d =
      decor(ringObject(2), withHoles(ringObject(2), g), UnitSystem::Metric).at("body");
  ASSERT_EQ(d.guides.size(), 4u);
  EXPECT_EQ(d.guides[0].radius, g.rf);
  EXPECT_EQ(d.guides[1].radius, g.rb);
  EXPECT_NEAR(d.guides[2].radius, 30, 1e-12);
  EXPECT_EQ(d.guides[3].radius, g.ra);
  // Between tooth tips 0 and 1, half-way up the teeth.
  const double rm = (g.ra + g.rf) / 2;
  EXPECT_NEAR(d.marker.x, rm * std::cos(kPi / 30), 1e-12);
  EXPECT_NEAR(d.marker.y, rm * std::sin(kPi / 30), 1e-12);
  EXPECT_DOUBLE_EQ(d.marker.r, 0.78);
  EXPECT_DOUBLE_EQ(d.mark, 3.6);
  ASSERT_TRUE(d.label);
  EXPECT_EQ(d.label->text, "*2 M2 N=30 D=60mm PA=20");
  // A rim of about 6 mm is too narrow for the 0.6 mm size: the size fills a third of it
  // over the text's 6 font units, centred in the rim.
  EXPECT_NEAR(g.rOut - g.rf, 6, 0.1);
  EXPECT_NEAR(d.label->size, (g.rOut - g.rf) / 18, 1e-12);
  EXPECT_NEAR(d.label->radius, (g.rf + g.rOut) / 2, 1e-12);
  EXPECT_EQ(decor(ringObject(2), withHoles(ringObject(2), g), UnitSystem::Imperial)
                .at("body")
                .label->text,
            "*2 N=30 Pitch D=2.362 P=12.7 PA=20");
}

TEST(WheelDecor, LabelTexts) {
  TrainObject named = gearObject(3);
  named.name = "Drive";
  named.gear().helix.form = HelixForm::Helical;  // D from the transverse module 2/cos 20°
  EXPECT_EQ(
      decor(named, withHoles(named, defaultGear()), UnitSystem::Metric).at("body").label->text,
      "Drive *3 M2 N=15 D=31.93mm PA=20");
  EXPECT_EQ(gearLabelText("", 4, 27, 1.25, 1.25, degrees(14.5), UnitSystem::Metric),
            "*4 M1.25 N=27 D=33.75mm PA=14.5");
  EXPECT_EQ(gearLabelText("", 4, 27, 1.25, 1.25, degrees(14.5), UnitSystem::Imperial),
            "*4 N=27 Pitch D=1.329 P=20.32 PA=14.5");
  // The default planetary set with id 5.
  EXPECT_EQ(planetaryRingLabelText("", 5, 30, 2, 2, degrees(20), UnitSystem::Metric),
            "Planetary Gearset - *5 Ring - M2 N=30 D=60mm PA=20");
  EXPECT_EQ(planetaryRingLabelText("Box", 5, 30, 2, 2, degrees(20), UnitSystem::Imperial),
            "Box Planetary Gearset - *5 Ring - N=30 D=2.362 PA=20");
  EXPECT_EQ(sunLabelText(5, 12), "*5 Sun - N=12");
  EXPECT_EQ(planetLabelText(5, 9), "*5 Planet - N=9");
  // The default chain set with id 6.
  EXPECT_EQ(chainLabelText("", 6, 18, 12, 6.35, UnitSystem::Metric), "*6 N=18/12 P=6.35 mm");
  EXPECT_EQ(chainLabelText("", 6, 18, 12, 6.35, UnitSystem::Imperial), "*6 N=18/12 P=0.25 in");
  EXPECT_EQ(chainLabelText("", 6, 12, 18, std::nullopt, UnitSystem::Metric), "*6 N=12/18");
}

TEST(WheelDecor, PlanetaryChainAndBeltRows) {
  // Sun of a default set (12 teeth, module 2): r 12, rf 9.5, ra 14, Ø 4 hole.
  const HoleSet sunHoles = holeSet(holeParams(roundHole(4)), {}, wheelHoleLimits(9.5, 2));
  const WheelDecor sun = sunDecor({9.5, 0, 12, 14, 0}, 2, &sunHoles, sunLabelText(5, 12));
  ASSERT_EQ(sun.guides.size(), 3u);
  EXPECT_EQ(sun.guides[0].kind, GuideKind::Root);
  EXPECT_EQ(sun.guides[1].kind, GuideKind::Ref);
  EXPECT_EQ(sun.guides[2].kind, GuideKind::Tip);
  EXPECT_DOUBLE_EQ(sun.mark, 1.6);
  EXPECT_DOUBLE_EQ(sun.marker.x, 12);
  ASSERT_TRUE(sun.label);
  EXPECT_TRUE(insideSomeBand(*sun.label, {{2, 9.5}}));
  const WheelDecor planet = planetDecor({6.5, 0, 9, 11, 0}, 2, nullptr, planetLabelText(5, 9));
  EXPECT_TRUE(planet.guides.empty());
  EXPECT_DOUBLE_EQ(planet.mark, 1.6);
  const WheelDecor ring = planetaryRingDecor({32.5, 0, 30, 28, 38.5}, 30, 2, nullptr, "x");
  EXPECT_EQ(ring.guides.size(), 3u);
  EXPECT_EQ(ring.mark, 3);
  // Chain wheel: 18 teeth of pitch 6.35.
  const WheelDecor chain = chainWheelDecor(16, 18.3, 20, 6.35, nullptr, "*6 N=18/12 P=6.35 mm");
  EXPECT_NEAR(chain.marker.x, 16 - 0.35 * 6.35, 1e-12);
  EXPECT_NEAR(chain.marker.r, 0.09 * 6.35, 1e-12);
  ASSERT_TRUE(chain.label);
  EXPECT_LE(chain.label->size, 0.8);
  EXPECT_FALSE(chainWheelDecor(10, 12, 14, 6.35, nullptr, "").label);
  // Belt wheels: no label; the marker and guides fall back when radii are absent.
  const WheelDecor belt = beltWheelDecor(20, 18, 20.5);
  EXPECT_EQ(belt.guides.size(), 2u);
  EXPECT_DOUBLE_EQ(belt.marker.x, 13.5);
  EXPECT_DOUBLE_EQ(belt.marker.r, 0.82);
  EXPECT_FALSE(belt.label);
  const WheelDecor flat = beltWheelDecor(std::nullopt, std::nullopt, 5);
  ASSERT_EQ(flat.guides.size(), 2u);
  EXPECT_EQ(flat.guides[0].radius, 5);
  EXPECT_DOUBLE_EQ(flat.marker.r, 0.4);
  // Racks carry no decorations.
  TrainObject rack;
  rack.params = RackRecord{};
  EXPECT_TRUE(decor(rack, withHoles(rack, {}), UnitSystem::Metric).empty());
}

TEST(FitLabel, MarginsAndTheSmallestSize) {
  const std::string text = "*1 M2 N=15 D=30mm PA=20";
  const TextExtent e = textExtent(text);
  ASSERT_EQ(e.ymin, 2);
  ASSERT_EQ(e.ymax, 8);
  // 2.5 mm of room: 0.139 with the full margin, 0.208 with half — never 0.25.
  EXPECT_FALSE(fitLabel(text, {{2.5, 5}}, 0.467, std::nullopt));
  EXPECT_FALSE(fitLabel(text, {{5, 2.5}}, 0.467, std::nullopt));
  // 4 mm: too small with the full margin (0.222), 0.333 with half.
  const auto half = fitLabel(text, {{2, 6}}, 1, std::nullopt);
  ASSERT_TRUE(half);
  EXPECT_NEAR(half->size, 1.0 / 3, 1e-12);
  EXPECT_NEAR(half->radius, 4, 1e-12);
  // The preferred radius is kept where the band allows it.
  const auto low = fitLabel(text, {{0, 20}}, 0.5, 6.0);
  ASSERT_TRUE(low);
  EXPECT_NEAR(low->radius, 6, 1e-12);
  // Below the lowest radius it is raised: lowest = 0 + 3 + 1.5.
  EXPECT_NEAR(fitLabel(text, {{0, 20}}, 0.5, 1.0)->radius, 4.5, 1e-12);
  // Of equal bands the first wins.
  EXPECT_NEAR(fitLabel(text, {{0, 10}, {20, 30}}, 0.4, std::nullopt)->radius, 5, 1e-12);
}

TEST(FitLabel, GearWithoutRoomHasNoLabel) {
  // A 40 mm hole is dropped; a 21 mm one leaves 2 mm to the root of the default gear.
  TrainObject obj = gearObject(1);
  obj.gear().hole = roundHole(21);
  const ObjectGeometry g = defaultGear();
  EXPECT_FALSE(holesOf(obj, g).holeDropped);
  EXPECT_FALSE(decor(obj, withHoles(obj, g), UnitSystem::Metric).at("body").label);
  obj.gear().hole = roundHole(40);
  EXPECT_TRUE(holesOf(obj, g).holeDropped);
  EXPECT_TRUE(decor(obj, withHoles(obj, g), UnitSystem::Metric).at("body").label);
}

struct SplitCase {
  const char* name;
  ScrewCircle screws;
  bool outer;  // the label belongs in the part beyond the screw holes
  double size;
  double radius;
};

TEST(FitLabel, ScrewHolesSplitTheBand) {
  const ObjectGeometry g = defaultGear();
  const std::vector<SplitCase> cases = {
      // Band 3.5–6.5: 1 mm inside, 6 mm outside.
      {"holes near the centre", {4, 5, 3, 0, {}}, true, 1.0 / 3, 9.5},
      // Band 7.5–10.5: 5 mm inside, 2 mm outside.
      {"holes near the root", {4, 9, 3, 0, {}}, false, 5.0 / 18, 5},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.name);
    TrainObject obj = gearObject(1);
    obj.gear().screws = c.screws;
    const HoleSet holes = holesOf(obj, g);
    ASSERT_TRUE(holes.screwBand);
    const std::vector<LabelBand> bands = labelBands(2.5, g.rf, &holes);
    ASSERT_EQ(bands.size(), 2u);
    const auto label = decor(obj, withHoles(obj, g), UnitSystem::Metric).at("body").label;
    ASSERT_TRUE(label);
    EXPECT_NEAR(label->size, c.size, 1e-12);
    EXPECT_NEAR(label->radius, c.radius, 1e-12);
    EXPECT_TRUE(insideSomeBand(*label, {bands[c.outer ? 1 : 0]}));
  }
}

TEST(WheelDecor, HoleRecordsConvert) {
  Hole h;
  h.type = HoleType::Keyway;
  h.d = 12;
  h.key = HoleKey{false, 4, 2, {}};
  const HoleParams p = holeParams(h);
  EXPECT_EQ(p.type, HoleType::Keyway);
  ASSERT_TRUE(p.key);
  EXPECT_EQ(p.key->b, 4);
  h.key = HoleKey{};
  EXPECT_FALSE(holeParams(h).key);
  Hole nut;
  nut.type = HoleType::NutTrap;
  nut.size = "M5";
  nut.count = 3;
  EXPECT_EQ(holeParams(nut).type, HoleType::NutTrap);
  EXPECT_EQ(holeParams(nut).size, "M5");
  EXPECT_EQ(holeParams(nut).count, 3);
  Hub hub;
  hub.side = HubSide::Both;
  hub.d = 20;
  EXPECT_EQ(hubParams(hub).side, HubSide::Both);
  EXPECT_EQ(hubParams(hub).d, 20);
  // The ring's screws are measured from its rim limits.
  TrainObject ring = ringObject(2);
  ring.internal().screws = {8, 36, 1, 0, {}};
  const HoleSet rim = holesOf(ring, defaultRing());
  EXPECT_FALSE(rim.screwsDropped);
  EXPECT_EQ(rim.loops.size(), 8u);
}

}  // namespace
}  // namespace cw
