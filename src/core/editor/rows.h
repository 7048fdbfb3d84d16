// The small panel rows beside value fields: radio groups, checkboxes, selects, text rows
// and info lists, as descriptions a widget draws.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace cw {

// What an option's `disabled` function answers: disabled, with a reason shown as the
// tooltip when the reason is not empty.
struct RadioDisabled {
  bool disabled = false;
  std::string reason;
};

struct RadioOption {
  std::string value;
  std::string label;  // markup
  std::string title;  // tooltip
  std::function<RadioDisabled()> disabled;
};

struct RadioGroup {
  std::string label;  // empty for none
  std::vector<RadioOption> options;
  std::function<std::string()> get;
  std::function<void(const std::string&)> set;
  std::string extraClass;
};

struct RadioButtonState {
  std::string value;
  std::string label;
  std::string title;
  std::string position;  // "first", "next", "last", or empty for a single option
  bool selected = false;
  bool disabled = false;
};

// The buttons of a group as they are to be drawn now.
std::vector<RadioButtonState> radioButtons(const RadioGroup& group);
// A click on the option at `index`; a disabled option does nothing.
void chooseRadio(const RadioGroup& group, size_t index);

struct CheckRow {
  std::string label;
  std::function<bool()> get;
  std::function<void(bool)> set;
};

struct SelectOption {
  std::string value;
  std::string text;
};

struct SelectRow {
  std::string label;
  std::vector<SelectOption> options;
  std::function<std::string()> get;
  std::function<void(const std::string&)> set;
};

// The option showing the current value, or -1.
int selectedIndex(const SelectRow& row);
void chooseSelect(const SelectRow& row, size_t index);

struct TextRowOptions {
  std::string label;
  std::function<std::string()> get;
  std::function<void(const std::string&)> set;
};

// A wide text input: its text follows the document only while it is not being typed in.
class TextRow {
 public:
  explicit TextRow(TextRowOptions options);
  const TextRowOptions& options() const { return options_; }
  const std::string& text() const { return text_; }
  bool focused() const { return focused_; }
  bool takeLeaveRequest();

  void update();
  void focusIn();
  void editText(std::string text);
  void pressEnter();  // sets the text and leaves the field
  void focusOut();    // sets the text when it differs from the document's

 private:
  TextRowOptions options_;
  std::string text_;
  bool focused_ = false;
  bool leaveRequested_ = false;
};

struct InfoRow {
  bool heading = false;
  std::string term;
  std::string value;
  std::string valueClass;  // marks warnings and highlights
};

struct InfoList {
  std::vector<InfoRow> rows;
  InfoList& heading(std::string term);
  InfoList& row(std::string term, std::string value, std::string valueClass = "");
};

}  // namespace cw
