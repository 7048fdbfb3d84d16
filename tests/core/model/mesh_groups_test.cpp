// Mesh groups, helix spreading with hands, groove width and tooth-count limits.
#include "core/model/mesh_groups.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/model/train_edit.h"
#include "model_fixtures.h"

namespace cw {
namespace {

using test::add;
using T = ObjectType;

// Driver 1 meshes with gear 2 and rack 3; gear 2 meshes inside ring 4; gear 5 shares
// gear 2's shaft; gear 6 meshes with gear 5.
struct MixedTrain {
  // Ids follow the order of the add calls: gear is 2, rack 3, ring 4, shaft 5 and beyond 6. Moving
  // a call renumbers the objects that come after it.
  Document doc = createDocument();
  int gear = 0, rack = 0, ring = 0, shaft = 0, beyond = 0;
  MixedTrain() {
    gear = add(doc, 1, T::Gear);
    rack = add(doc, 1, T::Rack);
    ring = add(doc, gear, T::Internal);
    shaft = add(doc, gear, T::Gear);
    // The switch to an axle splits the train into two mesh groups, {1, 2, 3, 4} and {5, 6}. EXPECT
    // is used because a failing ASSERT returns, which a constructor does not allow.
    EXPECT_TRUE(setConnection(doc, shaft, Connection::Axle));
    beyond = add(doc, shaft, T::Gear);
  }
};

// Works on a copy, so the caller still sees the walk order. The tests compare sorted groups
// because the start object's place at the front is the one position they rely on.
std::vector<int> sorted(std::vector<int> v) {
  std::sort(v.begin(), v.end());
  return v;
}

TEST(MeshGroup, WalksMeshesOnlyAndStartsWithTheObject) {
  MixedTrain t;
  const std::vector<int> group = meshGroup(t.doc, t.ring);
  ASSERT_FALSE(group.empty());
  EXPECT_EQ(group.front(), t.ring);
  EXPECT_EQ(sorted(group), (std::vector<int>{1, t.gear, t.rack, t.ring}));
  EXPECT_EQ(sorted(meshGroup(t.doc, t.beyond)), (std::vector<int>{t.shaft, t.beyond}));
  // An id that names no object gives an empty group rather than one holding that id.
  EXPECT_TRUE(meshGroup(t.doc, 99).empty());
  // A planetary set hanging on gear 1 is still a group of its own: the walk does not leave it
  // through its parent.
  const int set = add(t.doc, 1, T::Planetary);
  EXPECT_EQ(meshGroup(t.doc, set), std::vector<int>{set});
}

TEST(MeshGroup, SettingModuleReachesTheGroupButNotTheShaft) {
  MixedTrain t;
  ASSERT_TRUE(setInMeshGroup(t.doc, t.gear, "module", 3));
  EXPECT_EQ(t.doc.find(1)->gear().module, 3);
  EXPECT_EQ(t.doc.find(t.gear)->gear().module, 3);
  EXPECT_EQ(t.doc.find(t.rack)->rack().module, 3);
  EXPECT_EQ(t.doc.find(t.ring)->internal().module, 3);
  // The shaft gear and the gear beyond it keep module 2, since the axle between gears 2 and 5
  // stops the walk.
  EXPECT_EQ(t.doc.find(t.shaft)->gear().module, 2);
  EXPECT_EQ(t.doc.find(t.beyond)->gear().module, 2);
  ASSERT_TRUE(setInMeshGroup(t.doc, t.rack, "pressureAngle", degrees(25)));
  EXPECT_EQ(t.doc.find(t.ring)->internal().pressureAngle, degrees(25));
  // A tooth count belongs to one wheel and is not shared by a mesh, so the call refuses the key
  // and returns false.
  EXPECT_FALSE(setInMeshGroup(t.doc, t.rack, "N", 3));
  // A value out of range is not refused: 1e9 is clamped to 100 and the call still reports success.
  ASSERT_TRUE(setInMeshGroup(t.doc, t.rack, "module", 1e9));
  EXPECT_EQ(t.doc.find(1)->gear().module, 100);
}

TEST(SpreadHelix, HandsFlipAcrossExternalMeshesOnly) {
  MixedTrain t;
  HelixChanges changes;
  changes.form = HelixForm::Helical;
  changes.angle = degrees(15);
  changes.hand = Hand::Right;
  spreadHelix(t.doc, 1, changes);
  struct Case {
    int id;
    Hand hand;
  };
  // The driver's external partner turns left-hand, that partner's ring keeps left-hand, and
  // the rack meshing with the driver keeps right-hand.
  for (const Case c : {Case{1, Hand::Right}, Case{t.gear, Hand::Left}, Case{t.ring, Hand::Left},
                       Case{t.rack, Hand::Right}}) {
    const Helix& h = t.doc.find(c.id)->helix();
    EXPECT_EQ(h.hand, c.hand) << c.id;
    EXPECT_EQ(h.form, HelixForm::Helical) << c.id;
    EXPECT_NEAR(h.angle, degrees(15), 1e-15) << c.id;
  }
  // Gear 5 shares a shaft with gear 2 but no mesh, so the helix never reaches it.
  EXPECT_EQ(t.doc.find(t.shaft)->helix().form, HelixForm::Spur);
}

TEST(SpreadHelix, WheelSetsStaySpurAndPlanetarySetsStopAtThemselves) {
  Document doc = createDocument();
  const int chain = add(doc, 1, T::Chain);
  HelixChanges helical;
  helical.form = HelixForm::Double;
  helical.gap = std::optional<double>(2.0);
  spreadHelix(doc, chain, helical);
  // The form is dropped for a chain set, but the gap from the same change is still stored.
  EXPECT_EQ(doc.find(chain)->helix().form, HelixForm::Spur);
  EXPECT_EQ(doc.find(chain)->helix().gap, 2.0);
  const int set = add(doc, 1, T::Planetary);
  spreadHelix(doc, set, helical);
  EXPECT_EQ(doc.find(set)->helix().form, HelixForm::Double);
  EXPECT_EQ(doc.find(1)->helix().form, HelixForm::Spur);
}

TEST(MeshGroup, WalksEndOnParentCyclesAndDanglingParents) {
  Document doc = createDocument();
  const int a = add(doc, 1, T::Gear);
  const int b = add(doc, a, T::Gear);
  const int c = add(doc, b, T::Internal);
  // The walk has to remember where it has been, or this loop would never end.
  doc.find(a)->parentId = c;  // a -> c -> b -> a, all meshing, cut off from the driver
  EXPECT_EQ(sorted(meshGroup(doc, a)), (std::vector<int>{a, b, c}));
  HelixChanges changes;
  changes.form = HelixForm::Helical;
  spreadHelix(doc, b, changes);
  EXPECT_EQ(doc.find(c)->helix().form, HelixForm::Helical);
  ASSERT_TRUE(setInMeshGroup(doc, c, "module", 4));
  EXPECT_EQ(doc.find(a)->gear().module, 4);
  EXPECT_EQ(doc.find(1)->gear().module, 2);
  // Cutting b from a leaves the group whole, because a still hangs on c and c on b.
  doc.find(b)->parentId = 77;  // a parent that does not exist
  EXPECT_EQ(sorted(meshGroup(doc, b)), (std::vector<int>{a, b, c}));
  // The ring c bounds both gears from above; they bound it from below. The missing parent
  // and the cycle add nothing.
  doc.find(a)->gear().N = 20;
  doc.find(b)->gear().N = 15;
  doc.find(c)->internal().N = 30;
  // Ring c has 30 teeth, so each gear may have at most 29. In turn c needs one more than the
  // larger gear, 20 + 1 = 21.
  EXPECT_EQ(teethRange(doc, b), (TeethRange{4, 29}));
  EXPECT_EQ(teethRange(doc, a), (TeethRange{4, 29}));
  EXPECT_EQ(teethRange(doc, c), (TeethRange{21, 400}));
}

// The stored hand is the sun's, and the planet and ring get the opposite one. For an object that
// is no set the wheel argument changes nothing: a left-hand gear stays left-hand.
TEST(MemberHand, PlanetsAndRingOpposeTheSun) {
  TrainObject set = createObject(T::Planetary, 1);
  set.helix().hand = Hand::Left;
  EXPECT_EQ(memberHand(set, SetWheel::Sun), Hand::Left);
  EXPECT_EQ(memberHand(set, SetWheel::Planet), Hand::Right);
  EXPECT_EQ(memberHand(set, SetWheel::Ring), Hand::Right);
  TrainObject gear = createObject(T::Gear, 2);
  gear.helix().hand = Hand::Left;
  EXPECT_EQ(memberHand(gear, SetWheel::Ring), Hand::Left);
}

TEST(GrooveWidth, QuarterOfTheFaceWhenUnsetAndClamped) {
  struct Case {
    double thickness;
    std::optional<double> gap;
    double expected;
  };
  // For a face of 8, an unset gap gives 8 / 4 = 2. Stored gaps are held between 0.16 and 6.4,
  // which are 2 % and 80 % of the face.
  const Case cases[] = {
      {8, std::nullopt, 2},
      {8, 3, 3},
      {8, 0, 0.16},
      {8, 100, 6.4},
  };
  for (const Case& c : cases) {
    TrainObject gear = createObject(T::Gear, 1);
    gear.gear().thickness = c.thickness;
    gear.helix().gap = c.gap;
    EXPECT_NEAR(grooveWidth(gear), c.expected, 1e-12);
  }
}

TEST(TeethRange, MeshesWithRingsNarrowIt) {
  Document doc = createDocument();
  const int ring = add(doc, 1, T::Internal);
  doc.find(ring)->internal().N = 20;
  const int gear = add(doc, ring, T::Gear);
  doc.find(gear)->gear().N = 15;
  EXPECT_EQ(teethRange(doc, gear), (TeethRange{4, 19}));
  EXPECT_EQ(teethRange(doc, ring), (TeethRange{16, 400}));
  EXPECT_EQ(teethRange(doc, 1), (TeethRange{4, 19}));  // the ring's parent meshes inside it too
  EXPECT_FALSE(teethRange(doc, 99));
  // The assignment bypasses the range, and clampTeeth then brings 300 down to 19, one below the
  // ring's 20 teeth.
  doc.find(gear)->gear().N = 300;
  clampTeeth(doc, gear);
  EXPECT_EQ(doc.find(gear)->gear().N, 19);
  doc.find(1)->gear().N = 30;
  clampTeeth(doc, 1);
  EXPECT_EQ(doc.find(1)->gear().N, 19);
  // A floor above the ceiling lifts the ceiling; it never passes 400.
  doc.find(1)->gear().N = 400;
  // A gear of 400 teeth would ask the ring for 401, so the floor stops at 400 and the range
  // shrinks to one value.
  EXPECT_EQ(teethRange(doc, ring), (TeethRange{400, 400}));
  const int other = add(doc, ring, T::Gear);
  doc.find(ring)->internal().N = 12;
  doc.find(other)->gear().N = 15;
  // The gear's own 15 teeth do not widen its range: a ring of 12 still allows it 11 at most.
  EXPECT_EQ(teethRange(doc, other), (TeethRange{4, 11}));
}

}  // namespace
}  // namespace cw
