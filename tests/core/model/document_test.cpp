// Document defaults, labels and tree look-ups.
#include "core/model/document.h"

#include <gtest/gtest.h>

namespace cw {
namespace {

TEST(CreateDocument, HoldsOneSpurGearDriverAndOneDrive) {
  Document doc = createDocument();
  ASSERT_EQ(doc.objects.size(), 1u);
  ASSERT_EQ(doc.drives.size(), 1u);
  const TrainObject& driver = doc.objects.at(1);
  EXPECT_EQ(driver.type(), ObjectType::Gear);
  EXPECT_EQ(objectLabel(driver), "N15");
  EXPECT_EQ(typeName(driver.type()), "Spur Gear");
  EXPECT_EQ(doc.rootId, 1);
  EXPECT_EQ(doc.nextId, 2);
  EXPECT_EQ(doc.nextDriveId, 2);
  EXPECT_EQ(doc.selectedId, 1);
  EXPECT_EQ(doc.version, 1);
  EXPECT_EQ(driver.x, 0.0);
  EXPECT_EQ(driver.y, 0.0);
  EXPECT_FALSE(driver.parentId.has_value());
  EXPECT_FALSE(driver.connection.has_value());
  const Drive& drive = doc.drives[0];
  EXPECT_EQ(drive.id, 1);
  EXPECT_EQ(drive.target.objectId, 1);
  EXPECT_FALSE(drive.target.member.has_value());
  EXPECT_EQ(drive.rpm, 6);
  EXPECT_EQ(drive.load.mode, LoadMode::Torque);
  EXPECT_EQ(drive.load.value, 1);
  EXPECT_EQ(doc.settings, Settings{});
}

}  // namespace
}  // namespace cw
