// The value field model: display, commit, Escape, steps, stepper click and drag.
#include "core/editor/value_field.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace cw {
namespace {

// A field bound to one number, recording every call of `set`.
struct Bound {
  double value = 0;
  std::vector<double> sent;
  std::vector<ValueFlags> flags;
  // Kept here so that a test can switch the unit system after the field has been built.
  UnitContext context;

  // The callbacks capture this, so the Bound must outlive the field made from these options and
  // stay at the same address.
  ValueFieldOptions options(Quantity quantity) {
    ValueFieldOptions o;
    o.label = "Value";
    o.quantity = quantity;
    o.ctx = [this] { return context; };
    o.get = [this] { return value; };
    o.set = [this](double v, ValueFlags f) {
      // Writing the value back lets the field read the committed number through get, as a real
      // model would.
      value = v;
      sent.push_back(v);
      flags.push_back(f);
    };
    return o;
  }
};

TEST(ValueField, DisplayTextWithUnitSuffixAndView) {
  Bound b;
  b.value = 12.5;
  ValueFieldOptions o = b.options(Quantity::Length);
  o.suffix = [] { return std::string("0.49 in"); };
  ValueField field(o);
  EXPECT_EQ(field.text(), "12.5 mm (0.49 in)");
  b.context.unitSystem = UnitSystem::Imperial;
  // 25.4 * 1.23456789 mm is 1.23456789 in, shown with four decimals. The suffix comes from its own
  // callback and does not follow the unit system.
  b.value = 25.4 * 1.23456789;
  field.update();
  EXPECT_EQ(field.text(), "1.2346 in (0.49 in)");

  Bound viewed;
  viewed.value = 2;  // a module shown as diametral pitch
  ValueFieldOptions v = viewed.options(Quantity::Length);
  // The two functions convert to and from the shown number. They are the same here because 25.4 /
  // x undoes itself: 2 gives 12.7, and 12.7 gives 2.
  v.view = ValueView{[](double m) { return 25.4 / m; }, [](double p) { return 25.4 / p; }, "P"};
  v.decimals = 2;
  ValueField pitch(v);
  EXPECT_EQ(pitch.text(), "12.7 P");

  Bound nan;
  // A NaN value leaves the field blank, unlike formatNumber, which writes a dash.
  nan.value = std::nan("");
  ValueField empty(nan.options(Quantity::Length));
  EXPECT_EQ(empty.text(), "");
  EXPECT_EQ(empty.tooltip(), "Math with units allowed, e.g. 10mm+0.5in");
}

TEST(ValueField, CommitEvaluatesClampsAndRewrites) {
  Bound b;
  b.value = 15;
  ValueFieldOptions o = b.options(Quantity::Plain);
  o.integer = true;
  // Bounds are callbacks, so a limit can depend on other state; fixedBound wraps a constant.
  o.min = fixedBound(6);
  o.max = [] { return 400.0; };
  ValueField field(o);
  field.focusIn();
  // Gaining the focus asks for the whole text to be selected, and so does a commit with Enter
  // below.
  EXPECT_TRUE(field.takeSelectAll());
  field.editText("500");
  field.pressEnter(false, 0);
  ASSERT_EQ(b.sent.size(), 1u);
  EXPECT_EQ(b.sent[0], 400);  // clamped silently
  EXPECT_FALSE(b.flags[0].shift);
  EXPECT_EQ(field.text(), "400");
  EXPECT_TRUE(field.takeSelectAll());

  field.editText("17.5");
  // Leaving the field commits just as Enter does.
  field.focusOut(0);
  EXPECT_EQ(b.value, 18);  // rounded half up before clamping
  field.focusIn();
  // -3 lies below the minimum and is raised to 6.
  field.editText("-3");
  field.pressEnter(false, 0);
  EXPECT_EQ(b.value, 6);
}

TEST(ValueField, SuffixIsCutAndParenthesesBeforeItTooAsTyped) {
  Bound b;
  b.value = 10;
  ValueFieldOptions o = b.options(Quantity::Length);
  o.suffix = [] { return std::string("note"); };
  ValueField field(o);
  field.focusIn();
  // The field's own suffix may still stand in the edited text, so it is cut before evaluation and
  // 12 mm remains.
  field.editText("12 mm (note)");
  field.pressEnter(false, 0);
  EXPECT_EQ(b.value, 12);
  // With a suffix set, the cut starts at the opening bracket. Nothing is left in front of it here,
  // so the commit fails as empty and the value stays 12.
  field.editText("(10+5)mm");
  field.pressEnter(false, 0);
  EXPECT_TRUE(field.hasError());
  EXPECT_EQ(field.tooltip(), "Empty");
  EXPECT_EQ(b.value, 12);
}

TEST(ValueField, ErrorOutlinesShakesAndRestoresTheText) {
  Bound b;
  b.value = 10;
  ValueField field(b.options(Quantity::Length));
  field.focusIn();
  field.editText("10mm*2mm");
  // The caller passes the time in, so the shake can be checked without waiting: it starts at 1000,
  // is under way at 1020 and is over by 1250.
  field.pressEnter(false, 1000);
  EXPECT_TRUE(b.sent.empty());
  EXPECT_TRUE(field.hasError());
  EXPECT_EQ(field.tooltip(), "Can't multiply two values with units");
  // A failed commit puts the formatted stored value back, while the error stays available for the
  // tooltip.
  EXPECT_EQ(field.text(), "10 mm");
  EXPECT_NE(field.shakeOffset(1020), 0);
  EXPECT_LE(std::fabs(field.shakeOffset(1020)), 3.0);
  EXPECT_EQ(field.shakeOffset(1250), 0);
  field.editText("1/0in");
  field.pressEnter(false, 2000);  // a new error restarts the shake
  // 1020 now lies before the start of the new shake at 2000, so there is no offset.
  EXPECT_EQ(field.shakeOffset(1020), 0);
  EXPECT_NE(field.shakeOffset(2020), 0);
  field.editText("11");
  // A good commit clears the error and brings the usual hint back.
  field.pressEnter(false, 3000);
  EXPECT_FALSE(field.hasError());
  EXPECT_EQ(field.tooltip(), "Math with units allowed, e.g. 10mm+0.5in");
  EXPECT_EQ(b.value, 11);
}

TEST(ValueField, UnchangedValueAndShift) {
  Bound b;
  b.value = 20;
  ValueField field(b.options(Quantity::Length));
  field.focusIn();
  field.editText("20");
  field.pressEnter(false, 0);
  // A commit that changes nothing is not sent.
  EXPECT_TRUE(b.sent.empty());
  field.editText("20");
  // With Shift the value is sent even when unchanged, because the flag itself carries a meaning
  // for the receiver.
  field.pressEnter(true, 0);
  ASSERT_EQ(b.sent.size(), 1u);
  EXPECT_TRUE(b.flags[0].shift);
  EXPECT_FALSE(b.flags[0].live);
}

TEST(ValueField, PassingThroughLeavesAHiddenDecimalAlone) {
  Bound b;
  b.value = 14.095389;  // shown as 14.0954
  ValueField field(b.options(Quantity::Length));
  field.focusIn();
  // Evaluating the shown text would turn 14.095389 into 14.0954. Text the user has not edited must
  // therefore not be committed as a new value.
  field.focusOut(0);
  field.focusIn();
  field.pressEnter(false, 0);
  EXPECT_TRUE(b.sent.empty());
  field.pressEnter(true, 0);
  ASSERT_EQ(b.sent.size(), 1u);
  // Shift+Enter does send, but with the full stored value instead of the rounded text.
  EXPECT_EQ(b.sent[0], 14.095389);
}

TEST(ValueField, EscapeRestoresAndLeavesWithoutCommitting) {
  Bound b;
  b.value = 5;
  ValueField field(b.options(Quantity::Length));
  field.focusIn();
  field.editText("7");
  field.pressEscape();
  EXPECT_EQ(field.text(), "5 mm");
  // The field cannot drop the focus itself; it raises a request that its owner collects.
  EXPECT_TRUE(field.takeLeaveRequest());
  field.focusOut(0);  // the focus leaving afterwards commits nothing
  EXPECT_TRUE(b.sent.empty());
}

TEST(ValueField, TypingIsNotOverwrittenExceptByAForcedRefresh) {
  Bound b;
  b.value = 5;
  ValueField field(b.options(Quantity::Length));
  field.focusIn();
  field.editText("6+");
  b.value = 8;
  field.update();
  EXPECT_EQ(field.text(), "6+");
  // A forced refresh discards the unfinished text and shows the current value.
  field.update(true);
  EXPECT_EQ(field.text(), "8 mm");
}

TEST(ValueField, ViewTakesPlainNumbersAndStripsItsUnit) {
  Bound b;
  b.value = 2;
  ValueFieldOptions o = b.options(Quantity::Length);
  o.view = ValueView{[](double m) { return 25.4 / m; }, [](double p) { return 25.4 / p; }, "P"};
  ValueField field(o);
  field.focusIn();
  // The view's unit is stripped and 10 goes back through the second function: 25.4 / 10 = 2.54.
  field.editText("10 P");
  field.pressEnter(false, 0);
  EXPECT_DOUBLE_EQ(b.value, 2.54);
  // A field with a view evaluates plain numbers, so even a length unit is refused although the
  // quantity is Length.
  field.editText("10mm");
  field.pressEnter(false, 0);
  EXPECT_EQ(field.error(), "\"mm\" is not a plain unit");
}

TEST(ValueField, StandardSteps) {
  const double deg = std::numbers::pi / 180;
  struct Case {
    Quantity quantity;
    UnitSystem system;
    bool integer;
    double start;
    bool shift;
    double up;
  };
  // The last column is the value after one step up. Shift makes integer, length and plain steps
  // ten times larger, but speed, percent and angle steps smaller, such as 22.5 deg down to 1 deg.
  // Imperial steps are round in the shown unit: 1/16 in, or 10/16 in with Shift.
  const Case cases[] = {
      {Quantity::Plain, UnitSystem::Metric, true, 15, false, 16},
      {Quantity::Plain, UnitSystem::Metric, true, 15, true, 25},
      {Quantity::Speed, UnitSystem::Metric, false, 100, false, 101},
      {Quantity::Speed, UnitSystem::Metric, false, 100, true, 100.1},
      {Quantity::Percent, UnitSystem::Metric, false, 0.3, false, 0.4},
      {Quantity::Percent, UnitSystem::Metric, false, 0.3, true, 0.31},
      {Quantity::Angle, UnitSystem::Metric, false, 20 * deg, false, 42.5 * deg},
      {Quantity::Angle, UnitSystem::Metric, false, 20 * deg, true, 21 * deg},
      {Quantity::Length, UnitSystem::Metric, false, 10, false, 11},
      {Quantity::Length, UnitSystem::Metric, false, 10, true, 20},
      {Quantity::Length, UnitSystem::Imperial, false, 25.4, false, 25.4 * 1.0625},
      {Quantity::Length, UnitSystem::Imperial, false, 25.4, true, 25.4 * 1.625},
      {Quantity::Plain, UnitSystem::Metric, false, 1, false, 1.01},
      {Quantity::Plain, UnitSystem::Metric, false, 1, true, 1.1},
      {Quantity::Torque, UnitSystem::Imperial, false, 0, false, 0.112984829},
  };
  for (const Case& c : cases) {
    for (int direction : {1, -1}) {
      Bound b;
      b.value = c.start;
      b.context.unitSystem = c.system;
      ValueFieldOptions o = b.options(c.quantity);
      o.integer = c.integer;
      ValueField field(o);
      field.arrowKey(direction, c.shift);
      // A step down mirrors the step up: from 15 with 16 above it, direction -1 expects 14.
      const double expected = c.start + direction * (c.up - c.start);
      EXPECT_NEAR(b.value, expected, 1e-9) << c.start << " " << direction;
      // One key press makes one call of set, and neither flag is raised even when Shift chose the
      // step size.
      ASSERT_EQ(b.flags.size(), 1u);
      EXPECT_FALSE(b.flags[0].shift || b.flags[0].live);
    }
  }
}

TEST(ValueField, CustomStepAndClampAfterStep) {
  Bound b;
  b.value = 3;
  ValueFieldOptions o = b.options(Quantity::Plain);
  // A custom step returns the new value, not a difference, and takes over the meaning of Shift.
  o.step = [](double v, int direction, bool shift) {
    return direction > 0 ? v * (shift ? 3 : 2) : v / 2;
  };
  o.max = fixedBound(10);
  ValueField field(o);
  field.arrowKey(1, false);
  EXPECT_EQ(b.value, 6);
  // 6 * 3 = 18 passes the maximum and becomes 10; the next step down starts from that clamped 10.
  field.arrowKey(1, true);
  EXPECT_EQ(b.value, 10);
  field.arrowKey(-1, false);
  EXPECT_EQ(b.value, 5);
}

TEST(ValueField, StepperClickBelowTheDragThreshold) {
  Bound b;
  b.value = 10;
  ValueField field(b.options(Quantity::Length));
  field.stepperPress(1, 100);
  // Three pixels are too few for a drag, so the release still counts as a click and makes one step
  // from 10 to 11.
  field.stepperMove(103, false);
  EXPECT_FALSE(field.dragging());
  field.stepperRelease(false);
  EXPECT_EQ(b.sent, std::vector<double>{11});
  EXPECT_FALSE(b.flags[0].live);
}

TEST(ValueField, StepperDragSwallowsTheClick) {
  Bound b;
  b.value = 10;
  ValueField field(b.options(Quantity::Length));
  field.stepperPress(1, 100);
  field.stepperMove(105, false);
  EXPECT_TRUE(field.dragging());
  EXPECT_TRUE(b.sent.empty());  // 5 px: a drag, but not yet a twelve-pixel step
  // 37 / 12 gives three whole steps; the remainder is ignored.
  field.stepperMove(100 + 37, false);
  EXPECT_EQ(b.value, 13);  // three steps
  EXPECT_TRUE(b.flags.back().live);
  field.stepperMove(100 - 25, false);
  EXPECT_EQ(b.value, 8);  // two steps the other way, from the value at the press
  // 30 px is two and a half steps but still counts as two, so the value stays 8.
  field.stepperMove(100 - 30, false);
  EXPECT_EQ(b.sent.size(), 2u);  // same value: not sent again
  field.stepperRelease(false);
  EXPECT_FALSE(field.dragging());
  EXPECT_EQ(b.sent.size(), 2u);  // the release sends nothing and the click is swallowed
  EXPECT_EQ(field.text(), "8 mm");
}

TEST(ValueField, DragWithoutRangeUsesTheOtherStepWithShiftAndClamps) {
  Bound b;
  b.value = 10;
  ValueFieldOptions o = b.options(Quantity::Length);
  o.max = fixedBound(30);
  ValueField field(o);
  // The pressed button does not set the drag's direction: moving right raises the value even from
  // the down stepper.
  field.stepperPress(-1, 0);
  field.stepperMove(24, true);
  EXPECT_EQ(b.value, 30);         // two Shift steps of 10 mm, the second clamped
  field.stepperMove(1e12, true);  // far off screen: still bounded
  EXPECT_EQ(b.value, 30);
  field.stepperCancel();
  EXPECT_FALSE(field.dragging());
}

TEST(ValueField, LogDragCoversTheRangeIn400Pixels) {
  Bound b;
  b.value = 1;
  ValueFieldOptions o = b.options(Quantity::Speed);
  // The range spans four decades over 400 px, so 200 px is two decades and takes 1 to 100. Without
  // a snap the value moves continuously.
  o.drag = DragRange{1, 10000, true, std::nullopt};
  ValueField field(o);
  field.stepperPress(1, 0);
  field.stepperMove(400, false);
  EXPECT_NEAR(b.value, 10000, 1e-6);
  field.stepperMove(200, false);
  EXPECT_NEAR(b.value, 100, 1e-9);
  field.stepperMove(400, true);  // a tenth as far: 10^(4/10)
  EXPECT_NEAR(b.value, std::pow(10.0, 0.4), 1e-9);
  EXPECT_TRUE(b.flags.back().live);
  field.stepperRelease(false);
}

TEST(ValueField, LinearDragSnapsAndClamps) {
  Bound b;
  b.value = 20;
  ValueFieldOptions o = b.options(Quantity::Plain);
  // The range sets the speed of the drag: 100 / 400 = 0.25 per pixel, with results snapped to
  // multiples of 5.
  o.drag = DragRange{0, 100, false, 5.0};
  o.max = fixedBound(100);
  ValueField field(o);
  field.stepperPress(1, 0);
  field.stepperMove(30, false);  // 20 + 7.5 snaps up to 30 (27.5 rounds half up to a multiple of 5)
  EXPECT_EQ(b.value, 30);
  // 20 + 1000 * 0.25 = 270, which max brings down to 100.
  field.stepperMove(1000, false);  // past the range: not clamped to it, but to max
  EXPECT_EQ(b.value, 100);
  // 20 - 4000 * 0.25 = -980.
  field.stepperMove(-4000, false);
  EXPECT_EQ(b.value, -980);  // the range does not clamp; there is no min
}

TEST(ValueField, DisabledRowIgnoresThePointer) {
  Bound b;
  b.value = 1;
  bool disabled = true;
  ValueFieldOptions o = b.options(Quantity::Length);
  // Captured by reference, so flipping the variable later changes the row without building a new
  // field.
  o.disabled = [&disabled] { return disabled; };
  o.readOnly = true;
  ValueField field(o);
  EXPECT_EQ(field.rowOpacity(), 0.45);
  EXPECT_EQ(field.inputOpacity(), 0.55);
  field.stepperPress(1, 0);
  field.stepperRelease(false);
  EXPECT_TRUE(b.sent.empty());
  disabled = false;
  // The field is still read-only here, so that alone does not dim the row.
  EXPECT_EQ(field.rowOpacity(), 1.0);
}

}  // namespace
}  // namespace cw
