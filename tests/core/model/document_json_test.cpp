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

// Writes documents to JSON, reads them back, and checks key order, number form, kept unknown keys
// and the handling of odd stored values. Most tests build a document in code or from a JSON text,
// pass it through documentToJson and compare the result with an expected value or with the
// document read again. Two helpers serve them: keys lists a record's keys in the order they stand,
// and roundTrip takes a document through text and back. Every test makes its own documents, so no
// state passes between them.
std::vector<std::string> keys(const Json& record) {
  std::vector<std::string> out;
  for (auto it = record.begin(); it != record.end(); ++it) out.push_back(it.key());
  return out;
}

Document roundTrip(const Document& doc) {
  // Through text, as a file or an undo snapshot would go.
  Json again = Json::parse(documentToJson(doc).dump(1), nullptr, false);
  // Parsing with exceptions off yields a discarded value for bad text, so this check names that
  // cause before the read below fails as well.
  EXPECT_FALSE(again.is_discarded());
  auto copy = documentFromJson(again);
  // ASSERT macros only work in functions returning void, so a failed read is recorded here and a
  // fresh document is returned. The caller can then go on to its own comparison instead of
  // dereferencing an empty optional.
  if (!copy) {
    ADD_FAILURE() << "the written document does not read back";
    return createDocument();
  }
  return *copy;
}

TEST(DocumentJson, WritesKeysInFieldOrder) {
  Document doc = createDocument();
  // The view is carried as plain JSON. It is set here so that its key takes part in the order
  // check, where it comes last.
  doc.view = jsonValue(Json::parse(R"({"mode":"2d","v2":{"c":[0,0],"k":0.25}})"));
  const Json j = documentToJson(doc);
  EXPECT_EQ(keys(j), (std::vector<std::string>{"version", "settings", "drives", "objects", "rootId",
                                               "nextId", "nextDriveId", "selectedId", "view"}));
  EXPECT_EQ(keys(j["settings"]),
            (std::vector<std::string>{"unitSystem", "scale", "theme", "grid", "guides", "labels",
                                      "centerMarks", "curveTypes", "bezierNodes", "lineOfAction",
                                      "lostMotion", "visibility", "projection", "curveTolerance"}));
  // The driver has no parent and no connection, yet both keys are expected: an empty field of this
  // kind is written, not left out.
  EXPECT_EQ(
      keys(j["objects"]["1"]),
      (std::vector<std::string>{"id", "type", "name", "parentId", "connection", "angle",
                                "loadShare", "x", "y", "N", "module", "pressureAngle", "shift",
                                "backlash", "thickness", "hole", "screws", "helix"}));
  EXPECT_EQ(keys(j["objects"]["1"]["helix"]),
            (std::vector<std::string>{"form", "angle", "hand", "gap"}));
  EXPECT_EQ(keys(j["drives"][0]), (std::vector<std::string>{"id", "target", "rpm", "load"}));
  // A round hole writes its type and diameter only; the fields that belong to other shapes are
  // absent.
  EXPECT_EQ(j["objects"]["1"]["hole"], Json::parse(R"({"type":"round","d":5})"));
  // Whole numbers are written as integers, 20° as its radians.
  EXPECT_EQ(j["objects"]["1"]["module"].dump(), "2");
  // The dumped text is compared because 2 and 2.0 are equal as JSON values, so a plain comparison
  // would not show which form was written.
  EXPECT_EQ(j["objects"]["1"]["pressureAngle"].dump(), "0.3490658503988659");
  EXPECT_TRUE(j["selectedId"].is_number_integer());
}

// Ten gears added to the driver give ids 1 to 11. Sorted as text, "10" and "11" would come before
// "2", so this count is enough to tell number order from text order.
TEST(DocumentJson, ObjectKeysAreDecimalInAscendingIdOrder) {
  Document doc = createDocument();
  for (int i = 0; i < 10; ++i) test::add(doc, 1, ObjectType::Gear);
  const Json j = documentToJson(doc);
  std::vector<std::string> expected;
  for (int id = 1; id <= 11; ++id) expected.push_back(std::to_string(id));
  EXPECT_EQ(keys(j["objects"]), expected);
}

// Holds all six object types in one tree and moves a number of fields off their defaults, since a
// field lost on the way would otherwise come back as its default and go unnoticed.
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
  // The quotes need escaping in JSON and the tick is not ASCII, so the name tests both on the way
  // through text.
  driver.name = "Drive \"A\" ✓";
  driver.loadShare = 0.25;
  driver.gear().hole.type = HoleType::Keyway;
  driver.gear().hole.key = HoleKey{false, 3, 1.4, JsonValue()};
  driver.gear().screws.count = 4;
  driver.gear().helix.gap = 1.5;
  doc.find(chain)->chain().wheels[1].hub.side = HubSide::Both;
  // A new chain has a chamfer of 10 degrees. Emptying it checks that "no chamfer" is written as
  // such; if it were merely left out, the reader could fill in the default again.
  doc.find(chain)->chain().chamfer.reset();
  doc.find(rack)->rack().endMargin = 12.5;
  doc.drives[0].backForth = BackForth{true, std::nullopt, 0.5, JsonValue()};
  // These three are carried as JSON without typed fields. The bare 0 and the empty array must come
  // back as they are and not be taken for missing values.
  doc.gears3d = jsonValue(Json::parse(R"([{"kind":"worm"}])"));
  doc.selected3d = jsonValue(Json(0));
  doc.illustrations = jsonValue(Json::array());
  EXPECT_EQ(roundTrip(doc), doc);
}

// Puts one unknown key in each of several nested records, beside known keys with stored values.
// The checks on theme and mode show that keeping the unknown keys does not disturb the known ones.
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

// Every key of every record, each holding a value other than its default, with unknown keys and
// an unknown word at each level: read and written again, the text is the same, key for key.
TEST(DocumentJson, EveryKeyOfEveryRecordReadsBackAsWritten) {
  // The keys stand in the order they are written, with unknown keys after the known ones of their
  // record, because the final comparison is of text and so depends on order. A field added to a
  // record needs its key here, at its written place. The counters fit the contents: objects 1 to 6
  // with nextId 7, drives 1 and 2 with nextDriveId 3.
  const char* const text = R"({"version":1,
 "settings":{"unitSystem":"imperial","scale":2.5,"theme":"neon","grid":false,"guides":false,"labels":false,
   "centerMarks":false,"curveTypes":true,"bezierNodes":true,"lineOfAction":true,"lostMotion":false,
   "visibility":"level","projection":"perspective","curveTolerance":0.01,"s":1},
 "drives":[
   {"id":1,"target":{"objectId":1,"member":null,"t":1},"rpm":12.5,
    "load":{"mode":"power","value":3,"l":2},"backForth":{"on":true,"interval":4,"ease":0.5,"b":0},"d":"x"},
   {"id":2,"target":{"objectId":4,"member":"ring"},"rpm":-3,"load":{"mode":"torque","value":0.5}}],
 "objects":{
  "1":{"id":1,"type":"gear","name":"driver","parentId":null,"connection":null,"angle":0.5,"loadShare":0.25,
       "x":10.5,"y":-3,"N":24,"module":1.5,"pressureAngle":0.4,"shift":0.25,"backlash":0.1,"thickness":5.5,
       "hole":{"type":"keyway","d":8,"angle":0.5,"flat":1,"key":{"b":3,"t2":1.4,"k":1},"af":2,"size":"M4",
               "count":2,"bcd":20,"bore":3,"clearance":0.2,"h":1},
       "screws":{"count":4,"r":12,"d":3.5,"angle":0.25,"s":1},
       "helix":{"form":"helical","angle":0.3,"hand":"left","gap":1.5,"g":1},"o":1},
  "2":{"id":2,"type":"internal","name":"","parentId":1,"connection":"axle","angle":0,"loadShare":null,
       "N":60,"module":1.5,"pressureAngle":0.4,"shift":-0.5,"backlash":0.2,"rim":7,"thickness":5.5,
       "screws":{"count":6,"r":40,"d":3,"angle":0},
       "helix":{"form":"double","angle":0.3,"hand":"right","gap":null}},
  "3":{"id":3,"type":"rack","name":"","parentId":1,"connection":"mesh","angle":0,"loadShare":null,
       "teeth":20,"module":1.5,"pressureAngle":0.4,"bodyHeight":7,"thickness":5.5,"display":"hologram",
       "endMargin":4.5,"helix":{"form":"spur","angle":0.3,"hand":"left","gap":null}},
  "4":{"id":4,"type":"planetary","name":"","parentId":1,"connection":"axle","angle":0,"loadShare":null,
       "sunN":14,"planetN":10,"ringN":34,"planets":4,"module":1,"pressureAngle":0.35,"backlash":0.05,
       "autoShift":false,"rim":5,"thickness":4,
       "roles":{"sun":"input","carrier":"output","ring":"input2","r":1},
       "sunHole":{"type":"keyway","d":6,"key":"auto"},"planetHole":{"type":"hex","af":5},
       "ringScrews":{"count":3,"r":25,"d":2.5,"angle":0.1},
       "helix":{"form":"herringbone","angle":0.4,"hand":"right","gap":null}},
  "5":{"id":5,"type":"chain","name":"","parentId":4,"connection":"axle","angle":0,"loadShare":null,
       "chain":"06B","wheels":[
         {"N":20,"hole":{"type":"round","d":6},"screws":{"count":0,"r":0,"d":3,"angle":0},
          "hub":{"side":"three","d":20,"w":8},"w":1},
         {"N":14,"hole":{"type":"square","d":5},"screws":{"count":0,"r":0,"d":3,"angle":0},
          "hub":{"side":"none","d":0,"w":0}}],
       "distanceTarget":80,"chamfer":null,"helix":{"form":"spur","angle":0.3,"hand":"left","gap":null}},
  "6":{"id":6,"type":"belt","name":"","parentId":5,"connection":"axle","angle":0,"loadShare":null,
       "belt":"T99","wheels":[
         {"N":22,"D":30,"hole":{"type":"none"},"screws":{"count":0,"r":0,"d":3,"angle":0}},
         {"N":40,"D":55,"hole":{"type":"nutTrap","size":"M3","count":3},"screws":{"count":0,"r":0,"d":3,"angle":0},"b":1}],
       "distanceTarget":95,"thickness":9,"helix":{"form":"spur","angle":0.2,"hand":"right","gap":null}}},
 "rootId":1,"nextId":7,"nextDriveId":3,"selectedId":4,
 "view":{"mode":"2d"},"gears3d":[{"kind":"worm"}],"selected3d":0,"illustrations":[],"future":{"a":[1,2]}})";
  const Json stored = Json::parse(text, nullptr, false);
  // Stops at a slip in the long literal above, which would otherwise look like a failure of the
  // reader.
  ASSERT_FALSE(stored.is_discarded());
  const std::optional<Document> doc = documentFromJson(stored);
  ASSERT_TRUE(doc);
  // The parsed value is dumped again instead of using the literal, so the literal's own spacing
  // and line breaks play no part.
  EXPECT_EQ(documentToJson(*doc).dump(1), stored.dump(1));
}

// A file may hold an unknown key before a known key whose word this release does not know.
// Both are kept, and in the order the record is written (the kept word at its field's place,
// the unknown key after the fields), so the document written and read again is the same
// document, not the same keys kept in another order.
TEST(DocumentJson, UnknownKeysBeforeAnUnknownWordReadBackToTheSameDocument) {
  struct Case {
    const char* where;
    const char* text;
  };
  // In the hole, h stands before the unknown word "oval"; in the helix, lead stands before two
  // unknown words, and hand before form, the reverse of the written order. A reader that kept such
  // entries in the order it met them would hold another order after the second read.
  const Case cases[] = {
      {"planetary roles",
       R"({"objects": {"1": {"type": "gear"},
           "2": {"type": "planetary", "parentId": 1, "connection": "axle",
                 "roles": {"sun": "input", "c": "output", "ring": "input3"}}}, "rootId": 1})"},
      {"settings and their view words",
       R"({"settings": {"s": 1, "theme": "neon", "t": 2, "unitSystem": "cubits"},
           "objects": {"1": {"type": "gear"}}, "rootId": 1})"},
      {"a hole",
       R"({"objects": {"1": {"type": "gear", "hole": {"h": 1, "type": "oval", "d": 5}}},
           "rootId": 1})"},
      {"a helix",
       R"({"objects": {"1": {"type": "gear", "helix": {"lead": 3, "hand": "both",
                                                        "form": "spiral"}}}, "rootId": 1})"},
      {"a drive's load",
       R"({"drives": [{"id": 1, "load": {"l": 2, "mode": "speed", "value": 3}}],
           "objects": {"1": {"type": "gear"}}, "rootId": 1})"},
  };
  for (const Case& c : cases) {
    const Document doc = test::fromText(c.text);
    // The text is compared as well as the document: writing a second time must give the same text
    // as the first.
    const std::string written = documentToJson(doc).dump(1);
    const Document again = roundTrip(doc);
    EXPECT_EQ(again, doc) << c.where;
    EXPECT_EQ(documentToJson(again).dump(1), written) << c.where;
  }
  // The kept word sits where its field is written, the unknown key after the fields.
  const Document doc = test::fromText(cases[0].text);
  const Json roles = documentToJson(doc)["objects"]["2"]["roles"];
  // The stored record has no carrier key, but the field is written all the same. The key c is not
  // taken for it and goes to the end.
  EXPECT_EQ(keys(roles), (std::vector<std::string>{"sun", "carrier", "ring", "c"}));
  EXPECT_EQ(roles["ring"], "input3");
  EXPECT_EQ(roles["c"], "output");
}

// The second argument of readHole is the hole being replaced. It supplies the type when the stored
// record has none, but not the diameter or key.
TEST(DocumentJson, AStoredHoleKeepsOnlyTheShapeOfTheHoleItReplaces) {
  Hole keyway = roundHole(8);
  keyway.type = HoleType::Keyway;
  keyway.key = HoleKey{};
  // With only d stored, the type stays Keyway and d becomes 6, while the old key is dropped.
  const Hole read = readHole(Json::parse(R"({"d": 6})"), keyway);
  EXPECT_EQ(read.type, HoleType::Keyway);
  EXPECT_EQ(read.d, 6.0);
  EXPECT_FALSE(read.key);
  // Changing the type to hex without a d leaves the diameter empty; the old 8 does not carry over.
  EXPECT_FALSE(readHole(Json::parse(R"({"type": "hex"})"), keyway).d);
  // A value that is not a record changes nothing, so here the old hole comes back whole, with its
  // diameter and key.
  EXPECT_EQ(readHole(Json(5), keyway), keyway);
  // Any word is the automatic key, a record an explicit one, anything else none.
  EXPECT_EQ(holeToJson(readHole(Json::parse(R"({"key": "yes"})"), keyway))["key"], "auto");
  // An explicit key with only b stored gets 0 for the missing t2.
  EXPECT_EQ(holeToJson(readHole(Json::parse(R"({"key": {"b": 2}})"), keyway))["key"],
            Json::parse(R"({"b": 2, "t2": 0})"));
  EXPECT_FALSE(readHole(Json::parse(R"({"key": 1})"), keyway).key);
}

// Normalizing may adjust stored values, so this guards the other side: a document made by the
// program itself must pass through without any change to its JSON.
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
  // Each turn puts an empty array into the innermost one and steps into it, giving 200 levels that
  // hold something and an empty one at the bottom.
  for (int i = 0; i < 200; ++i) {
    at->push_back(Json::array());
    at = &(*at)[0];
  }
  const Json carried = carriedJson(deep);
  int depth = 0;
  // Counts the levels down to the first array that is empty or the first value that is not an
  // array. The uncut input would count 200, so a result of at most 65 shows that carriedJson cut
  // it.
  for (const Json* p = &carried; p->is_array() && !p->empty(); p = &(*p)[0]) ++depth;
  EXPECT_LE(depth, 65);
  Json view = Json::object();
  // JSON has no way to write infinity. carriedJson replaces it with null in the value itself,
  // before any dump, and leaves the finite neighbour alone.
  view["k"] = std::numeric_limits<double>::infinity();
  view["c"] = 1.5;
  EXPECT_TRUE(carriedJson(view)["k"].is_null());
  EXPECT_EQ(carriedJson(view)["c"], 1.5);
}

}  // namespace
}  // namespace cw
