// Mesh pairs, tip reductions, findings and the geometry cache use of a solve.
#include "core/sim/solve_geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/common/math.h"
#include "core/sim/forces.h"
#include "sim_fixtures.h"

namespace cw {
namespace {

using testing::addChild;
using testing::findingKeys;

// The default 15-tooth gears have module 2, so each reference radius is 15 mm and the two add up
// to the 30 mm centre distance. Without shift the working angle stays at the tooth form's 20
// degrees. Tip circles alone would give a contact ratio of about 1.48; it is lower here because 15
// teeth at 20 degrees lie below the undercut limit of about 17, which shortens the usable
// involute.
TEST(MeshPairs, TwoDefaultGearsMeshAtThirtyMillimetres) {
  Document doc = createDocument();
  const int child = addChild(doc, 1, ObjectType::Gear, Connection::Mesh);
  GeometryCache cache;
  const Solution sol = solveGeometry(doc, cache);
  const MeshPair& pair = sol.pairs.at(child);
  EXPECT_EQ(pair.kind, MeshKind::External);
  EXPECT_NEAR(pair.a, 30, 1e-9);
  EXPECT_NEAR(pair.alphaW, degrees(20), 1e-12);
  // Both ends limited by the involute start radius: the same seen from either gear.
  EXPECT_NEAR(pair.contactRatio, 1.4134, 5e-5);
  EXPECT_DOUBLE_EQ(pair.lag, 0);
  // This asks for an empty map, so an object without findings must not leave an empty list behind
  // under its id.
  EXPECT_TRUE(sol.findings.empty());
}

// Gears without undercut or shift, whose whole involutes take part: the contact ratio is
// the length of the path of contact between the tip circles over the base pitch.
TEST(MeshPairs, ContactRatioOfPairsWithoutUndercutIsTheTextbookValue) {
  struct Case {
    const char* what;
    int driverTeeth;
    int childTeeth;  // 0: a rack
    double module;
    double pressureDegrees;
  };
  // The driver counts stay above the undercut limit 2 / sin² of the pressure angle: about 17.1
  // teeth at 20 degrees, 11.2 at 25 and 31.9 at 14.5. A new case below its limit would lose part
  // of the involute and no longer match the formula.
  const Case cases[] = {
      {"21 on 30, 20 degrees", 21, 30, 2, 20},
      {"14 on 40, 25 degrees", 14, 40, 3, 25},
      {"rack on 21, 20 degrees", 21, 0, 2, 20},
      {"rack on 40, 14.5 degrees", 40, 0, 1.5, 14.5},
  };
  for (const Case& c : cases) {
    Document doc = createDocument();
    const double alpha = degrees(c.pressureDegrees), m = c.module;
    GearRecord& driver = doc.objects.at(1).gear();
    driver.N = c.driverTeeth;
    driver.module = m;
    driver.pressureAngle = alpha;
    const bool rack = c.childTeeth == 0;
    const int child =
        addChild(doc, 1, rack ? ObjectType::Rack : ObjectType::Gear, Connection::Mesh);
    if (rack) {
      doc.objects.at(child).rack().module = m;
      doc.objects.at(child).rack().pressureAngle = alpha;
    } else {
      GearRecord& g = doc.objects.at(child).gear();
      g.N = c.childTeeth;
      g.module = m;
      g.pressureAngle = alpha;
    }
    GeometryCache cache;
    const Solution sol = solveGeometry(doc, cache);

    // Length along the line of action from the point where it touches the base circle out to the
    // tip circle, by Pythagoras. For 21 teeth of module 2 at 20 degrees the base radius is 19.73
    // and the tip radius 23, which gives 11.81 mm.
    auto reach = [&](int N, double tipRadius) {
      const double rb = m * N / 2 * std::cos(alpha);
      return std::sqrt(tipRadius * tipRadius - rb * rb);
    };
    const double r1 = m * c.driverTeeth / 2, basePitch = kPi * m * std::cos(alpha);
    double path = 0;
    if (rack) {
      // The gear's share runs from the pitch point to its tip circle. The rack's share is its
      // addendum m measured along a line inclined by alpha, hence m / sin(alpha). For 21 teeth
      // that is 11.81 − 7.18 + 5.85 = 10.48 mm, a ratio of 1.775.
      path = reach(c.driverTeeth, r1 + m) - r1 * std::sin(alpha) + m / std::sin(alpha);
    } else {
      const double r2 = m * c.childTeeth / 2;
      // The two reaches overlap between the tangent points on the base circles, which lie (r1 +
      // r2) · sin(alpha) apart, so that distance is taken off once. For 21 on 30 teeth: 11.81 +
      // 15.14 − 17.44 = 9.51 mm, over a base pitch of 5.90 mm a ratio of 1.61.
      path =
          reach(c.driverTeeth, r1 + m) + reach(c.childTeeth, r2 + m) - (r1 + r2) * std::sin(alpha);
    }
    EXPECT_NEAR(sol.pairs.at(child).contactRatio, path / basePitch, 1e-3) << c.what;
  }
}

TEST(MeshPairs, ShiftedPairMovesApartAndReducesTips) {
  Document doc = createDocument();
  doc.objects.at(1).gear().shift = 0.5;
  const int child = addChild(doc, 1, ObjectType::Gear, Connection::Mesh);
  doc.objects.at(child).gear().N = 30;
  GeometryCache cache;
  const Solution sol = solveGeometry(doc, cache);
  const MeshPair& pair = sol.pairs.at(child);
  // The involute function of the working angle is inv 20° + 2 · tan 20° · 0.5 / 45 = 0.0149 +
  // 0.0081 = 0.0230, which belongs to 22.98 degrees. The centre distance then grows from 45 to 45
  // · cos 20° / cos 22.98° = 45.93 mm.
  EXPECT_NEAR(pair.alphaW * 180 / kPi, 22.98, 5e-3);
  EXPECT_NEAR(pair.a, 45.932, 5e-4);
  // The shift sum asks for 0.5 modules of extra distance but the centres move only 0.932 / 2 =
  // 0.466 modules apart. The difference of 0.034 comes off the tips, which keeps the tip
  // clearance.
  EXPECT_NEAR(pair.tipReduction, 0.034, 5e-4);
  // Both gears' tips are lowered by k·m.
  EXPECT_NEAR(sol.objects.at(1).ra, 15 + 2 * (1 + 0.5 - pair.tipReduction), 1e-9);
  EXPECT_NEAR(sol.objects.at(child).ra, 30 + 2 * (1 - pair.tipReduction), 1e-9);
}

TEST(MeshPairs, PinionInsideRingAndRackOnGear) {
  Document doc = createDocument();
  const int ring = addChild(doc, 1, ObjectType::Internal, Connection::Mesh);
  doc.objects.at(ring).internal().N = 36;
  const int rack = addChild(doc, 1, ObjectType::Rack, Connection::Mesh);
  GeometryCache cache;
  const Solution sol = solveGeometry(doc, cache);
  EXPECT_EQ(sol.pairs.at(ring).kind, MeshKind::RingChild);
  // A pinion inside a ring sits at the difference of the reference radii, 36 − 15 = 21 mm.
  EXPECT_NEAR(sol.pairs.at(ring).a, 21, 1e-9);
  EXPECT_NEAR(sol.pairs.at(ring).alphaW, degrees(20), 1e-12);
  EXPECT_GT(sol.pairs.at(ring).contactRatio, 1);
  EXPECT_EQ(sol.pairs.at(rack).kind, MeshKind::RackChild);
  // For a rack, a is the distance from the gear's centre to the rack's reference line, which
  // without shift is the gear's reference radius.
  EXPECT_NEAR(sol.pairs.at(rack).a, 15, 1e-9);
  EXPECT_NEAR(sol.objects.at(rack).pitch, 2 * kPi, 1e-12);
}

TEST(MeshPairs, BacklashBecomesTheChildsLag) {
  Document doc = createDocument();
  doc.objects.at(1).gear().backlash = 0.2;
  const int child = addChild(doc, 1, ObjectType::Gear, Connection::Mesh);
  doc.objects.at(child).gear().backlash = 0.2;
  GeometryCache cache;
  const Solution sol = solveGeometry(doc, cache);
  // 0.2 mm on each gear: 0.4 mm of play on the reference circle, half of it either way
  // as seen along the base circle of the child.
  const GearGeometry& g = *sol.objects.at(child).gear;
  // The play of both gears adds up in the one lag kept on the child. Each contributes 0.1 mm on a
  // 15 mm radius, 0.00667 rad, so the lag is 0.01333 rad. The plain factor 2 holds because the
  // gears are equal in size and backlash.
  EXPECT_NEAR(sol.pairs.at(child).lag, 2 * g.dPsi, 1e-12);
  EXPECT_NEAR(g.dPsi * g.r, 0.1, 1e-12);
}

TEST(Warnings, RaisedOnTheMeshChildInCheckOrder) {
  struct Case {
    const char* what;
    int pinionTeeth, ringTeeth;
    bool ringIsChild;
    const char* expected;
  };
  const Case cases[] = {
      {"ring child", 15, 20, true, "ring-too-few-teeth"},
      {"ring parent", 15, 20, false, "ring-too-few-teeth"},
  };
  for (const Case& c : cases) {
    Document doc = createDocument();
    int child;
    if (c.ringIsChild) {
      child = addChild(doc, 1, ObjectType::Internal, Connection::Mesh);
      doc.objects.at(child).internal().N = c.ringTeeth;
      doc.objects.at(1).gear().N = c.pinionTeeth;
    } else {
      // The driver becomes a ring before the child is added, so the mesh connection is made with
      // the ring already as parent.
      changeObjectType(doc, 1, ObjectType::Internal);
      doc.objects.at(1).internal().N = c.ringTeeth;
      child = addChild(doc, 1, ObjectType::Gear, Connection::Mesh);
      doc.objects.at(child).gear().N = c.pinionTeeth;
    }
    GeometryCache cache;
    const Solution sol = solveGeometry(doc, cache);
    const std::vector<std::string> keys = findingKeys(sol, child);
    // Other findings may stand beside the expected one. What is pinned down is the owner: whether
    // the ring is parent or child, the finding belongs to the mesh child and object 1 gets no
    // entry.
    EXPECT_NE(std::find(keys.begin(), keys.end(), c.expected), keys.end()) << c.what;
    EXPECT_FALSE(sol.findings.count(1)) << c.what;
  }
}

TEST(Warnings, UndercutOnlyWhenTheInvoluteStartsWellAboveTheBase) {
  struct Case {
    int N;
    double shift;
    bool warned;
  };
  // The shift that just avoids undercut is 1 − N · sin² 20° / 2, which is 0.532 for 8 teeth. Ten
  // teeth would need 0.415, so unshifted they are slightly undercut, yet that little must not
  // raise the warning.
  const Case cases[] = {{8, 0, true}, {8, 0.532, false}, {10, 0, false}};
  for (const Case& c : cases) {
    Document doc = createDocument();
    doc.objects.at(1).gear().N = c.N;
    doc.objects.at(1).gear().shift = c.shift;
    GeometryCache cache;
    const Solution sol = solveGeometry(doc, cache);
    // The whole list is compared, so the default bore has to fit in the 8-tooth gear as well; a
    // finding about the hole would fail the case.
    EXPECT_EQ(findingKeys(sol, 1),
              c.warned ? std::vector<std::string>{"undercut"} : std::vector<std::string>{})
        << c.N << " teeth, shift " << c.shift;
  }
}

TEST(Warnings, ForeignMismatchedModuleAndLowContactRatio) {
  Document doc = createDocument();
  const int child = addChild(doc, 1, ObjectType::Gear, Connection::Mesh);
  // Written elsewhere, outside the mesh-group rules.
  doc.objects.at(child).gear().module = 2.5;
  // Four teeth at a steep 35 degrees make the path of contact shorter than one base pitch, which
  // brings the ratio below 1. The angle is set on both gears so that only the modules, 2 and 2.5,
  // disagree.
  doc.objects.at(1).gear().N = 4;
  doc.objects.at(1).gear().pressureAngle = degrees(35);
  doc.objects.at(child).gear().pressureAngle = degrees(35);
  doc.objects.at(child).gear().N = 4;
  doc.objects.at(child).gear().hole.type = HoleType::None;  // no room for a bore in 4 teeth
  GeometryCache cache;
  const Solution sol = solveGeometry(doc, cache);
  // The child's own undercut comes first, then its mesh's checks in order.
  EXPECT_EQ(findingKeys(sol, child),
            (std::vector<std::string>{"undercut", "module-mismatch", "contact-ratio"}));
  const double cr = sol.pairs.at(child).contactRatio;
  ASSERT_LT(cr, 1);
  const Finding& low = sol.findings.at(child).back();
  // Exact equality is meant: the finding carries the pair's own ratio, neither rounded nor worked
  // out a second time.
  EXPECT_EQ(low.value, cr);
  EXPECT_EQ(low.other, 1);  // the mating gear
}

// When the ends of the contact path cross there is no contact: the ratio is 0, not
// negative, and the warning still says so.
TEST(Warnings, AnEmptyContactPathIsNoContact) {
  struct Case {
    const char* what;
    ObjectType parent;
    // Run after the child is connected, so the values written here are the ones solved. Lambdas
    // without captures convert to this plain function pointer.
    void (*shape)(Document&, int child);
  };
  const Case cases[] = {
      {"two 15-tooth gears at shift -1", ObjectType::Gear,
       [](Document& doc, int child) {
         doc.objects.at(1).gear().shift = -1;
         doc.objects.at(child).gear().shift = -1;
       }},
      {"a 4-tooth gear on a rack at shift 2 and 10 degrees", ObjectType::Rack,
       [](Document& doc, int child) {
         doc.objects.at(1).rack().pressureAngle = degrees(10);
         GearRecord& g = doc.objects.at(child).gear();
         g.N = 4;
         g.shift = 2;
         g.pressureAngle = degrees(10);
         g.hole.type = HoleType::None;
       }},
      {"a ring pair with 5 mm backlash", ObjectType::Internal,
       [](Document& doc, int child) {
         doc.objects.at(1).internal().backlash = 5;
         doc.objects.at(child).gear().backlash = 5;
       }},
  };
  for (const Case& c : cases) {
    Document doc = createDocument();
    // Object 1 is replaced whole under the same id, and before the child is added, because the
    // child is connected to whatever stands there.
    if (c.parent != ObjectType::Gear) doc.objects.at(1) = createObject(c.parent, 1);
    const int child = addChild(doc, 1, ObjectType::Gear, Connection::Mesh);
    c.shape(doc, child);
    GeometryCache cache;
    const Solution sol = solveGeometry(doc, cache);
    ASSERT_TRUE(sol.pair(child)) << c.what;
    EXPECT_EQ(sol.pair(child)->contactRatio, 0) << c.what;
    const std::vector<std::string> keys = findingKeys(sol, child);
    // Extreme shapes can raise other findings first, so only the last key is checked. The list
    // must be known to hold something before back() is called on it.
    ASSERT_FALSE(keys.empty()) << c.what;
    ASSERT_EQ(keys.back(), "contact-ratio") << c.what;
    EXPECT_EQ(sol.findings.at(child).back().value, 0) << c.what;
    EXPECT_EQ(sol.findings.at(child).back().other, 1) << c.what;
  }
}

TEST(Warnings, HolesWithoutRoomAreLeftOutAndReported) {
  struct Case {
    const char* what;
    double bore, screwRadius;
    std::vector<std::string> expected;
  };
  // The bore is a diameter and the screw radius that of the bolt circle. Screws of 3 mm at radius
  // 5 leave 5 − 1.5 − 2.5 = 1 mm to the 5 mm bore; at radius 4 they touch it. A 40 mm bore is
  // wider than the gear itself.
  const Case cases[] = {
      {"fits", 5, 5, {}},
      {"screws too close to the bore", 5, 4, {"screws-left-out"}},
      // The dropped bore no longer counts: the screws are measured against the wall alone.
      {"bore too large", 40, 4, {"hole-left-out"}},
  };
  for (const Case& c : cases) {
    Document doc = createDocument();
    GearRecord& gear = doc.objects.at(1).gear();
    gear.hole = roundHole(c.bore);
    gear.screws.count = 2;
    gear.screws.r = c.screwRadius;
    gear.screws.d = 3;
    GeometryCache cache;
    const Solution sol = solveGeometry(doc, cache);
    EXPECT_EQ(findingKeys(sol, 1), c.expected) << c.what;
    const HoleSet& holes = *sol.objects.at(1).holes;
    EXPECT_EQ(holes.holeDropped, c.bore == 40) << c.what;
  }

  // 24 M3 nut traps crowd a 20 mm bolt circle: their pockets overlap.
  Document doc = createDocument();
  // Neighbouring traps lie only 20 · sin(180° / 24) = 2.6 mm apart, less than the width of an M3
  // nut.
  Hole& traps = doc.objects.at(1).gear().hole;
  traps.type = HoleType::NutTrap;
  traps.count = 24;
  traps.bcd = 20;
  GeometryCache cache;
  const Solution sol = solveGeometry(doc, cache);
  EXPECT_EQ(findingKeys(sol, 1), std::vector<std::string>{"hole-left-out"});
  // The pattern is dropped as a whole; no subset of the pockets that would still fit is kept.
  EXPECT_TRUE(sol.objects.at(1).holes->loops.empty());
}

TEST(GeometryCache, NameEditReusesEveryRecordAndTeethEditRebuildsOnlyItsNeighbours) {
  Document doc = createDocument();
  doc.objects.at(1).gear().shift = 0.3;
  const int meshed = addChild(doc, 1, ObjectType::Gear, Connection::Mesh);
  doc.objects.at(meshed).gear().shift = 0.4;  // so the pair reduces both tips
  const int ring = addChild(doc, 1, ObjectType::Internal, Connection::Mesh);
  const int onAxle = addChild(doc, meshed, ObjectType::Gear, Connection::Axle);
  GeometryCache cache;
  const Solution before = solveGeometry(doc, cache);

  doc.objects.at(onAxle).name = "renamed";
  const Solution renamed = solveGeometry(doc, cache);
  for (const auto& [id, g] : before.objects) {
    // These members refer to cached records, so equality means the very same record and not merely
    // equal numbers.
    EXPECT_EQ(renamed.objects.at(id).gear, g.gear) << id;
    EXPECT_EQ(renamed.objects.at(id).ring, g.ring) << id;
  }

  // The tooth sum of the pair changes from 30 to 31, which changes its tip reduction and with it
  // the meshed gear's outline. The gear on the axle shares no mesh with object 1 and must keep its
  // record.
  doc.objects.at(1).gear().N = 16;
  const Solution edited = solveGeometry(doc, cache);
  EXPECT_NE(edited.objects.at(1).gear, before.objects.at(1).gear);
  EXPECT_NE(edited.objects.at(meshed).gear, before.objects.at(meshed).gear);  // tip reduction
  EXPECT_NE(edited.objects.at(ring).ring, before.objects.at(ring).ring);      // its cutter
  EXPECT_EQ(edited.objects.at(onAxle).gear, before.objects.at(onAxle).gear);
}

TEST(SolveBadInput, BrokenTreesAndUnbuiltTypesSolveWithoutNaN) {
  Document doc = createDocument();
  const int a = addChild(doc, 1, ObjectType::Gear, Connection::Mesh);
  const int b = addChild(doc, a, ObjectType::Gear, Connection::Mesh);
  const int planetary = addChild(doc, 1, ObjectType::Planetary, Connection::Axle);
  // The parent links are overwritten directly, since the editing functions are there to build
  // proper trees. The planetary set is left attached to the driver to show that the sound part of
  // the train still solves.
  doc.objects.at(b).parentId = b;   // points at itself
  doc.objects.at(a).parentId = 99;  // dangling
  TrainObject loose = createObject(ObjectType::Gear, 50);
  loose.parentId = 51;
  loose.connection = Connection::Mesh;
  TrainObject loose2 = createObject(ObjectType::Gear, 51);
  loose2.parentId = 50;  // a cycle away from the driver
  loose2.connection = Connection::Mesh;
  doc.objects[50] = loose;
  doc.objects[51] = loose2;
  testing::Solved s;
  testing::solve(doc, s);
  // Objects with no way back to the driver have no state at all, so callers get null rather than a
  // made-up position.
  EXPECT_EQ(s.kin.find(a), nullptr);
  EXPECT_EQ(s.kin.find(b), nullptr);
  EXPECT_EQ(s.kin.find(50), nullptr);
  ASSERT_NE(s.kin.find(planetary), nullptr);
  for (const auto& [id, pair] : s.geo.pairs) {
    EXPECT_TRUE(std::isfinite(pair.a)) << id;
    EXPECT_TRUE(std::isfinite(pair.contactRatio)) << id;
  }
  for (const auto& [id, st] : s.kin.states) {
    EXPECT_TRUE(std::isfinite(st.x) && std::isfinite(st.y)) << id;
  }
}

// Shifts whose sum lies below what the involute allows leave a pair no working pressure
// angle: the pair says so and reports none, never an angle of 0.
TEST(Warnings, ShiftsTooNegativeForThePairGiveNoWorkingAngle) {
  struct Case {
    const char* what;
    ObjectType parent, child;
    int parentTeeth, childTeeth;
    double parentShift, childShift;
    bool angle;
  };
  // An angle exists while inv 20° plus 2 · tan 20° · (shift sum) / (tooth sum) is not negative.
  // Two 8-tooth gears at −1 give 0.0149 − 0.0910, so none; at −0.1 they give 0.0149 − 0.0091, and
  // 100 teeth at −1 give 0.0149 − 0.0073. A ring pair uses ring minus pinion for both: −3 over 20
  // teeth fails, while equal shifts cancel.
  const Case cases[] = {
      {"two small gears shifted out", ObjectType::Gear, ObjectType::Gear, 8, 8, -1, -1, false},
      {"one shifted out, one in", ObjectType::Gear, ObjectType::Gear, 8, 8, -1, 1, true},
      {"just inside", ObjectType::Gear, ObjectType::Gear, 8, 8, -0.1, -0.1, true},
      {"large gears take more", ObjectType::Gear, ObjectType::Gear, 100, 100, -1, -1, true},
      {"ring shifted against its pinion", ObjectType::Gear, ObjectType::Internal, 20, 40, 2, -1,
       false},
      {"pinion in a ring parent", ObjectType::Internal, ObjectType::Gear, 40, 20, -1, 2, false},
      {"ring and pinion shifted alike", ObjectType::Gear, ObjectType::Internal, 20, 40, 1, 1, true},
  };
  for (const Case& c : cases) {
    Document doc = createDocument();
    if (c.parent == ObjectType::Internal) changeObjectType(doc, 1, ObjectType::Internal);
    const int child = addChild(doc, 1, c.child, Connection::Mesh);
    // Teeth and shift go in after the connection is made, on whichever record the object holds;
    // anything that is not a gear is taken to be a ring here.
    auto set = [](TrainObject& o, int teeth, double shift) {
      if (o.is(ObjectType::Gear)) {
        o.gear().N = teeth;
        o.gear().shift = shift;
      } else {
        o.internal().N = teeth;
        o.internal().shift = shift;
      }
    };
    set(doc.objects.at(1), c.parentTeeth, c.parentShift);
    set(doc.objects.at(child), c.childTeeth, c.childShift);
    testing::Solved s;
    testing::solve(doc, s);
    const MeshPair* pair = s.geo.pair(child);
    ASSERT_NE(pair, nullptr) << c.what;
    const std::vector<std::string> keys = findingKeys(s.geo, child);
    const bool flagged = std::find(keys.begin(), keys.end(), "shifts-too-negative") != keys.end();
    EXPECT_EQ(flagged, !c.angle) << c.what;
    if (c.angle) {
      EXPECT_GT(pair->alphaW, 0) << c.what;
    } else {
      // NaN marks the missing angle. Code that uses alphaW has to test for it, because a
      // comparison with NaN is false and arithmetic passes it on.
      EXPECT_TRUE(std::isnan(pair->alphaW)) << c.what;
    }
    // Even without an angle the pair keeps a usable centre distance, so the walk can still place
    // the child.
    EXPECT_TRUE(std::isfinite(pair->a) && pair->a > 0) << c.what;
    EXPECT_TRUE(s.kin.find(child)) << c.what;
    // The torque still goes over; the tooth forces exist only with an angle.
    const Forces forces = computeForces(doc, s.geo, s.kin);
    const LoadLink& link = forces.byId.at(1).links.at(0);
    EXPECT_TRUE(std::isfinite(link.T) && link.T > 0) << c.what;
    // The tangential force is optional and present exactly when the working angle exists, whereas
    // the torque T is there in both cases.
    EXPECT_EQ(link.Ft.has_value(), c.angle) << c.what;
    if (link.Ft) {
      EXPECT_TRUE(std::isfinite(*link.Ft)) << c.what;
    }
  }
}

}  // namespace
}  // namespace cw
