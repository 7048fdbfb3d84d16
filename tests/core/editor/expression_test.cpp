// Expressions with units: values, error texts and their order, hostile input.
#include "core/editor/expression.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace cw {
namespace {

// Checks evaluateExpression against tables of texts, each evaluated in the context of one input
// field. The field's quantity decides which units are allowed, and its unit system or fixed unit
// decides how a bare number is read. Each text is parsed as a whole before units are worked out,
// so a syntax error hides a unit error further left. The last test turns to extreme input: deep
// nesting, very long texts, numbers out of range and broken UTF-8.
UnitContext field(Quantity quantity, UnitSystem system = UnitSystem::Metric) {
  UnitContext context;
  context.unitSystem = system;
  context.quantity = quantity;
  return context;
}

// The expected value is in the unit the quantity is kept in, whatever the field displays:
// millimetres, newton metres, radians, watts, newtons, turns per minute, and a fraction for
// percent.
struct ValueCase {
  const char* text;
  double expected;
};

void expectValues(const UnitContext& context, std::initializer_list<ValueCase> cases) {
  for (const ValueCase& c : cases) {
    const ExpressionResult result = evaluateExpression(c.text, context);
    // ASSERT leaves only this helper: the rest of its table is skipped, but the calling test goes
    // on with its next table.
    ASSERT_TRUE(result.ok) << c.text << ": " << result.error;
    // The tolerance is absolute up to 1 and relative above it, so 609.6 is allowed an error of
    // about 6e-10.
    EXPECT_NEAR(result.value, c.expected, 1e-12 * std::max(1.0, std::fabs(c.expected))) << c.text;
  }
}

struct ErrorCase {
  const char* text;
  const char* error;
};

// The error text is compared in full, so the wording and the quoted piece of input are part of
// what is tested.
void expectErrors(const UnitContext& context, std::initializer_list<ErrorCase> cases) {
  for (const ErrorCase& c : cases) {
    const ExpressionResult result = evaluateExpression(c.text, context);
    EXPECT_FALSE(result.ok) << c.text << " gave " << result.value;
    EXPECT_EQ(result.error, c.error) << c.text;
  }
}

// A unit after a quotient of bare numbers applies to the result: "1/4in" is a quarter inch, 6.35.
// A bare number beside a length takes the field's unit, so "10mm+5" is 15, and a length divided by
// a length is a plain 5 that is then read as millimetres. Minus and division group from the left:
// 1-2-3 is -4 and 8/4/2 is 1.
TEST(EvaluateExpression, MetricLengthField) {
  expectValues(
      field(Quantity::Length),
      {
          {"10mm+0.5in", 22.7}, {"2*10mm", 20}, {"1/4in", 6.35}, {"10/(2mm)", 5},   {"10/2mm", 5},
          {"-(3)mm", -3},       {"1,5", 1.5},   {"3\"", 76.2},   {"(10+5)mm", 15},  {"10", 10},
          {"2 ft", 609.6},      {"10px", 2.5},  {"10mm+5", 15},  {"5+10mm", 15},    {"10mm/2mm", 5},
          {"1.2.3", 1.2},       {".5cm", 5},    {"  7 \t", 7},   {"2\u00D73mm", 6}, {"9\u00F73", 3},
          {"1-2-3", -4},        {"8/4/2", 1},   {"2+3*4", 14},   {"--2mm", 2},      {"+-+3", -3},
      });
}

TEST(EvaluateExpression, BareSidesAreReadInTheDisplayUnit) {
  // In an imperial field the bare 1 means an inch, so "1in+1" is 25.4 + 25.4 = 50.8.
  expectValues(field(Quantity::Length, UnitSystem::Imperial), {{"1in+1", 50.8}, {"1", 25.4}});
  UnitContext scaled = field(Quantity::Length);
  // Pixels depend on the context's scale: 16px at 8 per millimetre is 2, while the default gives
  // 2.5 for 10px and so stands at 4.
  scaled.pxPerMm = 8;
  expectValues(scaled, {{"16px", 2}});
  UnitContext fixed = field(Quantity::Length);
  // A unit fixed for the field takes the place of the display unit for bare numbers, but a unit
  // typed by the user still wins: "10mm" stays 10.
  fixed.unit = "px";
  expectValues(fixed, {{"10", 2.5}, {"10mm", 10}});
}

TEST(EvaluateExpression, ImperialTorqueField) {
  expectValues(field(Quantity::Torque, UnitSystem::Imperial), {
                                                                  {"10", 1.12984829},
                                                                  {"1 lbf\u00B7ft", 1.355817948},
                                                                  {"1 lbf.ft", 1.355817948},
                                                                  {"10 N.mm", 0.01},
                                                                  {"1 lbf\u00B7in", 0.112984829},
                                                                  {"1 LBF.IN", 0.112984829},
                                                                  {"2 N\u00B7m", 2},
                                                                  {"2Nm", 2},
                                                                  {"1kNm", 1000},
                                                                  {"100 oz.in", 0.706155183},
                                                              });
}

TEST(EvaluateExpression, AngleAndOtherQuantities) {
  // Bare angles are degrees and the result is radians: 20 * pi / 180 = 0.349.
  expectValues(field(Quantity::Angle), {
                                           {"20", 0.3490658503988659},
                                           {"20\u00B0", 0.3490658503988659},
                                           {"0.3rad", 0.3},
                                       });
  expectValues(field(Quantity::Percent), {{"30", 0.3}, {"30%", 0.3}});
  expectValues(field(Quantity::Speed), {{"2rps", 120}});
  // The bare 1 is one horsepower in this field, given in watts.
  expectValues(field(Quantity::Power, UnitSystem::Imperial), {{"1", 745.699872}, {"1kW", 1000}});
  expectValues(field(Quantity::Force), {{"2kN", 2000}, {"1lbf", 4.44822162}});
  expectValues(field(Quantity::Plain), {{"3/4", 0.75}});
}

TEST(EvaluateExpression, ErrorTexts) {
  expectErrors(field(Quantity::Length), {
                                            {"", "Empty"},
                                            {"   ", "Empty"},
                                            {",", "Not a number"},
                                            {",mm+1", "Not a number"},
                                            {"(10mm)in", "Unit applied twice"},
                                            {"10mm*2mm", "Can't multiply two values with units"},
                                            {"10/(2mm+1mm)", "Can't divide by a value with a unit"},
                                            {"1/0in", "Division by zero"},
                                            {"10/0", "Division by zero"},
                                            {"10mm/0mm", "Division by zero"},
                                            {"10\u00B5m", "Unknown unit \"\u00B5m\""},
                                            {"(1+2", "Missing )"},
                                            {"1+", "Unexpected end"},
                                            {"-", "Unexpected end"},
                                            {"abc", "Unexpected \"abc\""},
                                            {"2 3", "Unexpected \"3\""},
                                            {"10 mm in", "Unexpected \"in\""},
                                            {"1e3", "Unexpected \"3\""},
                                            {"1)", "Unexpected \")\""},
                                            {"()", "Unexpected \")\""},
                                            {"*2", "Unexpected \"*\""},
                                            {"2 0.5", "Unexpected \"0.5\""},
                                            {"1 & 2", "Unexpected \"&\""},
                                            {"10\u00E9", "Unexpected \"\u00E9\""},
                                            {"10deg", "\"deg\" is not a length unit"},
                                        });
  expectErrors(field(Quantity::Angle), {{"3mm", "\"mm\" is not a angle unit"}});
  expectErrors(field(Quantity::Plain), {{"3mm", "\"mm\" is not a plain unit"}});
}

// In "1xyz+" the unknown unit stands first, yet the missing operand is reported. Among unit errors
// the innermost and leftmost part is worked out first: "10mm*2mm/0" fails at the product before
// the zero is reached. "(2mm)xyz" complains of a second unit without asking whether xyz exists.
TEST(EvaluateExpression, ParseErrorsComeBeforeUnitErrors) {
  // The unknown unit "e" would fail evaluation; the leftover 3 fails parsing first.
  expectErrors(field(Quantity::Length), {{"1e3", "Unexpected \"3\""},
                                         {"1xyz+", "Unexpected end"},
                                         {"1xyz+1 2", "Unexpected \"2\""},
                                         {"10mm*2mm/0", "Can't multiply two values with units"},
                                         {"(2xyz)mm", "Unknown unit \"xyz\""},
                                         {"(2mm)xyz", "Unit applied twice"}});
}

TEST(EvaluateExpression, HostileInputAnswersWithAnErrorOrAValue) {
  const UnitContext length = field(Quantity::Length);
  // The depth limit answers before the end of the text is reached; otherwise this would be an
  // "Unexpected end".
  EXPECT_EQ(evaluateExpression(std::string(10000, '('), length).error, "Too deeply nested");
  const std::string deep = std::string(10000, '(') + "1" + std::string(10000, ')');
  EXPECT_EQ(evaluateExpression(deep, length).error, "Too deeply nested");
  const std::string allowed =
      std::string(kMaxExpressionDepth, '(') + "1" + std::string(kMaxExpressionDepth, ')');
  // The limit itself is still allowed: exactly kMaxExpressionDepth brackets evaluate.
  EXPECT_TRUE(evaluateExpression(allowed, length).ok);

  // Long flat inputs need no recursion.
  std::string sum = "1";
  for (int i = 0; i < 20000; ++i) sum += "+1";
  const ExpressionResult summed = evaluateExpression(sum, length);
  ASSERT_TRUE(summed.ok);
  EXPECT_DOUBLE_EQ(summed.value, 20001);
  // Signs do not count as nesting. 100001 is odd, so one minus remains and the result is -2.
  const ExpressionResult negated = evaluateExpression(std::string(100001, '-') + "2", length);
  ASSERT_TRUE(negated.ok);
  EXPECT_DOUBLE_EQ(negated.value, -2);

  // Hundreds of digits.
  EXPECT_EQ(evaluateExpression("1" + std::string(400, '0'), length).error, "Not a number");
  const ExpressionResult tiny = evaluateExpression("0." + std::string(400, '0') + "1", length);
  ASSERT_TRUE(tiny.ok);
  EXPECT_EQ(tiny.value, 0);
  const ExpressionResult many =
      evaluateExpression(std::string(300, '3') + "/1" + std::string(299, '0'), length);
  // Both operands have 300 digits and still fit in a double: about 3.33e299 / 1e299 = 10 / 3.
  ASSERT_TRUE(many.ok);
  EXPECT_NEAR(many.value, 10.0 / 3.0, 1e-12);
  // Each factor is a finite 1e200; only their product overflows, so the result has to be checked
  // as well as the numbers read.
  EXPECT_EQ(
      evaluateExpression("1" + std::string(200, '0') + "*1" + std::string(200, '0'), length).error,
      "Not a number");

  // Control characters, a NUL byte and broken UTF-8.
  EXPECT_EQ(evaluateExpression(std::string("1\x01"), length).error, "Unexpected \"\x01\"");
  // The lengths are given because a plain literal would end at the NUL: 3 bytes of input, 14 of
  // message. The literal is split so that \\0 and 2 are not read as one octal escape.
  EXPECT_EQ(evaluateExpression(std::string("1\0"
                                           "2",
                                           3),
                               length)
                .error,
            std::string("Unexpected \"\0\"", 14));
  // A line break between tokens is an error, though the same character is accepted at either end
  // of the text, as the last check shows.
  EXPECT_EQ(evaluateExpression("1\n+2", length).error, "Unexpected \"\n\"");
  EXPECT_EQ(evaluateExpression("1\xff", length).error, "Unexpected \"\xEF\xBF\xBD\"");
  EXPECT_EQ(evaluateExpression("1\xC2", length).error, "Unexpected \"\xEF\xBF\xBD\"");
  // C0 AF is an overlong form of the slash. It must not act as a division sign and, like the other
  // broken bytes, is quoted as the replacement character U+FFFD.
  EXPECT_EQ(evaluateExpression("\xC0\xAF", length).error, "Unexpected \"\xEF\xBF\xBD\"");
  // Trailing white space of every kind is ignored.
  EXPECT_TRUE(evaluateExpression("\n 5mm\r\n", length).ok);
}

}  // namespace
}  // namespace cw
