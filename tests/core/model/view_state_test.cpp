// The view kept with a document.
#include "core/model/view_state_json.h"

#include <gtest/gtest.h>

#include "core/common/numbers.h"

namespace cw {
namespace {

TEST(ViewState, WritesSevenSignificantDigitsAndReadsBack) {
  ViewState view;
  view.mode = ViewMode::Solid;
  // Significant digits are counted from the first nonzero digit, not from the decimal point, so
  // -0.000123456789 keeps -0.0001234568 and 12.3456789 becomes 12.34568.
  view.c = {12.3456789, -0.000123456789};
  view.k = 0.25;
  view.v3 = OrbitView{{1, 2, 3.14159265}, 0.7853981634, -0.5, 250.123456};
  const Json j = viewStateToJson(view);
  EXPECT_EQ(j["mode"], "3d");
  EXPECT_DOUBLE_EQ(j["v2"]["c"][0].get<double>(), 12.34568);
  EXPECT_DOUBLE_EQ(j["v2"]["c"][1].get<double>(), -0.0001234568);
  EXPECT_DOUBLE_EQ(j["v3"]["t"][2].get<double>(), 3.141593);
  EXPECT_DOUBLE_EQ(j["v3"]["y"].get<double>(), 0.7853982);
  EXPECT_DOUBLE_EQ(j["v3"]["d"].get<double>(), 250.1235);
  const auto back = readViewState(j);
  ASSERT_TRUE(back);
  // The JSON forms are compared, not the views, because the view read back holds the rounded
  // numbers. Writing it again must not change them further.
  EXPECT_EQ(viewStateToJson(*back), j);
  EXPECT_EQ(roundSignificant(1234567.89, 7), 1234568);
}

TEST(ViewState, RefusesUnusableRecords) {
  // Below the null entry, the records each break one rule: unknown mode, no flat view, too few
  // coordinates, a coordinate that is no number, a scale that is not positive, or a value out of
  // range.
  const char* bad[] = {
      "null",
      R"({"mode": "4d", "v2": {"c": [0, 0], "k": 1}})",
      R"({"mode": "2d"})",
      R"({"mode": "2d", "v2": {"c": [0], "k": 1}})",
      R"({"mode": "2d", "v2": {"c": [0, "a"], "k": 1}})",
      R"({"mode": "2d", "v2": {"c": [0, 0], "k": 0}})",
      R"({"mode": "2d", "v2": {"c": [0, 0], "k": -2}})",
      // Far outside anything a document can hold.
      R"({"mode": "2d", "v2": {"c": [1e308, 0], "k": 1}})",
      R"({"mode": "2d", "v2": {"c": [0, -2e7], "k": 1}})",
      R"({"mode": "2d", "v2": {"c": [0, 0], "k": 1e300}})",
  };
  for (const char* text : bad) EXPECT_FALSE(readViewState(Json::parse(text))) << text;
  // An incomplete orbit view, here with one target coordinate instead of three, is dropped without
  // spoiling the flat view beside it.
  const auto partial = readViewState(
      Json::parse(R"({"mode": "2d", "v2": {"c": [1, 2], "k": 3}, "v3": {"t": [0]}})"));
  ASSERT_TRUE(partial);
  EXPECT_FALSE(partial->v3);
  EXPECT_EQ(partial->k, 3);
  // The edge of what a document holds is still a view.
  EXPECT_TRUE(readViewState(Json::parse(R"({"mode": "2d", "v2": {"c": [1e6, -1e6], "k": 50}})")));
}

}  // namespace
}  // namespace cw
