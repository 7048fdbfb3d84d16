// Normalisation of documents from outside, including hostile and broken input.
#include "core/model/normalize.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/model/document_json.h"
#include "core/model/drives.h"
#include "core/model/json_text.h"
#include "core/model/train_edit.h"
#include "core/model/tree_index.h"
#include "core/model/value_ranges.h"
#include "model_fixtures.h"

namespace cw {
namespace {

using test::fromText;

// Parses without exceptions, so broken text gives a discarded value instead of a throw. Broken
// JSON and a refused document both come back as nullopt, and a caller cannot tell the two apart.
std::optional<Document> normalizeText(const std::string& text) {
  Json value = Json::parse(text, nullptr, false);
  if (value.is_discarded()) return std::nullopt;
  return normalizeDocument(value);
}

TEST(Normalize, RejectsValuesWithoutObjectsRootOrDriver) {
  // Each of these texts is valid JSON, so the refusal comes from normalizeDocument and not from
  // the parser. In the teapot case the unknown type is dropped, which leaves rootId naming an
  // object that is not there.
  const char* rejected[] = {
      "null",
      "[]",
      "3",
      R"("text")",
      "{}",
      R"({"rootId": 1})",
      R"({"objects": {"1": {"type": "gear"}}})",
      R"({"objects": [], "rootId": 1})",
      R"({"objects": {"1": {"type": "gear"}}, "rootId": 2})",
      R"({"objects": {"1": {"type": "gear"}}, "rootId": "1"})",
      R"({"objects": {"1": {"type": "teapot"}}, "rootId": 1})",
      R"({"objects": {"1": {"type": "gear"}}, "rootId": -1})",
  };
  for (const char* text : rejected) EXPECT_FALSE(normalizeText(text)) << text;
}

TEST(Normalize, DanglingSelectionAndLowNextId) {
  const Document doc = fromText(R"({"objects": {
      "1": {"type": "gear"},
      "5": {"type": "gear", "parentId": 1, "connection": "mesh"},
      "8": {"type": "gear", "parentId": 5, "connection": "axle"}},
    "rootId": 1, "nextId": 3, "selectedId": 99})");
  // Object 99 does not exist, so the selection falls back to the root. The stored nextId of 3
  // would collide with objects 5 and 8 later on, so it is raised to 8 + 1 = 9.
  EXPECT_EQ(doc.selectedId, 1);
  EXPECT_EQ(doc.nextId, 9);
  EXPECT_EQ(doc.objects.size(), 3u);
}

// An unplaced object naming a parent that is not there keeps that id taken: a gear added
// later must not become its parent when the file is read again.
TEST(Normalize, AnIdNamedAsAParentIsNotGivenToANewObject) {
  Document doc = fromText(R"({"objects": {
      "1": {"type": "gear"},
      "3": {"type": "internal", "parentId": 4}},
    "rootId": 1, "nextId": 2})");
  // The largest object id is 3, but object 3 names 4 as its parent, so the next free id is 5 and
  // not 4.
  EXPECT_EQ(doc.nextId, 5);
  const std::optional<int> added = addChildObject(doc, 1, ObjectType::Internal);
  ASSERT_TRUE(added.has_value());
  EXPECT_NE(*added, 4);
  // If the new ring had taken id 4, object 3 would find a parent on this second read and the two
  // documents would differ.
  const std::optional<Document> again = normalizeDocument(documentToJson(doc));
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(*again, doc);
}

// A role word from a later release is kept while its role holds the default it was read
// as; a role set by an edit replaces it, so the document reads back as it was.
TEST(Normalize, ARoleSetByAnEditReplacesTheWordKeptFromTheFile) {
  Document doc = fromText(R"({"objects": {
      "1": {"type": "gear"},
      "2": {"type": "planetary", "parentId": 1, "connection": "axle",
            "roles": {"sun": "input", "carrier": "output", "ring": "input7"}}},
    "rootId": 1})");
  // The unknown word is written back although the role in memory is a fallback.
  ASSERT_EQ(documentToJson(doc)["objects"]["2"]["roles"]["ring"], "input7");
  ASSERT_TRUE(setRole(doc, 2, Member::Carrier, Role::Fixed));  // the ring takes the output
  EXPECT_EQ(doc.objects.at(2).planetary().roles.ring, Role::Output);
  EXPECT_EQ(documentToJson(doc)["objects"]["2"]["roles"]["ring"], "output");
  // If the old word were still written here, the ring would read back as its fallback instead of
  // the output, and the comparison below would fail.
  const std::optional<Document> again = normalizeDocument(documentToJson(doc));
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(*again, doc);
}

TEST(Normalize, DropsUnknownTypesAndKeepsTheRest) {
  const Document doc = fromText(R"({"objects": {
      "1": {"type": "gear"},
      "2": {"type": "worm", "parentId": 1},
      "3": {"type": "gear", "parentId": 1, "connection": "mesh"}},
    "rootId": 1})");
  // Object 2 goes because its type is unknown. Its neighbours keep their ids, so the gap in the
  // numbering stays.
  EXPECT_EQ(doc.objects.size(), 2u);
  EXPECT_TRUE(doc.find(3));
  EXPECT_FALSE(doc.find(2));
}

TEST(Normalize, MigratesTheRackEndlessFlag) {
  struct Case {
    const char* stored;
    RackDisplay display;
  };
  // The old flag maps false to Length and true to Fade. When a display is stored as well it wins
  // over the flag, so the third case gives Cut and not Length.
  const Case cases[] = {
      {R"("endless": false)", RackDisplay::Length},
      {R"("endless": true)", RackDisplay::Fade},
      {R"("endless": false, "display": "cut")", RackDisplay::Cut},
  };
  for (const Case& c : cases) {
    const std::string text =
        std::string(
            R"({"objects": {"1": {"type": "gear"}, "2": {"type": "rack", "parentId": 1, )") +
        c.stored + "}}, \"rootId\": 1}";
    const Document doc = fromText(text.c_str());
    EXPECT_EQ(doc.find(2)->rack().display, c.display) << c.stored;
    // The flag is not written again, so a migrated file carries the display alone and the two
    // cannot disagree later.
    EXPECT_FALSE(documentToJson(doc)["objects"]["2"].contains("endless")) << c.stored;
  }
}

TEST(Normalize, FillsHubsAndForcesSpurOnChainAndBeltSets) {
  const Document doc = fromText(R"({"objects": {
      "1": {"type": "chain", "helix": {"form": "helical", "hand": "left"},
            "wheels": [{"N": 20, "hub": {"side": "one"}}, {"N": 10}]},
      "2": {"type": "belt", "parentId": 1, "helix": {"form": "herringbone"}}},
    "rootId": 1})");
  // The first wheel's hub names a side but no sizes, and both sizes become 0. Forcing the form to
  // spur leaves the rest of the helix alone, so the left hand survives.
  const ChainRecord& chain = doc.find(1)->chain();
  EXPECT_EQ(chain.wheels[0].hub.side, HubSide::One);
  EXPECT_EQ(chain.wheels[0].hub.d, 0);
  EXPECT_EQ(chain.wheels[0].hub.w, 0);
  EXPECT_EQ(chain.wheels[0].N, 20);
  EXPECT_EQ(chain.wheels[1].N, 10);
  EXPECT_EQ(chain.helix.form, HelixForm::Spur);
  EXPECT_EQ(chain.helix.hand, Hand::Left);
  EXPECT_EQ(doc.find(2)->belt().helix.form, HelixForm::Spur);
}

TEST(Normalize, MissingSettingsTakeDefaultsAndLostMotionIsOnUnlessFalse) {
  struct Case {
    const char* value;
    bool lostMotion;
  };
  // Just the JSON value false turns lost motion off. The number 0, null and the string "false" are
  // not booleans, so they count as missing and leave it on.
  const Case cases[] = {
      {"false", false}, {"true", true}, {"0", true}, {"null", true}, {R"("false")", true}};
  for (const Case& c : cases) {
    const std::string text =
        std::string(R"({"settings": {"unitSystem": "imperial", "lostMotion": )") + c.value +
        R"(}, "objects": {"1": {"type": "gear"}}, "rootId": 1})";
    const Document doc = fromText(text.c_str());
    EXPECT_EQ(doc.settings.view.lostMotion, c.lostMotion) << c.value;
    // Starts from default settings and changes the two values the file gives, so the comparison
    // also covers the keys the file leaves out.
    Settings expected;
    expected.unitSystem = UnitSystem::Imperial;
    expected.view.lostMotion = c.lostMotion;
    EXPECT_EQ(doc.settings, expected) << c.value;
  }
}

TEST(Normalize, EarlyReleaseFileGetsDefaultsForMissingKeys) {
  const Document doc = fromText(R"({"version": 0,
    "drives": [{"id": 1, "target": {"objectId": 1, "member": null}, "rpm": 12,
                "load": {"mode": "torque", "value": 2}}],
    "objects": {"1": {"id": 1, "type": "gear", "N": 20, "x": 3, "y": 4}},
    "rootId": 1, "nextId": 2, "selectedId": 1})");
  // The stored version 0 is raised to 1. The file has no nextDriveId, so it is worked out from the
  // drives: the largest id is 1, which gives 2.
  EXPECT_EQ(doc.version, 1);
  EXPECT_EQ(doc.nextDriveId, 2);
  EXPECT_EQ(doc.settings.view.projection, Projection::Axonometric);
  EXPECT_EQ(doc.find(1)->helix(), Helix{});
  EXPECT_EQ(doc.drives[0].rpm, 12);
  EXPECT_EQ(doc.find(1)->gear().N, 20);
  EXPECT_EQ(doc.find(1)->x, 3);
}

// Each stored field value and what the object's field becomes.
TEST(Normalize, WrongTypesTakeDefaultsAndNumbersAreClampedIntoTheirRanges) {
  struct Case {
    const char* field;
    const char* stored;
    double expected;
  };
  // Stands for an absent load share, because the expected column holds plain doubles. NaN is not
  // equal to itself, so the check below has to use isnan instead of a comparison.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Three rules meet here. Tooth counts are rounded, so 15.5 gives 16 and 14.49 gives 14. Numbers
  // out of range move to the nearer end, so 1e300 teeth become 400; that has to happen before the
  // conversion to int, which cannot hold such a value. Anything that is not a number takes the
  // default, 15 teeth or module 2.
  const Case cases[] = {
      {"N", "0", 4},
      {"N", "-7", 4},
      {"N", "15.5", 16},
      {"N", "14.49", 14},
      {"N", "1e300", 400},
      {"N", R"("many")", 15},
      {"N", "null", 15},
      {"N", "true", 15},
      {"N", "[]", 15},
      {"module", "1e9", 100},
      {"module", "0", 0.05},
      {"module", "-1", 0.05},
      {"module", "{}", 2},
      {"shift", "5", 2},
      {"shift", "-5", -1},
      {"backlash", "9", 5},
      {"thickness", "0", 0.1},
      {"pressureAngle", "0", degrees(10)},
      {"pressureAngle", "3", degrees(35)},
      {"angle", "1e308", 1e6},
      {"angle", "-2.5", -2.5},
      {"loadShare", "2", 1},
      {"loadShare", "null", nan},
  };
  for (const Case& c : cases) {
    // The field goes on object 2, a child of the driver, with no connection stored, so the object
    // is read as a placed gear while one field varies.
    const std::string text =
        std::string(
            R"({"objects": {"1": {"type": "gear"}, "2": {"type": "gear", "parentId": 1, ")") +
        c.field + "\": " + c.stored + "}}, \"rootId\": 1}";
    const Document doc = fromText(text.c_str());
    const TrainObject& o = *doc.find(2);
    const std::string f = c.field;
    // A field name without a branch of its own falls through to loadShare, so a new field in the
    // table needs a branch here too.
    double got = f == "N"               ? o.gear().N
                 : f == "module"        ? o.gear().module
                 : f == "shift"         ? o.gear().shift
                 : f == "backlash"      ? o.gear().backlash
                 : f == "thickness"     ? o.gear().thickness
                 : f == "pressureAngle" ? o.gear().pressureAngle
                 : f == "angle"         ? o.angle
                                        : o.loadShare.value_or(nan);
    if (std::isnan(c.expected)) {
      EXPECT_TRUE(std::isnan(got)) << c.field << " " << c.stored;
    } else {
      EXPECT_NEAR(got, c.expected, 1e-12) << c.field << " " << c.stored;
    }
  }
}

TEST(Normalize, OtherRecordsAreClampedToo) {
  // One broken value sits beside another on purpose: a bad field must not take its neighbours or
  // its whole record down with it.
  const Document doc = fromText(R"({
    "settings": {"curveTolerance": 5, "scale": -3, "theme": "purple", "grid": "yes"},
    "drives": [{"id": 1, "rpm": 1e300, "load": {"mode": "force", "value": -4},
                "backForth": {"on": 1, "interval": 0, "ease": 7}}],
    "objects": {
      "1": {"type": "planetary", "sunN": 2.6, "planets": 40, "ringN": 9999,
            "roles": {"sun": "input", "carrier": "input", "ring": "fixed"},
            "helix": {"angle": 2, "hand": "sideways", "gap": -1}},
      "2": {"type": "chain", "parentId": 1, "chain": "99Z", "chamfer": 3,
            "wheels": [{"N": 1000, "hole": {"type": "nutTrap", "count": 99, "d": -2}}]},
      "3": {"type": "rack", "parentId": 2, "teeth": 0}},
    "rootId": 1})");
  // A tolerance of 5 stops at the upper end, 0.05, and a negative scale has to end above zero. The
  // unknown theme and the grid value that is no boolean take their defaults.
  EXPECT_EQ(doc.settings.curveTolerance, 0.05);
  EXPECT_GT(doc.settings.scale, 0);
  EXPECT_EQ(doc.settings.view.theme, Theme::Blueprint);
  EXPECT_TRUE(doc.settings.view.grid);
  const Drive& d = doc.drives[0];
  EXPECT_EQ(d.rpm, kMaxMagnitude);
  // The mode "force" is unknown and falls back to torque. The value is handled apart from it, and
  // -4 is clamped to 0.
  EXPECT_EQ(d.load.mode, LoadMode::Torque);
  EXPECT_EQ(d.load.value, 0);
  ASSERT_TRUE(d.backForth);
  // The number 1 is not a boolean, so back-and-forth stays off, while the record itself and its
  // clamped interval and ease are kept.
  EXPECT_FALSE(d.backForth->on);
  EXPECT_EQ(d.backForth->intervalOr(), 0.1);
  EXPECT_EQ(d.backForth->easeOr(), 1);
  const PlanetaryRecord& p = doc.find(1)->planetary();
  // The sun's 2.6 teeth round to 3, which is still below the minimum of 4. The planets come down
  // from 40 to 12 and the ring from 9999 to 400.
  EXPECT_EQ(p.sunN, 4);
  EXPECT_EQ(p.planets, 12);
  EXPECT_EQ(p.ringN, 400);
  EXPECT_EQ(p.roles, Roles{});  // two inputs cannot be solved: back to the default roles
  EXPECT_NEAR(p.helix.angle, degrees(45), 1e-15);
  EXPECT_EQ(p.helix.hand, Hand::Right);
  EXPECT_EQ(p.helix.gap, 0.0);
  const ChainRecord& c = doc.find(2)->chain();
  EXPECT_EQ(c.chain, "99Z");  // kept as stored; solved as "08A"
  EXPECT_NEAR(*c.chamfer, degrees(45), 1e-15);
  // One wheel was stored. Its values are clamped where they stand, 1000 teeth to 200 and 99 holes
  // to 24, and the second wheel is filled in from the defaults.
  EXPECT_EQ(c.wheels[0].N, 200);
  EXPECT_EQ(c.wheels[0].hole.count, 24);
  EXPECT_EQ(c.wheels[0].hole.d, 0.0);
  EXPECT_EQ(c.wheels[1], defaultChainWheels()[1]);  // a set always has its two wheels
  // A rack cannot hang on a chain set: it is kept, unplaced.
  EXPECT_EQ(placedObjects(doc), (std::set<int>{1, 2}));
}

// One bounded field of each record at a time, stored beyond one end of its range, and what it
// is written as. The document is object 1 (alone, the driver) plus any top-level keys.
TEST(Normalize, EveryBoundedFieldOfEveryRecordIsClampedIntoItsRange) {
  struct Case {
    const char* object;
    const char* topLevel;
    const char* written;  // a JSON pointer into the written document
    double expected;
  };
  // Used by the cases that test a top-level key, which still need a root object to be accepted as
  // a document.
  const char* const gear = R"({"type": "gear"})";
  // An object text that breaks two fields appears twice, once for each pointer, so a failure names
  // the field at fault. Limits with a named constant use it, so those rows follow a change of the
  // constant; the literal ones have to be edited by hand.
  const Case cases[] = {
      {R"({"type": "internal", "N": 3, "rim": 0})", "", "/objects/1/N", 12},
      {R"({"type": "internal", "N": 3, "rim": 0})", "", "/objects/1/rim", kMinRim},
      {R"({"type": "internal", "shift": -9, "thickness": 1e9})", "", "/objects/1/shift", -1},
      {R"({"type": "internal", "shift": -9, "thickness": 1e9})", "", "/objects/1/thickness",
       kMaxLength},
      {R"({"type": "rack", "teeth": 5000, "bodyHeight": 0})", "", "/objects/1/teeth", 1000},
      {R"({"type": "rack", "teeth": 5000, "bodyHeight": 0})", "", "/objects/1/bodyHeight",
       kMinBodyHeight},
      {R"({"type": "rack", "module": 0, "endMargin": -4})", "", "/objects/1/module", 0.05},
      {R"({"type": "rack", "module": 0, "endMargin": -4})", "", "/objects/1/endMargin", 0},
      {R"({"type": "planetary", "sunN": 301, "planetN": 2})", "", "/objects/1/sunN", 300},
      {R"({"type": "planetary", "sunN": 301, "planetN": 2})", "", "/objects/1/planetN", 4},
      {R"({"type": "planetary", "planets": 0, "rim": 1e9})", "", "/objects/1/planets", 1},
      {R"({"type": "planetary", "planets": 0, "rim": 1e9})", "", "/objects/1/rim", kMaxLength},
      {R"({"type": "planetary", "backlash": -1, "ringN": 2})", "", "/objects/1/backlash", 0},
      {R"({"type": "planetary", "backlash": -1, "ringN": 2})", "", "/objects/1/ringN", 12},
      {R"({"type": "chain", "wheels": [{"N": 2}, {"N": 999}]})", "", "/objects/1/wheels/0/N", 6},
      {R"({"type": "chain", "wheels": [{"N": 2}, {"N": 999}]})", "", "/objects/1/wheels/1/N", 200},
      {R"({"type": "chain", "distanceTarget": 0, "chamfer": -1})", "", "/objects/1/distanceTarget",
       kMinWheelDistance},
      {R"({"type": "chain", "distanceTarget": 0, "chamfer": -1})", "", "/objects/1/chamfer", 0},
      {R"({"type": "chain", "wheels": [{"hub": {"d": -1, "w": 1e9}}]})", "",
       "/objects/1/wheels/0/hub/d", 0},
      {R"({"type": "chain", "wheels": [{"hub": {"d": -1, "w": 1e9}}]})", "",
       "/objects/1/wheels/0/hub/w", kMaxLength},
      {R"({"type": "belt", "wheels": [{"N": 2, "D": 0}]})", "", "/objects/1/wheels/0/N", 8},
      {R"({"type": "belt", "wheels": [{"N": 2, "D": 0}]})", "", "/objects/1/wheels/0/D",
       kMinFlatPulleyDiameter},
      {R"({"type": "belt", "wheels": [{}, {"N": 999}], "thickness": 0})", "",
       "/objects/1/wheels/1/N", 300},
      {R"({"type": "belt", "wheels": [{}, {"N": 999}], "thickness": 0})", "",
       "/objects/1/thickness", kMinThickness},
      {R"({"type": "gear", "screws": {"count": 30, "r": -1, "d": 1e9, "angle": -1e9}})", "",
       "/objects/1/screws/count", 24},
      {R"({"type": "gear", "screws": {"count": 30, "r": -1, "d": 1e9, "angle": -1e9}})", "",
       "/objects/1/screws/r", 0},
      {R"({"type": "gear", "screws": {"count": 30, "r": -1, "d": 1e9, "angle": -1e9}})", "",
       "/objects/1/screws/d", kMaxLength},
      {R"({"type": "gear", "screws": {"count": 30, "r": -1, "d": 1e9, "angle": -1e9}})", "",
       "/objects/1/screws/angle", -kMaxMagnitude},
      {R"({"type": "gear", "hole": {"count": 0, "angle": 1e9, "bcd": -2, "key": {"t2": -1}}})", "",
       "/objects/1/hole/count", 1},
      {R"({"type": "gear", "hole": {"count": 0, "angle": 1e9, "bcd": -2, "key": {"t2": -1}}})", "",
       "/objects/1/hole/angle", kMaxMagnitude},
      {R"({"type": "gear", "hole": {"count": 0, "angle": 1e9, "bcd": -2, "key": {"t2": -1}}})", "",
       "/objects/1/hole/bcd", 0},
      {R"({"type": "gear", "hole": {"count": 0, "angle": 1e9, "bcd": -2, "key": {"t2": -1}}})", "",
       "/objects/1/hole/key/t2", 0},
      {R"({"type": "gear", "helix": {"angle": 0, "gap": 1e9}})", "", "/objects/1/helix/angle",
       degrees(1)},
      {R"({"type": "gear", "helix": {"angle": 0, "gap": 1e9}})", "", "/objects/1/helix/gap",
       kMaxLength},
      {R"({"type": "gear", "x": 1e300, "y": -1e300})", "", "/objects/1/x", kMaxMagnitude},
      {R"({"type": "gear", "x": 1e300, "y": -1e300})", "", "/objects/1/y", -kMaxMagnitude},
      {gear, R"("settings": {"scale": 0, "curveTolerance": 1})", "/settings/scale", 1e-6},
      {gear, R"("settings": {"scale": 0, "curveTolerance": 1})", "/settings/curveTolerance", 0.05},
      {gear, R"("drives": [{"rpm": -1e300, "load": {"value": 1e12}}])", "/drives/0/rpm",
       -kMaxMagnitude},
      {gear, R"("drives": [{"rpm": -1e300, "load": {"value": 1e12}}])", "/drives/0/load/value",
       kMaxLoad},
      {gear, R"("drives": [{"backForth": {"interval": 1e9, "ease": -1}}])",
       "/drives/0/backForth/interval", 3600},
      {gear, R"("drives": [{"backForth": {"interval": 1e9, "ease": -1}}])",
       "/drives/0/backForth/ease", 0},
  };
  for (const Case& c : cases) {
    std::string text = std::string(R"({"rootId": 1, "objects": {"1": )") + c.object + "}";
    // Tests the first character, so an empty string adds neither a key nor a comma, and the text
    // stays valid JSON.
    if (*c.topLevel) text += std::string(", ") + c.topLevel;
    text += "}";
    const Json written = documentToJson(fromText(text.c_str()));
    // Looking at the written JSON instead of the record lets one loop serve all the record types,
    // and also shows that the clamped value is what gets saved.
    const Json::json_pointer at(c.written);
    // Has to stop the test here: written is const, so indexing it below cannot create a missing
    // entry.
    ASSERT_TRUE(written.contains(at)) << text << " " << c.written;
    // The tolerance scales with the expected value, so large limits allow for rounding. Where 0 is
    // expected the tolerance is 0 too, and the value must match exactly.
    EXPECT_NEAR(written[at].get<double>(), c.expected, 1e-12 * std::fabs(c.expected))
        << text << " " << c.written;
  }
}

TEST(Normalize, KeepsCyclesDanglingParentsAndImpossibleConnectionsUnplaced) {
  // Objects 2 and 3 name each other, 4 names itself and 5 names nothing that exists. Rack 8 cannot
  // hang on ring 6, and gear 9 is cut off because it hangs on 8. None of them leads back to the
  // driver.
  const Document doc = fromText(R"({"objects": {
      "1": {"type": "gear", "parentId": 1, "connection": "mesh"},
      "2": {"type": "gear", "parentId": 3, "connection": "mesh"},
      "3": {"type": "gear", "parentId": 2, "connection": "mesh"},
      "4": {"type": "gear", "parentId": 4},
      "5": {"type": "gear", "parentId": 77},
      "6": {"type": "internal", "parentId": 1, "connection": "sideways"},
      "7": {"type": "internal", "parentId": 6, "connection": "mesh"},
      "8": {"type": "rack", "parentId": 6},
      "9": {"type": "gear", "parentId": 8},
      "10": {"type": "gear", "parentId": 1, "connection": null}},
    "rootId": 1, "selectedId": 3})");
  // Collects all ids in the order the container gives them, to show that being unplaced does not
  // remove an object.
  std::vector<int> ids;
  for (const auto& [id, o] : doc.objects) ids.push_back(id);
  EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(placedObjects(doc), (std::set<int>{1, 6, 7, 10}));
  // Unplaced objects keep what they named.
  EXPECT_EQ(doc.find(2)->parentId, 3);
  EXPECT_EQ(doc.find(5)->parentId, 77);
  EXPECT_EQ(doc.find(8)->parentId, 6);
  // The root is where the tree starts, so the parent and connection it names are cleared. Keeping
  // them would make object 1 its own parent.
  EXPECT_FALSE(doc.find(1)->parentId);
  EXPECT_FALSE(doc.find(1)->connection);
  // "sideways" is no known connection, so ring 6 gets one that its parent allows, a mesh. The null
  // on object 10 is handled in the same way.
  EXPECT_EQ(doc.find(6)->connection, Connection::Mesh);
  EXPECT_EQ(doc.find(7)->connection, Connection::Axle);  // a ring on a ring only shares a shaft
  EXPECT_EQ(doc.find(10)->connection, Connection::Mesh);
  // Object 3 exists but is unplaced, so it cannot stay selected, and the selection goes back to
  // the root.
  EXPECT_EQ(doc.selectedId, 1);
}

TEST(Normalize, ObjectKeysMustBeDecimalIdsAndTheFirstOfARepeatWins) {
  const Document doc = fromText(R"({"objects": {
      "1": {"type": "gear"},
      "x": {"type": "gear", "parentId": 1},
      "-2": {"type": "gear", "parentId": 1},
      "2.5": {"type": "gear", "parentId": 1},
      "3": {"type": "gear", "parentId": 1, "N": 30},
      "03": {"type": "gear", "parentId": 1, "N": 40},
      "99999999999": {"type": "gear", "parentId": 1}},
    "rootId": 1, "nextId": 1e300})");
  // "x", "-2" and "2.5" are no ids, and 99999999999 lies above the largest one. "3" and "03" name
  // the same object, and the one standing first in the text, with 30 teeth, is kept.
  ASSERT_EQ(doc.objects.size(), 2u);
  EXPECT_EQ(doc.find(3)->gear().N, 30);
  EXPECT_EQ(doc.find(3)->id, 3);
  // The huge nextId is held at one past the largest id, a value that still fits an int and means
  // no id is left above.
  EXPECT_EQ(doc.nextId, kMaxId + 1);
}

TEST(Normalize, DriveIdsAreRepairedAndNextDriveIdEndsAboveThem) {
  const Document doc = fromText(R"({
    "drives": [{"id": 7, "rpm": 3}, {"id": 7, "target": {"objectId": 2, "member": "ring"}},
               "junk", {"id": "x", "target": {"objectId": 2, "member": "sun"}}],
    "objects": {"1": {"type": "gear"},
                "2": {"type": "planetary", "parentId": 1,
                      "roles": {"sun": "input2", "carrier": "output", "ring": "input"}}},
    "rootId": 1, "nextDriveId": 2})");
  // The entry "junk" is no record and is skipped. The ring's role is input, not input2, so the
  // drive for it goes as well. What stays is the driver's drive and the one for the sun, which is
  // the second input.
  ASSERT_EQ(doc.drives.size(), 2u);
  EXPECT_EQ(doc.drives[0].id, 7);
  EXPECT_EQ(doc.drives[0].rpm, 3);
  // This drive stores no target, so it turns the root.
  EXPECT_EQ(doc.drives[0].target.objectId, 1);
  EXPECT_EQ(doc.drives[1].target.objectId, 2);
  EXPECT_EQ(doc.drives[1].target.member, Member::Sun);
  // The number 7 is taken by the first drive, and "x" is no id, so the sun's drive must get a
  // different number.
  EXPECT_NE(doc.drives[1].id, 7);
  for (const Drive& d : doc.drives) EXPECT_GT(doc.nextDriveId, d.id);
}

TEST(Normalize, EmptyDrivesBecomeTheDefaultDrive) {
  const Document doc =
      fromText(R"({"drives": [], "objects": {"4": {"type": "belt"}}, "rootId": 4})");
  ASSERT_EQ(doc.drives.size(), 1u);
  // The default drive is built for the root's id, 4 here, and not for a fixed object 1.
  EXPECT_EQ(doc.drives[0], defaultDrive(4));
  EXPECT_EQ(doc.nextDriveId, 2);
}

TEST(Normalize, IsIdempotent) {
  // The input needs many repairs at once: a tooth count to round and clamp, a hole size that is a
  // number, a wheel that is no record, and a key the document does not know. A repair that lands
  // on a value needing more repair would show up as a difference on the second pass.
  const Document once = fromText(R"({"objects": {
      "1": {"type": "gear", "N": 3.7, "hole": {"type": "dflat", "key": "auto", "size": 5}},
      "2": {"type": "belt", "parentId": 1, "wheels": [{"D": 1}, 5, {}]}},
    "rootId": 1, "view": {"mode": "3d"}})");
  auto twice = normalizeDocument(documentToJson(once));
  ASSERT_TRUE(twice);
  EXPECT_EQ(*twice, once);
  EXPECT_EQ(documentToJson(*twice), documentToJson(once));
}

TEST(Normalize, CarriedListsLoseNumbersThatAreNotFinite) {
  Json value = Json::parse(R"({"objects": {"1": {"type": "gear"}}, "rootId": 1})");
  // JSON text has no way to write infinity, so the value is put into the parsed tree directly.
  value["gears3d"] = Json::array({1.5, std::numeric_limits<double>::infinity()});
  auto doc = normalizeDocument(value);
  ASSERT_TRUE(doc);
  // The infinite entry becomes null instead of being removed, so the entries keep their positions
  // and the list its length.
  EXPECT_EQ(jsonOf(*doc->gears3d), Json::parse("[1.5, null]"));
}

// A ring has more teeth than every gear meshing with it, however the file stored them.
TEST(Normalize, RingTeethExceedEveryMeshingGear) {
  struct Case {
    int gearN, ringN;
    bool gearIsParent;
    int wantGearN, wantRingN;
  };
  // The ring is raised to the gear's count plus one where there is room: 40 + 1 = 41. With both at
  // 400 it cannot go higher, so the gear is lowered to 399.
  const Case cases[] = {
      {20, 40, true, 20, 40},      // already in range: unchanged
      {40, 20, true, 40, 41},      // a ring inside its pinion is raised
      {30, 30, false, 30, 31},     // also when the ring is the parent
      {400, 400, true, 399, 400},  // at the ceiling the gear gives way
  };
  for (const Case& c : cases) {
    // Both fragments are left open, without the closing brace, so that either of them can end as
    // the root or go on with the parent keys.
    const std::string gear = R"({"type": "gear", "N": )" + std::to_string(c.gearN);
    const std::string ring = R"({"type": "internal", "N": )" + std::to_string(c.ringN);
    const std::string text = c.gearIsParent
                                 ? R"({"rootId": 1, "objects": {"1": )" + gear + R"(}, "2": )" +
                                       ring + R"(, "parentId": 1, "connection": "mesh"}}})"
                                 : R"({"rootId": 1, "objects": {"1": )" + ring + R"(}, "2": )" +
                                       gear + R"(, "parentId": 1, "connection": "mesh"}}})";
    const auto doc = normalizeText(text);
    ASSERT_TRUE(doc) << text;
    const int gearId = c.gearIsParent ? 1 : 2;
    EXPECT_EQ(doc->find(gearId)->gear().N, c.wantGearN) << text;
    // The two ids are 1 and 2, so 3 minus the gear's id gives the ring's.
    EXPECT_EQ(doc->find(3 - gearId)->internal().N, c.wantRingN) << text;
  }
}

// What a later release or a hand edit stored comes back when the document is written again:
// objects cut off from the driver and words this release does not know. Numbers are still
// clamped into their ranges.
TEST(Normalize, ARoundTripKeepsUnplacedObjectsAndUnknownWords) {
  // Object 2 and 3 form a cycle, 4 has no such parent and 6 is a rack on a chain set. The others
  // are placed but carry words or numbers that the model cannot use as they stand.
  const Json stored = Json::parse(R"({
    "settings": {"unitSystem": "furlongs", "theme": "neon", "visibility": "some",
                 "projection": "fisheye"},
    "drives": [{"id": 1, "target": {"objectId": 1, "member": null}, "rpm": 6,
                "load": {"mode": "thrust", "value": 1}}],
    "objects": {
      "1": {"type": "gear", "helix": {"form": "zigzag", "hand": "both"},
            "hub": {"side": "three", "d": 20, "w": 5}, "hole": {"type": "spline", "d": 4}},
      "2": {"type": "gear", "parentId": 3, "connection": "mesh", "N": 31},
      "3": {"type": "gear", "parentId": 2, "connection": "mesh", "N": 32},
      "4": {"type": "gear", "parentId": 77, "connection": "axle", "name": "orphan"},
      "5": {"type": "chain", "parentId": 1, "connection": "axle", "chain": "99Z"},
      "6": {"type": "rack", "parentId": 5, "connection": "mesh", "display": "hologram"},
      "7": {"type": "belt", "parentId": 1, "connection": "axle", "belt": "T99"},
      "8": {"type": "gear", "parentId": 1, "connection": "mesh", "N": 9999},
      "9": {"type": "planetary", "parentId": 1, "connection": "axle",
            "roles": {"sun": "input", "carrier": "whirl", "ring": "fixed"}}},
    "rootId": 1})");
  const std::optional<Document> doc = normalizeDocument(stored);
  ASSERT_TRUE(doc);
  const Json written = documentToJson(*doc);
  // The result is used without a check, as a written document has to be readable again; the
  // comparison below depends on that.
  const Json again = documentToJson(*normalizeDocument(written));
  EXPECT_EQ(again, written);  // reading what was written changes nothing

  for (const char* key : {"unitSystem", "theme", "visibility", "projection"})
    EXPECT_EQ(written["settings"][key], stored["settings"][key]) << key;
  EXPECT_EQ(written["drives"][0]["load"]["mode"], "thrust");
  const Json& objects = written["objects"];
  EXPECT_EQ(objects["1"]["helix"]["form"], "zigzag");
  EXPECT_EQ(objects["1"]["helix"]["hand"], "both");
  EXPECT_EQ(objects["1"]["hub"]["side"], "three");
  EXPECT_EQ(objects["1"]["hole"]["type"], "spline");
  EXPECT_EQ(objects["6"]["display"], "hologram");
  EXPECT_EQ(objects["9"]["roles"]["carrier"], "whirl");
  // These are the four unplaced objects. Their parent and connection must come back as stored,
  // because a repaired link would change what the file said about them.
  for (const char* id : {"2", "3", "4", "6"}) {
    ASSERT_TRUE(objects.contains(id)) << id;
    EXPECT_EQ(objects[id]["parentId"], stored["objects"][id]["parentId"]) << id;
    EXPECT_EQ(objects[id]["connection"], stored["objects"][id]["connection"]) << id;
  }
  EXPECT_EQ(objects["2"]["N"], 31);
  EXPECT_EQ(objects["4"]["name"], "orphan");
  EXPECT_EQ(objects["5"]["chain"], "99Z");
  EXPECT_EQ(objects["7"]["belt"], "T99");
  EXPECT_EQ(objects["8"]["N"], 400);  // the clamp into the range stays

  // The solve sees the fallbacks, and only the placed objects.
  EXPECT_EQ(doc->objects.at(1).helix().form, HelixForm::Spur);
  EXPECT_EQ(doc->settings.unitSystem, UnitSystem::Metric);
  EXPECT_EQ(doc->objects.at(1).gear().hole.type, HoleType::Round);
  EXPECT_EQ(doc->objects.at(6).rack().display, RackDisplay::Fade);
  // The unknown carrier role reads as the output, which together with the sun as input and the
  // fixed ring makes a set that can be solved.
  EXPECT_EQ(doc->objects.at(9).planetary().roles.carrier, Role::Output);
  // Being placed depends on the links alone: objects 5, 7 and 9 count although they carry unknown
  // words, and 2, 3, 4 and 6 do not.
  EXPECT_EQ(placedObjects(*doc), (std::set<int>{1, 5, 7, 8, 9}));

  // A word the user then changes is written as changed.
  Document edited = *doc;
  // The edits are plain assignments, with no call that drops the kept word. The new value has to
  // win over it when the document is written.
  edited.objects.at(1).helix().form = HelixForm::Helical;
  edited.settings.view.theme = Theme::Dark;
  edited.objects.at(1).gear().hole.type = HoleType::Hex;
  edited.objects.at(6).rack().display = RackDisplay::Length;
  EXPECT_EQ(documentToJson(edited)["objects"]["1"]["helix"]["form"], "helical");
  EXPECT_EQ(documentToJson(edited)["settings"]["theme"], "dark");
  EXPECT_EQ(documentToJson(edited)["objects"]["1"]["hole"]["type"], "hex");
  EXPECT_EQ(documentToJson(edited)["objects"]["6"]["display"], "length");
}

// Builds a single line of count objects in which each one meshes with the object before it, which
// is the deepest tree that many objects can make. A count of 1 gives the driver alone.
Json chainOf(int count) {
  Json objects = Json::object();
  objects["1"] = Json::parse(R"({"type": "gear"})");
  for (int id = 2; id <= count; ++id) {
    Json o = Json::object();
    // Rings stand at 7, 14, 21 and so on, so two of them are never neighbours. A ring on a ring
    // could not mesh, and its stored connection would be changed.
    o["type"] = id % 7 == 0 ? "internal" : "gear";
    o["parentId"] = id - 1;
    o["connection"] = "mesh";
    objects[std::to_string(id)] = o;
  }
  Json value = Json::object();
  value["objects"] = objects;
  value["rootId"] = 1;
  return value;
}

TEST(Normalize, AChainUpToTheObjectLimitIsKeptAndALongerOneRefusedWhole) {
  // At exactly the limit nothing may be lost, and the tree is as deep as it is large, so a walk
  // that fails on depth would show here.
  auto doc = normalizeDocument(chainOf(static_cast<int>(kMaxObjects)));
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->objects.size(), kMaxObjects);
  EXPECT_EQ(doc->nextId, static_cast<int>(kMaxObjects) + 1);

  std::string refusal;
  EXPECT_FALSE(normalizeDocument(chainOf(static_cast<int>(kMaxObjects) + 1), &refusal));
  // One object too many refuses the document instead of cutting the tail off. The message spells
  // both numbers out, so it has to change along with kMaxObjects.
  EXPECT_EQ(refusal, "holds 1001 objects, more than the 1000 a document may hold");
}

// Normalising what normalisation wrote changes nothing: the canonical text is a fixed point.
void expectFixedPoint(const Document& once, const std::string& what) {
  const Json written = documentToJson(once);
  // Goes through text instead of handing the JSON value over, so the printing and reading of
  // numbers is covered too. The replace handler keeps dump from throwing on bytes that are not
  // valid UTF-8.
  const std::optional<Document> twice =
      normalizeDocument(Json::parse(written.dump(-1, ' ', false, Json::error_handler_t::replace)));
  // A failed ASSERT leaves this helper but not the test that called it, so a loop around it goes
  // on with its next document.
  ASSERT_TRUE(twice) << what;
  EXPECT_EQ(*twice, once) << what;
  EXPECT_EQ(documentToJson(*twice), written) << what;
}

// A driver and two planetary sets, each with a second input, so the roles ask for three
// drives; `drives` and `next` stand as the file gives them.
std::string twoSecondInputs(const std::string& drives, const std::string& next) {
  // The three drives are the driver's own, the carrier of set 2 and the ring of set 3. With an
  // empty `next` the key is left out altogether, which is a different case from a bad number.
  return R"({"objects": {"1": {"type": "gear"},
      "2": {"type": "planetary", "parentId": 1, "connection": "axle",
            "roles": {"sun": "input", "carrier": "input2", "ring": "output"}},
      "3": {"type": "planetary", "parentId": 2, "connection": "axle",
            "roles": {"sun": "input", "carrier": "output", "ring": "input2"}}},
    "rootId": 1, "drives": )" +
         drives + (next.empty() ? "" : R"(, "nextDriveId": )" + next) + "}";
}

TEST(Normalize, DriveIdsStayInRangeAndDistinctAndAReadBackKeepsThem) {
  const std::string carrier = R"("target": {"objectId": 2, "member": "carrier"})";
  const std::string ring = R"("target": {"objectId": 3, "member": "ring"})";
  struct Case {
    const char* what;
    std::string drives, next;
  };
  // Ids cannot just be counted upwards. In the third case the one stored drive already has the
  // largest id and two more must be added, so they need free numbers below it. In the first case
  // two drives name the same ring, and one of them has to go for the count to be three.
  const Case cases[] = {
      {"repeated ids past the largest",
       R"([{"id": 1000000001}, {"id": 1000000001, )" + carrier + R"(}, {"id": 5, )" + ring +
           R"(}, {"id": 5, )" + ring + "}]",
       "2000000000"},
      {"every id the largest",
       R"([{"id": 1000000000}, {"id": 1000000000, )" + carrier + R"(}, {"id": 1000000000, )" +
           ring + "}]",
       ""},
      {"the largest id and drives still to add", R"([{"id": 1000000000}])", "1000000001"},
      {"next id past the range and none stored", "[]", "1e300"},
      {"ids that are no ids",
       R"([{"id": -5}, {"id": 0, )" + carrier + R"(}, {"id": "x", )" + ring + "}]", "0"},
      {"next id below the stored ones", R"([{"id": 40}, {"id": 40, )" + carrier + "}]", "3"},
      {"a drive for an object that takes none", R"([{"id": 9}, {"id": 1000000000, "target":
          {"objectId": 1, "member": "sun"}}])",
       "1000000001"},
  };
  for (const Case& c : cases) {
    const std::optional<Document> doc = normalizeText(twoSecondInputs(c.drives, c.next));
    ASSERT_TRUE(doc) << c.what;
    // Checked before the ids, because a missing or surplus drive would make the count of distinct
    // ids below meaningless.
    ASSERT_EQ(doc->drives.size(), 3u) << c.what;
    std::set<int> ids;
    for (const Drive& d : doc->drives) {
      EXPECT_GE(d.id, 1) << c.what;
      EXPECT_LE(d.id, kMaxId) << c.what;
      // The next id lies above every drive, so an edit that takes it cannot repeat an id. When the
      // largest id is in use that puts it exactly one past the range, which the check after the
      // loop still allows.
      EXPECT_LT(d.id, doc->nextDriveId) << c.what;
      ids.insert(d.id);
    }
    EXPECT_EQ(ids.size(), 3u) << c.what;
    EXPECT_LE(doc->nextDriveId, kMaxId + 1) << c.what;
    expectFixedPoint(*doc, c.what);
  }
}

// Every document in the fuzz corpora, whole or as the model target frames it (a script
// length byte, the text, the script), that normalises at all is a fixed point.
TEST(Normalize, EveryDocumentOfTheFuzzCorporaIsAFixedPoint) {
  namespace fs = std::filesystem;
  int documents = 0;
  for (const auto& entry :
       fs::recursive_directory_iterator(fs::path(COGWRIGHT_SOURCE_DIR) / "fuzz" / "corpus")) {
    if (!entry.is_regular_file()) continue;
    // Binary mode keeps the bytes as they are. Converting line ends would shift the script length
    // and the place where the text stops.
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string data = bytes.str();
    // The file does not say which form it has, so both readings are tried, and one that fails to
    // parse is skipped below.
    std::vector<std::string> texts{data};
    if (!data.empty()) {
      // The cast keeps bytes from 128 up from turning negative. The length is capped at what
      // follows the first byte, so the subtraction below cannot wrap. With 10 bytes and a first
      // byte of 3, the text is the 6 bytes after it; with a first byte of 200 the script takes all
      // 9 and the text is empty.
      const std::size_t script =
          std::min<std::size_t>(static_cast<unsigned char>(data[0]), data.size() - 1);
      texts.push_back(data.substr(1, data.size() - 1 - script));
    }
    for (const std::string& text : texts) {
      const JsonText read = readJsonText(text);
      if (!read.error.empty()) continue;
      const std::optional<Document> doc = normalizeDocument(read.value);
      if (!doc) continue;
      ++documents;
      expectFixedPoint(*doc, entry.path().string());
    }
  }
  // Without a lower bound the test would also pass when no file was read as a document.
  EXPECT_GE(documents, 10);
}

TEST(Normalize, NamesAndFreeTextsAreCutToTheirLengthAtACharacterBoundary) {
  // Characters of more than one byte show whether the limit counts bytes or characters, and
  // whether a cut can split one.
  const std::string e = "\u00E9", euro = "\u20AC";  // two and three bytes
  auto repeat = [](const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  };
  struct Case {
    std::string name, kept;
  };
  // The limit is 200 characters, not bytes: 200 euro signs take 600 bytes and are kept. In the
  // fourth row the euro sign is character 200 and stays whole, and the "b" after it is dropped.
  const Case cases[] = {
      {repeat("a", 200), repeat("a", 200)},
      {repeat("a", 201), repeat("a", 200)},
      {repeat("a", 199) + e, repeat("a", 199) + e},
      {repeat("a", 199) + euro + "b", repeat("a", 199) + euro},
      {repeat(e, 300), repeat(e, 200)},
      {repeat(euro, 201), repeat(euro, 200)},
      {"", ""},
  };
  for (const Case& c : cases) {
    Json value = Json::parse(R"({"objects": {"1": {"type": "gear"}}, "rootId": 1})");
    value["objects"]["1"]["name"] = c.name;
    NormalizeNotes notes;
    const std::optional<Document> doc = normalizeDocument(value, nullptr, &notes);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->objects.at(1).name, c.kept) << c.name.size();
    // The note has to be set exactly when the text changed, so a name of just 200 characters must
    // not raise it.
    EXPECT_EQ(notes.textsCut, c.kept != c.name) << c.name.size();
    expectFixedPoint(*doc, c.name.substr(0, 10));
  }

  // The other free texts: chain and belt types and nut sizes.
  Json value = Json::parse(R"({"objects": {
      "1": {"type": "chain", "wheels": [{"hole": {"type": "nutTrap"}}, {}]},
      "2": {"type": "belt", "parentId": 1},
      "3": {"type": "planetary", "parentId": 2, "planetHole": {"type": "nutTrap"}}},
    "rootId": 1})");
  const std::string longText = repeat("M", 5000);
  // The long texts are set after parsing, at each place where a record keeps free text: both set
  // types, a wheel's hole and the planet hole.
  value["objects"]["1"]["chain"] = longText;
  value["objects"]["1"]["wheels"][0]["hole"]["size"] = longText;
  value["objects"]["2"]["belt"] = longText;
  value["objects"]["3"]["planetHole"]["size"] = longText;
  NormalizeNotes notes;
  const std::optional<Document> doc = normalizeDocument(value, nullptr, &notes);
  ASSERT_TRUE(doc);
  EXPECT_TRUE(notes.textsCut);
  EXPECT_EQ(doc->objects.at(1).chain().chain, repeat("M", 200));
  EXPECT_EQ(doc->objects.at(1).chain().wheels[0].hole.size, repeat("M", 200));
  EXPECT_EQ(doc->objects.at(2).belt().belt, repeat("M", 200));
  EXPECT_EQ(doc->objects.at(3).planetary().planetHole.size, repeat("M", 200));
  // Calls the limit directly, to show that it gives the same result as a text that came in through
  // a document.
  EXPECT_EQ(limitedText(longText), repeat("M", 200));
  EXPECT_EQ(limitedText(repeat(euro, 300)), repeat(euro, 200));
}

// A document from a file with `sets` planetary sets that each take a second input.
Json secondInputsOf(int sets) {
  // One more object than sets, since the driver is object 1. The sets then replace objects 2 to
  // sets + 1 and keep their parents, so they still form one line.
  Json value = chainOf(sets + 1);
  for (int id = 2; id <= sets + 1; ++id) {
    Json& o = value["objects"][std::to_string(id)];
    o["type"] = "planetary";
    // The connection has to change with the type, because the chain was built with meshes and
    // these sets are joined by their shafts.
    o["connection"] = "axle";
    o["roles"] = Json::parse(R"({"sun": "input", "carrier": "input2", "ring": "output"})");
  }
  return value;
}

// Every second input takes a drive, up to the most a document holds; the sets past it keep
// their role without one, so the forms stay within kMaxDrives coefficients however many
// sets ask, and a read back keeps the same drives.
TEST(Normalize, SecondInputsPastTheMostDrivesGetNone) {
  // The driver's own drive takes one place, which leaves kMaxDrives - 1 for second inputs.
  const int most = static_cast<int>(kMaxDrives) - 1;
  // The three sizes are exactly full, one set too many, and as many sets as a document can hold
  // beside its driver.
  for (int sets : {most, most + 1, static_cast<int>(kMaxObjects) - 1}) {
    const std::optional<Document> doc = normalizeDocument(secondInputsOf(sets));
    ASSERT_TRUE(doc) << sets;
    ASSERT_EQ(doc->drives.size(), kMaxDrives) << sets;
    // Drive i + 1 turns the carrier of set i + 1 (object i + 2), in id order.
    EXPECT_EQ(doc->drives.back().target.objectId, most + 1) << sets;
    // Looks at the last set, which in the two larger cases is one without a drive. Its role must
    // not be changed to fit the drives.
    EXPECT_EQ(doc->objects.at(sets + 1).planetary().roles.carrier, Role::Input2) << sets;
    expectFixedPoint(*doc, std::to_string(sets));
  }
}

TEST(Drives, NoEditAddsADriveBeyondTheMost) {
  // Starts with every place taken: the driver's drive plus one for each set.
  Document doc = *normalizeDocument(secondInputsOf(static_cast<int>(kMaxDrives) - 1));
  const int extra = test::add(doc, doc.rootId, ObjectType::Planetary);
  // The edit is refused as a whole, so the roles stay at their defaults and no role is left
  // without its drive.
  EXPECT_FALSE(setRole(doc, extra, Member::Carrier, Role::Input2));
  EXPECT_EQ(doc.objects.at(extra).planetary().roles, Roles{});
  EXPECT_EQ(doc.drives.size(), kMaxDrives);

  // A second input that reaches the document another way (a type change bringing back
  // stored roles) keeps its role and gets no drive.
  doc.objects.at(extra).planetary().roles.ring = Role::Input2;
  // Assigning the roles directly goes round the refusal in setRole. The carrier becomes the output
  // so that the set has one input, one second input and one output.
  doc.objects.at(extra).planetary().roles.carrier = Role::Output;
  syncDrives(doc);
  EXPECT_EQ(doc.drives.size(), kMaxDrives);
  EXPECT_EQ(doc.objects.at(extra).planetary().roles.ring, Role::Input2);
  // The drives already there keep their places; the newcomer does not push one out.
  for (const Drive& d : doc.drives) EXPECT_NE(d.target.objectId, extra);

  // Dropping a drive makes room for it again.
  EXPECT_TRUE(setRole(doc, 2, Member::Carrier, Role::Fixed));
  EXPECT_EQ(doc.drives.size(), kMaxDrives);
  EXPECT_EQ(doc.drives.back().target.objectId, extra);
  // The new drive turns the ring, the member that held the second input all along, and the total
  // is back at the limit.
  EXPECT_EQ(doc.drives.back().target.member, Member::Ring);
}

}  // namespace
}  // namespace cw
