// Planetary roles and the drives that follow them.
#include "core/model/drives.h"

#include <gtest/gtest.h>

#include "core/model/train_edit.h"
#include "model_fixtures.h"

namespace cw {
namespace {

using test::add;

// Changes the roles of planetary members and checks that the document's drives follow. A new
// planetary set has one input, one output and one fixed member; making a member Input2 adds a
// drive for it, and taking that role away removes the drive. The first drive, on the driver gear,
// stays throughout. The tests also cover direct removal of a drive and rebuilding the list with
// syncDrives.
struct RolesCase {
  Role sun, carrier, ring;
};

void expectRoles(const Document& doc, int id, RolesCase r) {
  const Roles& roles = doc.find(id)->planetary().roles;
  EXPECT_EQ(roles.sun, r.sun);
  EXPECT_EQ(roles.carrier, r.carrier);
  EXPECT_EQ(roles.ring, r.ring);
}

TEST(SetRole, KeepsOneInputOneOutputOneHeldAndFollowsWithDrives) {
  Document doc = createDocument();
  const int set = add(doc, 1, ObjectType::Planetary);
  ASSERT_EQ(doc.drives.size(), 1u);

  setRole(doc, set, Member::Ring, Role::Input2);
  expectRoles(doc, set, {Role::Input, Role::Output, Role::Input2});
  ASSERT_EQ(doc.drives.size(), 2u);
  EXPECT_EQ(doc.drives[1].target.objectId, set);
  EXPECT_EQ(doc.drives[1].target.member, Member::Ring);
  EXPECT_EQ(doc.drives[1].rpm, 0);
  EXPECT_EQ(doc.drives[1].load.value, 0);
  EXPECT_EQ(doc.drives[1].id, 2);
  EXPECT_EQ(doc.nextDriveId, 3);
  // A speed other than the initial 0 marks this drive, so the next step can tell a kept drive from
  // a new one.
  doc.drives[1].rpm = 4;

  // The sun held Input, so it takes the carrier's old Output in exchange, and the ring is
  // untouched.
  setRole(doc, set, Member::Carrier, Role::Input);
  expectRoles(doc, set, {Role::Output, Role::Input, Role::Input2});
  ASSERT_EQ(doc.drives.size(), 2u);
  EXPECT_EQ(doc.drives[1].rpm, 4);  // the existing drive stays

  // No member is fixed at this point. The sun gives up Output, which passes to the ring, and the
  // ring's drive goes with its Input2 role.
  setRole(doc, set, Member::Sun, Role::Fixed);
  expectRoles(doc, set, {Role::Fixed, Role::Input, Role::Output});
  EXPECT_EQ(doc.drives.size(), 1u);

  // Neither call may change anything: the sun is already fixed, and object 1 is a gear without
  // roles.
  const Document before = doc;
  setRole(doc, set, Member::Sun, Role::Fixed);
  setRole(doc, 1, Member::Sun, Role::Output);
  EXPECT_EQ(doc, before);
}

TEST(RemoveDrive, MakesTheMemberFixedAgain) {
  Document doc = createDocument();
  const int set = add(doc, 1, ObjectType::Planetary);
  setRole(doc, set, Member::Ring, Role::Input2);
  ASSERT_EQ(doc.drives.size(), 2u);
  const Document before = doc;
  // The first drive cannot be removed, and an unknown id is ignored.
  removeDrive(doc, doc.drives[0].id);
  removeDrive(doc, 12345);
  EXPECT_EQ(doc, before);
  removeDrive(doc, doc.drives[1].id);
  EXPECT_EQ(doc.drives.size(), 1u);
  expectRoles(doc, set, {Role::Input, Role::Output, Role::Fixed});
}

TEST(SyncDrives, OrdersSecondDrivesByObjectAndMemberAndDropsStaleOnes) {
  Document doc = createDocument();
  const int a = add(doc, 1, ObjectType::Planetary);
  const int b = add(doc, 1, ObjectType::Planetary);
  setRole(doc, b, Member::Sun, Role::Input2);  // sun input2, carrier output, ring input
  // Set a gets its second input after b, yet its drive is expected first, as the order follows the
  // object id.
  setRole(doc, a, Member::Ring, Role::Input2);
  ASSERT_EQ(doc.drives.size(), 3u);
  EXPECT_EQ(doc.drives[1].target.objectId, a);
  EXPECT_EQ(doc.drives[2].target.objectId, b);
  EXPECT_EQ(doc.drives[2].target.member, Member::Sun);
  // The id is noted so that the check after removing a can show b's drive was kept, not made anew.
  const int bDrive = doc.drives[2].id;
  removeObject(doc, a);
  ASSERT_EQ(doc.drives.size(), 2u);
  EXPECT_EQ(doc.drives[1].id, bDrive);

  doc.drives.clear();
  syncDrives(doc);
  ASSERT_EQ(doc.drives.size(), 2u);
  EXPECT_EQ(doc.drives[0].rpm, 6);
  EXPECT_EQ(doc.drives[0].target.objectId, 1);
  EXPECT_GT(doc.nextDriveId, doc.drives[1].id);
}

}  // namespace
}  // namespace cw
