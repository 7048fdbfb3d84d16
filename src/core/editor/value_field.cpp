// The state and behaviour of a value field; a widget only draws it and forwards input.
#include "core/editor/value_field.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "core/editor/expression.h"
#include "core/editor/format.h"

namespace cw {

namespace {

// Holds the text, focus, error and drag state of one numeric field and sends new numbers to the
// document through `set`. Typed text waits in text_ until Enter or a loss of focus runs commit(),
// which evaluates and clamps it; arrow keys, stepper clicks and drags compute a number directly
// and pass the same clamp. rewrite() then reads the document again, so the field shows what was
// accepted. Requests to select the text or leave the field are flags that the widget's take call
// clears. Stepper moves and releases count only after a press.
std::string trimmed(const std::string& text) {
  const char* space = " \t\n\r\f\v";
  const size_t first = text.find_first_not_of(space);
  if (first == std::string::npos) return "";
  const size_t last = text.find_last_not_of(space);
  return text.substr(first, last - first + 1);
}

// A drag far off the screen must still end in bounded time.
constexpr double kMaxDragSteps = 100000;

}  // namespace

ValueField::ValueField(ValueFieldOptions options) : options_(std::move(options)) { rewrite(); }

UnitContext ValueField::context() const {
  UnitContext context = options_.ctx ? options_.ctx() : UnitContext{};
  // The field's own quantity replaces whatever `ctx` filled in.
  context.quantity = options_.quantity;
  return context;
}

double ValueField::value() const {
  // NaN stands for "no value", which displayText() turns into an empty text.
  return options_.get ? options_.get() : std::numeric_limits<double>::quiet_NaN();
}

bool ValueField::isDisabled() const { return options_.disabled && options_.disabled(); }

std::string ValueField::displayText() const {
  const double v = value();
  if (!std::isfinite(v)) return "";
  const UnitContext ctx = context();
  const bool viewed = options_.view && options_.view->to;
  // A view without `to` still gets the normal unit conversion. A percent field holding 0.5 shows
  // 0.5 / 0.01 = 50, as "50 %".
  const double shown = viewed ? options_.view->to(v) : toDisplayUnit(v, options_.quantity, ctx);
  std::string text = formatNumber(shown, options_.decimals);
  const std::string unit = options_.view ? options_.view->unit : unitLabel(options_.quantity, ctx);
  if (!unit.empty()) text += " " + unit;
  if (options_.suffix) {
    const std::string suffix = options_.suffix();
    if (!suffix.empty()) text += " (" + suffix + ")";
  }
  return text;
}

std::string ValueField::tooltip() const {
  if (!error_.empty()) return error_;
  return options_.title.empty() ? kValueFieldTitle : options_.title;
}

double ValueField::shakeOffset(double nowMs) const {
  if (!shakeStart_) return 0;
  const double t = nowMs - *shakeStart_;
  if (t < 0 || t >= kShakeMs) return 0;
  // Three full sine swings in kShakeMs, starting and ending at zero so that the input does not
  // jump.
  return kShakeAmplitudePx * std::sin(6 * std::numbers::pi * t / kShakeMs);
}

bool ValueField::takeSelectAll() {
  const bool requested = selectAll_;
  selectAll_ = false;
  return requested;
}

bool ValueField::takeLeaveRequest() {
  const bool requested = leaveRequested_;
  leaveRequested_ = false;
  return requested;
}

void ValueField::rewrite() {
  text_ = displayText();
  edited_ = false;
}

void ValueField::update(bool force) {
  if (!focused_ || force) rewrite();
}

void ValueField::focusIn() {
  focused_ = true;
  selectAll_ = true;
}

void ValueField::editText(std::string text) {
  if (options_.readOnly) return;
  text_ = std::move(text);
  edited_ = true;
}

void ValueField::pressEnter(bool shift, double nowMs) {
  commit(shift, nowMs);
  selectAll_ = true;
}

void ValueField::pressEscape() {
  rewrite();
  focused_ = false;
  leaveRequested_ = true;
}

void ValueField::focusOut(double nowMs) {
  if (!focused_) return;  // already left by Escape: nothing to commit
  focused_ = false;
  commit(false, nowMs);
}

double ValueField::clamp(double v) const {
  ClampRule rule;
  rule.integer = options_.integer;
  // The bounds are functions asked at each clamp, so they can follow other values in the document.
  if (options_.min) rule.min = options_.min();
  if (options_.max) rule.max = options_.max();
  return clampFieldValue(v, rule);
}

void ValueField::commit(bool shift, double nowMs) {
  const double current = value();
  double next = current;
  // Text the user has not touched stands for the value itself: committing its rounded
  // form would change the document just by passing through the field.
  if (edited_) {
    std::string text = trimmed(text_.substr(0, text_.find('(')));
    ExpressionResult result;
    if (options_.view) {
      // The view's unit is removed by exact match, because the expression is evaluated as a bare
      // number without the field's context; `from` then leads back to the internal value.
      const std::string& unit = options_.view->unit;
      if (!unit.empty() && text.size() >= unit.size() &&
          text.compare(text.size() - unit.size(), unit.size(), unit) == 0) {
        text.erase(text.size() - unit.size());
      }
      result = evaluateExpression(text, UnitContext{});
      if (result.ok && options_.view->from) result.value = options_.view->from(result.value);
    } else {
      result = evaluateExpression(text, context());
    }
    if (!result.ok) {
      // The message stays as the tooltip until a later commit gets past evaluation, while the
      // rejected text is replaced by the document's value.
      error_ = result.error;
      shakeStart_ = nowMs;
      rewrite();
      return;
    }
    next = result.value;
  }
  error_.clear();
  // Shift+Enter reaches `set` even with an unchanged value, so the flag is not lost. If there is
  // no current value the difference is NaN, the test fails, and a typed number is still set.
  if (std::fabs(next - current) < 1e-12 && !shift) return;
  const double clamped = clamp(next);
  if (std::isfinite(clamped) && options_.set) options_.set(clamped, ValueFlags{shift, false});
  rewrite();
}

double ValueField::nextStep(double v, int direction, bool shift) const {
  if (options_.step) return options_.step(v, direction, shift);
  StepRule rule;
  rule.quantity = options_.quantity;
  rule.integer = options_.integer;
  rule.view = options_.view ? &*options_.view : nullptr;
  return standardStep(v, direction, shift, rule, context());
}

void ValueField::stepOnce(int direction, bool shift) {
  const double next = clamp(nextStep(value(), direction, shift));
  // Shift only chose the step size here, so it is not reported as a flag.
  if (std::isfinite(next) && options_.set) options_.set(next, ValueFlags{});
  rewrite();
}

void ValueField::arrowKey(int direction, bool shift) {
  if (options_.readOnly) return;
  stepOnce(direction, shift);
}

void ValueField::stepperPress(int direction, double x) {
  if (isDisabled() || options_.noSteps) return;
  pressed_ = true;
  dragging_ = false;
  pressDirection_ = direction < 0 ? -1 : 1;
  pressX_ = x;
  // A drag is computed from this starting value and not from the last one sent, so moving the
  // pointer back takes the change back.
  pressValue_ = value();
  lastSent_ = pressValue_;
}

void ValueField::stepperMove(double x, bool shift) {
  if (!pressed_) return;
  const double dx = x - pressX_;
  if (!dragging_) {
    // The threshold counts only until it is first passed; after that, small distances from the
    // press point are part of the drag too.
    if (std::fabs(dx) < kDragThresholdPx) return;
    dragging_ = true;
  }
  double next = pressValue_;
  if (options_.drag) {
    next = clamp(dragRangeValue(pressValue_, dx, shift, *options_.drag));
  } else {
    // One step for each full 12 px: a move of -30 px gives floor(2.5) = 2 steps down.
    const double steps = std::min(std::floor(std::fabs(dx) / 12), kMaxDragSteps);
    const int direction = dx < 0 ? -1 : 1;
    // Steps are taken one by one because the size of a step may depend on the value it starts
    // from.
    for (double k = 0; k < steps; ++k) next = clamp(nextStep(next, direction, shift));
  }
  // Moves that stay within the same step would repeat the last value, so they do not reach `set`.
  if (!std::isfinite(next) || next == lastSent_) return;
  lastSent_ = next;
  if (options_.set) options_.set(next, ValueFlags{false, true});
  rewrite();
}

void ValueField::stepperRelease(bool shift) {
  if (!pressed_) return;
  pressed_ = false;
  if (dragging_) {
    dragging_ = false;
    return;
  }
  stepOnce(pressDirection_, shift);
}

// Ends the press without a step; values the drag has already sent stay set.
void ValueField::stepperCancel() {
  pressed_ = false;
  dragging_ = false;
}

}  // namespace cw
