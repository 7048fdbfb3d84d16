// JSON mapping of documents: key order, round trips, kept unknown keys.
#include "core/model/document_json.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/model/normalize.h"
#include "core/model/train_edit.h"
#include "model_fixtures.h"

namespace cw {
namespace {

std::vector<std::string> keys(const Json& record) {
  std::vector<std::string> out;
  for (auto it = record.begin(); it != record.end(); ++it) out.push_back(it.key());
  return out;
}

Document roundTrip(const Document& doc) {
  // Through text, as a file or an undo snapshot would go.
  Json again = Json::parse(documentToJson(doc).dump(1), nullptr, false);
  EXPECT_FALSE(again.is_discarded());
  auto copy = documentFromJson(again);
  if (!copy) {
    ADD_FAILURE() << "the written document does not read back";
    return createDocument();
  }
  return *copy;
}

TEST(DocumentJson, WritesKeysInFieldOrder) {
  Document doc = createDocument();
  doc.view = Json::parse(R"({"mode":"2d","v2":{"c":[0,0],"k":0.25}})");
  const Json j = documentToJson(doc);
  EXPECT_EQ(keys(j), (std::vector<std::string>{"version", "settings", "drives", "objects", "rootId",
                                               "nextId", "nextDriveId", "selectedId", "view"}));
  EXPECT_EQ(keys(j["settings"]),
            (std::vector<std::string>{"unitSystem", "scale", "theme", "grid", "guides", "labels",
                                      "centerMarks", "curveTypes", "bezierNodes", "lineOfAction",
                                      "lostMotion", "visibility", "projection", "curveTolerance"}));
  EXPECT_EQ(
      keys(j["objects"]["1"]),
      (std::vector<std::string>{"id", "type", "name", "parentId", "connection", "angle",
                                "loadShare", "x", "y", "N", "module", "pressureAngle", "shift",
                                "backlash", "thickness", "hole", "screws", "helix"}));
  EXPECT_EQ(keys(j["objects"]["1"]["helix"]),
            (std::vector<std::string>{"form", "angle", "hand", "gap"}));
  EXPECT_EQ(keys(j["drives"][0]), (std::vector<std::string>{"id", "target", "rpm", "load"}));
  EXPECT_EQ(j["objects"]["1"]["hole"], Json::parse(R"({"type":"round","d":5})"));
  // Whole numbers are written as integers, 20° as its radians.
  EXPECT_EQ(j["objects"]["1"]["module"].dump(), "2");
  EXPECT_EQ(j["objects"]["1"]["pressureAngle"].dump(), "0.3490658503988659");
  EXPECT_TRUE(j["selectedId"].is_number_integer());
}

TEST(DocumentJson, ObjectKeysAreDecimalInAscendingIdOrder) {
  Document doc = createDocument();
  for (int i = 0; i < 10; ++i) test::add(doc, 1, ObjectType::Gear);
  const Json j = documentToJson(doc);
  std::vector<std::string> expected;
  for (int id = 1; id <= 11; ++id) expected.push_back(std::to_string(id));
  EXPECT_EQ(keys(j["objects"]), expected);
}

TEST(DocumentJson, EveryTypeRoundTripsToAnEqualDocument) {
  Document doc = createDocument();
  const int internal = test::add(doc, 1, ObjectType::Internal);
  test::add(doc, internal, ObjectType::Gear);
  const int rack = test::add(doc, 1, ObjectType::Rack);
  test::add(doc, rack, ObjectType::Gear);
  const int set = test::add(doc, 1, ObjectType::Planetary);
  const int chain = test::add(doc, set, ObjectType::Chain);
  test::add(doc, chain, ObjectType::Belt);
  TrainObject& driver = *doc.find(1);
  driver.name = "Drive \"A\" ✓";
  driver.loadShare = 0.25;
  driver.gear().hole.type = HoleType::Keyway;
  driver.gear().hole.key = HoleKey{false, 3, 1.4, Json()};
  driver.gear().screws.count = 4;
  driver.gear().helix.gap = 1.5;
  doc.find(chain)->chain().wheels[1].hub.side = HubSide::Both;
  doc.find(chain)->chain().chamfer.reset();
  doc.find(rack)->rack().endMargin = 12.5;
  doc.drives[0].backForth = BackForth{true, std::nullopt, 0.5, Json()};
  doc.gears3d = Json::parse(R"([{"kind":"worm"}])");
  doc.selected3d = Json(0);
  doc.illustrations = Json::array();
  EXPECT_EQ(roundTrip(doc), doc);
}

TEST(DocumentJson, UnknownKeysAreKeptEverywhere) {
  const Document doc = test::fromText(R"({
    "future": {"a": [1, 2]},
    "settings": {"theme": "dark", "newSetting": "x"},
    "drives": [{"id": 1, "target": {"objectId": 1, "member": null, "t": 1}, "rpm": 6,
                "load": {"mode": "power", "value": 5, "l": 2}, "extraDrive": true}],
    "objects": {"1": {"type": "gear", "colour": "red", "hole": {"type": "round", "d": 5, "h": 1},
                      "helix": {"form": "spur", "lead": 3}, "screws": {"count": 0, "s": 1}}},
    "rootId": 1})");
  const Json j = documentToJson(doc);
  EXPECT_EQ(j["future"], Json::parse(R"({"a":[1,2]})"));
  EXPECT_EQ(j["settings"]["newSetting"], "x");
  EXPECT_EQ(j["settings"]["theme"], "dark");
  EXPECT_EQ(j["drives"][0]["extraDrive"], true);
  EXPECT_EQ(j["drives"][0]["target"]["t"], 1);
  EXPECT_EQ(j["drives"][0]["load"]["l"], 2);
  EXPECT_EQ(j["drives"][0]["load"]["mode"], "power");
  EXPECT_EQ(j["objects"]["1"]["colour"], "red");
  EXPECT_EQ(j["objects"]["1"]["hole"]["h"], 1);
  EXPECT_EQ(j["objects"]["1"]["helix"]["lead"], 3);
  EXPECT_EQ(j["objects"]["1"]["screws"]["s"], 1);
  // Known keys come first, unknown ones after them.
  EXPECT_EQ(keys(j).back(), "future");
  EXPECT_EQ(roundTrip(doc), doc);
}

TEST(DocumentJson, InRangeDocumentTextComesBackUnchanged) {
  Document doc = createDocument();
  test::add(doc, 1, ObjectType::Gear);
  test::add(doc, 1, ObjectType::Chain);
  const Json written = documentToJson(doc);
  auto again = normalizeDocument(written);
  ASSERT_TRUE(again);
  EXPECT_EQ(documentToJson(*again), written);
}

TEST(DocumentJson, CarriedValuesAreFiniteAndBoundedInDepth) {
  Json deep = Json::array();
  Json* at = &deep;
  for (int i = 0; i < 200; ++i) {
    at->push_back(Json::array());
    at = &(*at)[0];
  }
  const Json carried = carriedJson(deep);
  int depth = 0;
  for (const Json* p = &carried; p->is_array() && !p->empty(); p = &(*p)[0]) ++depth;
  EXPECT_LE(depth, 65);
  Json view = Json::object();
  view["k"] = std::numeric_limits<double>::infinity();
  view["c"] = 1.5;
  EXPECT_TRUE(carriedJson(view)["k"].is_null());
  EXPECT_EQ(carriedJson(view)["c"], 1.5);
}

}  // namespace
}  // namespace cw
