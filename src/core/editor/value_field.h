// The state and behaviour of a value field; a widget only draws it and forwards input.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/editor/units.h"
#include "core/editor/value_steps.h"

namespace cw {

// How a new value reached `set`.
struct ValueFlags {
  bool shift = false;  // entered with Shift+Enter
  bool live = false;   // from a stepper drag still in progress
};

struct FieldButton {
  std::string text;
  std::string title;
  std::function<void()> action;
};

struct ValueFieldOptions {
  std::string label;
  Quantity quantity = Quantity::Plain;
  std::function<UnitContext()> ctx;  // metric when absent
  std::function<double()> get;
  std::function<void(double, ValueFlags)> set;
  std::function<double()> min;  // see fixedBound for a number
  std::function<double()> max;
  bool integer = false;
  int decimals = 4;
  std::function<double(double value, int direction, bool shift)> step;
  std::optional<DragRange> drag;
  std::optional<ValueView> view;
  std::function<std::string()> suffix;
  std::vector<FieldButton> buttons;
  std::vector<FieldButton> lead;  // extra elements between the label and the input
  bool readOnly = false;
  bool noSteps = false;
  std::function<bool()> disabled;
  std::string title;
};

inline std::function<double()> fixedBound(double value) {
  return [value] { return value; };
}

inline constexpr const char* kValueFieldTitle = "Math with units allowed, e.g. 10mm+0.5in";
inline constexpr const char* kStepperTitle =
    "Click: step (Shift: other step) \u00B7 drag sideways: change continuously";
inline constexpr const char* kStepDownCaption = "\u2013";
inline constexpr const char* kStepUpCaption = "+";
// A stepper press becomes a drag once the pointer has moved this far sideways.
inline constexpr double kDragThresholdPx = 4;
inline constexpr double kShakeMs = 250;
inline constexpr double kShakeAmplitudePx = 3;

class ValueField {
 public:
  explicit ValueField(ValueFieldOptions options);

  const ValueFieldOptions& options() const { return options_; }

  // --- what the widget draws ---
  const std::string& text() const { return text_; }
  // The value as the field shows it when it is not being typed into.
  std::string displayText() const;
  std::string tooltip() const;
  bool hasError() const { return !error_.empty(); }  // the warning outline
  const std::string& error() const { return error_; }
  // Horizontal offset of the input while it shakes after an error.
  double shakeOffset(double nowMs) const;
  bool focused() const { return focused_; }
  bool dragging() const { return dragging_; }  // east-west resize cursor on the window
  bool isDisabled() const;
  double rowOpacity() const { return isDisabled() ? 0.45 : 1.0; }
  double inputOpacity() const { return options_.readOnly ? 0.55 : 1.0; }
  bool showsSteppers() const { return !options_.noSteps; }
  // True once after Enter or focusing: the widget selects the whole text.
  bool takeSelectAll();
  // True once after Escape: the widget moves the focus away.
  bool takeLeaveRequest();

  // --- what the widget forwards ---
  // After a document change; rewrites the text unless the input has the focus.
  void update(bool force = false);
  void focusIn();
  void editText(std::string text);
  void pressEnter(bool shift, double nowMs);
  void pressEscape();
  void focusOut(double nowMs);
  void arrowKey(int direction, bool shift);
  void stepperPress(int direction, double x);
  void stepperMove(double x, bool shift);
  // A release without a drag is a click: one step. After a drag the click is swallowed.
  void stepperRelease(bool shift);
  void stepperCancel();

 private:
  UnitContext context() const;
  double value() const;
  double clamp(double v) const;
  double nextStep(double v, int direction, bool shift) const;
  void stepOnce(int direction, bool shift);
  void commit(bool shift, double nowMs);
  void rewrite();

  ValueFieldOptions options_;
  std::string text_;
  bool edited_ = false;  // the text differs from what the field last wrote
  bool focused_ = false;
  std::string error_;
  std::optional<double> shakeStart_;
  bool selectAll_ = false;
  bool leaveRequested_ = false;

  bool pressed_ = false;
  bool dragging_ = false;
  int pressDirection_ = 1;
  double pressX_ = 0;
  double pressValue_ = 0;
  double lastSent_ = 0;
};

}  // namespace cw
