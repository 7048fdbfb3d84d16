// The field kinds of record tables: what each kind makes of every sort of stored value, and
// how a table's reader and writer treat nested records, lists and unknown keys.
#include "core/model/field_table.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "core/model/document_fields.h"

namespace cw {
namespace {

// One field of each kind, most with a default that is not what an empty value reads as.
struct Probe {
  int count = 5;
  double size = 1.5;
  Theme theme = Theme::Blueprint;
  std::optional<Connection> link;
  std::optional<double> gap = 1;
  std::optional<double> bore;
  std::optional<int> traps;
  std::optional<double> ease;
  std::optional<double> x;
  std::optional<bool> on;
  std::string label = "a";
  std::optional<Hub> hub;
  std::array<Hub, 2> hubs{Hub{HubSide::One, 1, 1, JsonValue()},
                          Hub{HubSide::Both, 2, 2, JsonValue()}};
  JsonValue extra;
};

}  // namespace

template <>
struct RecordFields<Probe> : fields::Kinds {
  static constexpr auto list = std::tuple{
      integer("count", &Probe::count, {0, 10}),
      number("size", &Probe::size, {1, 2}),
      field("theme", &Probe::theme),
      field("link", &Probe::link),
      nullable("gap", &Probe::gap, {0, 4}),
      optional("bore", &Probe::bore, {0, 4}),
      setByNumber("traps", &Probe::traps, {1, 3}, 1),
      setByNumber("ease", &Probe::ease, {0, 1}, 0.3),
      position("x", &Probe::x),
      field("on", &Probe::on),
      field("label", &Probe::label),
      field("hub", &Probe::hub),
      field("hubs", &Probe::hubs),
  };
};

namespace {

Json readAndWrite(const Json& stored) {
  Probe p;
  fields::readNested(stored, p);
  return fields::recordJson(p);
}

// Each stored value of one key and what the key is written as after reading it; a null
// `written` text means the key is not written at all.
TEST(FieldTable, EachKindReadsEverySortOfStoredValueByItsRule) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* key;
    Json stored;
    const char* written;
  };
  const Case cases[] = {
      {"count", 7.5, "8"},
      {"count", 12, "10"},
      {"count", -3, "0"},
      {"count", "7", "5"},
      {"count", nullptr, "5"},
      {"count", nan, "5"},
      {"count", inf, "5"},
      {"size", 1.25, "1.25"},
      {"size", 3, "2"},
      {"size", true, "1.5"},
      {"size", -inf, "1.5"},
      {"theme", "dark", R"("dark")"},
      {"theme", "neon", R"("neon")"},  // kept, read as the default
      {"theme", 2, R"("blueprint")"},
      {"link", "axle", R"("axle")"},
      {"link", "rope", "null"},
      {"link", 1, "null"},
      {"gap", 2.5, "2.5"},
      {"gap", 9, "4"},
      {"gap", nullptr, "null"},
      {"gap", "2", "1"},
      {"gap", nan, "1"},
      {"bore", 2.5, "2.5"},
      {"bore", nullptr, nullptr},
      {"bore", "2", nullptr},
      {"traps", 2, "2"},
      {"traps", 9, "3"},
      {"traps", "2", nullptr},
      {"traps", nullptr, nullptr},
      {"traps", nan, "1"},
      {"ease", 0.5, "0.5"},
      {"ease", inf, "0.3"},
      {"ease", false, nullptr},
      {"x", 5, "5"},
      {"x", nullptr, "0"},
      {"x", "5", "0"},
      {"x", 1e300, "1000000"},
      {"on", true, "true"},
      {"on", 1, nullptr},
      {"label", "b", R"("b")"},
      {"label", 1, R"("a")"},
      {"hub", 3, nullptr},
      {"hub", Json::parse(R"({"d": 5, "n": 1})"), R"({"side":"none","d":5,"w":0,"n":1})"},
  };
  for (const Case& c : cases) {
    Json stored = Json::object();
    stored[c.key] = c.stored;
    const Json written = readAndWrite(stored);
    const std::string what = std::string(c.key) + " " + c.stored.dump();
    if (!c.written) {
      EXPECT_FALSE(written.contains(c.key)) << what;
    } else {
      ASSERT_TRUE(written.contains(c.key)) << what;
      EXPECT_EQ(written[c.key].dump(), c.written) << what;
    }
  }
}

TEST(FieldTable, WritesTheTableInOrderThenUnknownKeysInTheirStoredOrder) {
  const Json written = readAndWrite(Json::parse(
      R"({"zeta": 1, "theme": "neon", "count": 2, "alpha": [1], "bore": 1, "on": false})"));
  std::string keys;
  for (auto it = written.begin(); it != written.end(); ++it) keys += it.key() + " ";
  EXPECT_EQ(keys, "count size theme link gap bore on label hubs zeta alpha ");
  // The kept word is written back only while the field still holds what it was read as.
  Probe p;
  fields::readNested(Json::parse(R"({"theme": "neon"})"), p);
  p.theme = Theme::Dark;
  EXPECT_EQ(fields::recordJson(p)["theme"], "dark");
}

TEST(FieldTable, ListsAreReadPositionByPositionOverWhatEachPositionHeld) {
  Probe p;
  fields::readNested(Json::parse(R"({"hubs": [{"d": 7}, 3, {"d": 9}]})"), p);
  EXPECT_EQ(p.hubs[0].side, HubSide::One);  // read over the first position's own record
  EXPECT_EQ(p.hubs[0].d, 7);
  EXPECT_EQ(p.hubs[1], Probe{}.hubs[1]);  // not a record: kept
  fields::readNested(Json::parse(R"({"hubs": {"d": 1}})"), p);
  EXPECT_EQ(p.hubs[0].d, 7);  // not a list: kept
  EXPECT_EQ(fields::recordJson(p)["hubs"].size(), 2u);
}

TEST(FieldTable, AValueThatIsNotARecordLeavesTheRecordAsItWas) {
  Probe p;
  p.count = 9;
  for (const Json& v : {Json(nullptr), Json(3), Json("x"), Json::array()}) {
    fields::readNested(v, p);
    EXPECT_EQ(p.count, 9) << v.dump();
    EXPECT_TRUE(jsonOf(p.extra).is_null()) << v.dump();
  }
}

}  // namespace
}  // namespace cw
