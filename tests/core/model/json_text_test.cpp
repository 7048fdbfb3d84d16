// The limits checked in front of the JSON parser.
#include "core/model/json_text.h"

#include <gtest/gtest.h>

#include <string>

namespace cw {
namespace {

std::string recordOf(std::size_t members) {
  std::string text = "{";
  for (std::size_t i = 0; i < members; ++i)
    text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":0";
  return text + "}";
}

std::string listOf(std::size_t elements, const std::string& element = "0") {
  std::string text = "[";
  for (std::size_t i = 0; i < elements; ++i) (text += i ? "," : "") += element;
  return text + "]";
}

TEST(JsonText, RefusesWhatTheParserCannotTakeSafelyAndSaysWhy) {
  struct Case {
    std::string text;
    const char* error;  // empty: accepted
  };
  const Case cases[] = {
      {std::string(128, '[') + std::string(128, ']'), ""},
      {std::string(129, '[') + std::string(129, ']'), "nests deeper than 128 levels"},
      {"{\"a\":" + std::string(128, '[') + std::string(128, ']') + "}",
       "nests deeper than 128 levels"},
      // Brackets inside strings are text, not nesting.
      {"[\"" + std::string(500, '[') + "\"]", ""},
      {"{\"a\":", "is not valid JSON"},
      {"", "is not valid JSON"},
      {"{} x", "is not valid JSON"},
      {std::string("{\"a\":1}\0garbage", 15), "contains a NUL byte"},
      {recordOf(10000), ""},
      {recordOf(10001), "has a record with more than 10000 members"},
      // The limit is per record: many small records are fine.
      {"[" + recordOf(9000) + "," + recordOf(9000) + "]", ""},
      // Lists are bounded as records are, whatever their elements are.
      {listOf(100000), ""},
      {listOf(100001), "has a list with more than 100000 elements"},
      {listOf(100001, "[]"), "has a list with more than 100000 elements"},
      {"{\"a\":" + listOf(100001, "\"x\"") + "}", "has a list with more than 100000 elements"},
      // A list's elements are counted in that list only, not in the one around it.
      {listOf(2, listOf(90000)), ""},
      // Lists and records each under their own limit still add up to a bounded tree.
      {listOf(12, listOf(90000)), "holds more than 1000000 values"},
      {listOf(112, recordOf(9000)), "holds more than 1000000 values"},
  };
  for (const Case& c : cases) {
    const JsonText read = readJsonText(c.text);
    EXPECT_EQ(read.error, c.error) << c.text.substr(0, 40);
    EXPECT_EQ(read.value.is_discarded(), *c.error != 0) << c.text.substr(0, 40);
  }
  EXPECT_EQ(parseJsonText(R"({"a":[1,2]})").at("a").size(), 2u);
  EXPECT_TRUE(parseJsonText("{\"a\":").is_discarded());
}

}  // namespace
}  // namespace cw
