// The nesting check in front of the JSON parser.
#include "core/model/json_text.h"

#include <gtest/gtest.h>

namespace cw {
namespace {

TEST(JsonText, CountsNestingOutsideStringsOnly) {
  struct Case {
    const char* text;
    int depth;
  };
  const Case cases[] = {
      {"1", 0},
      {"[]", 1},
      {R"({"a":[{"b":[]}]})", 4},
      {R"(["[[[[", "\"[[["])", 1},
      {R"({"a":"}}}}"})", 1},
      {"]]]][", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(jsonNestingDepth(c.text, 100), c.depth) << c.text;
}

TEST(JsonText, RefusesTooDeepOrBrokenTextsWithoutThrowing) {
  EXPECT_TRUE(parseJsonText(std::string(129, '[') + std::string(129, ']')).is_discarded());
  EXPECT_FALSE(parseJsonText(std::string(128, '[') + std::string(128, ']')).is_discarded());
  EXPECT_TRUE(parseJsonText("{\"a\":").is_discarded());
  EXPECT_TRUE(parseJsonText("").is_discarded());
  EXPECT_EQ(parseJsonText(R"({"a":[1,2]})").at("a").size(), 2u);
}

}  // namespace
}  // namespace cw
