// The small panel rows beside value fields: radio groups, checkboxes, selects, text rows
// and info lists, as descriptions a widget draws.
#include "core/editor/rows.h"

namespace cw {

// Turns option lists and callbacks into states to draw, and hands the user's choices back through
// `set`. The radio and select functions keep nothing between calls: they ask `get` anew, so the
// result follows the document. TextRow does hold state, a copy of the text that update() refreshes
// only while the row is unfocused and that Enter or a loss of focus passes to `set`.
std::vector<RadioButtonState> radioButtons(const RadioGroup& group) {
  std::vector<RadioButtonState> buttons;
  const std::string current = group.get ? group.get() : "";
  const size_t count = group.options.size();
  for (size_t i = 0; i < count; ++i) {
    const RadioOption& option = group.options[i];
    RadioButtonState button;
    button.value = option.value;
    button.label = option.label;
    button.title = option.title;
    // Three options give "first", "next", "last"; two give "first", "last".
    if (count > 1) button.position = i == 0 ? "first" : i + 1 == count ? "last" : "next";
    button.selected = option.value == current;
    if (option.disabled) {
      const RadioDisabled state = option.disabled();
      // A reason alone disables the option, even when the flag is false.
      button.disabled = state.disabled || !state.reason.empty();
      if (!state.reason.empty()) button.title = state.reason;
    }
    buttons.push_back(std::move(button));
  }
  return buttons;
}

void chooseRadio(const RadioGroup& group, size_t index) {
  if (index >= group.options.size() || !group.set) return;
  const RadioOption& option = group.options[index];
  if (option.disabled) {
    // Asked again on the click, since the answer can differ from the one the buttons were drawn
    // with.
    const RadioDisabled state = option.disabled();
    if (state.disabled || !state.reason.empty()) return;
  }
  group.set(option.value);
}

int selectedIndex(const SelectRow& row) {
  const std::string current = row.get ? row.get() : "";
  for (size_t i = 0; i < row.options.size(); ++i) {
    if (row.options[i].value == current) return static_cast<int>(i);
  }
  return -1;
}

void chooseSelect(const SelectRow& row, size_t index) {
  if (index < row.options.size() && row.set) row.set(row.options[index].value);
}

TextRow::TextRow(TextRowOptions options) : options_(std::move(options)) { update(); }

bool TextRow::takeLeaveRequest() {
  const bool requested = leaveRequested_;
  leaveRequested_ = false;
  return requested;
}

void TextRow::update() {
  if (!focused_ && options_.get) text_ = options_.get();
}

void TextRow::focusIn() { focused_ = true; }

void TextRow::editText(std::string text) { text_ = std::move(text); }

void TextRow::pressEnter() {
  if (options_.set) options_.set(text_);
  // Focus must be dropped before update(), which would otherwise keep the typed text instead of
  // reading back what `set` stored.
  focused_ = false;
  leaveRequested_ = true;
  update();
}

void TextRow::focusOut() {
  if (!focused_) return;  // Enter has already set the text
  focused_ = false;
  // Without `get` there is nothing to compare with, so the text is set regardless.
  if (options_.set && (!options_.get || text_ != options_.get())) options_.set(text_);
  update();
}

InfoList& InfoList::heading(std::string term) {
  rows.push_back({true, std::move(term), "", ""});
  return *this;
}

InfoList& InfoList::row(std::string term, std::string value, std::string valueClass) {
  rows.push_back({false, std::move(term), std::move(value), std::move(valueClass)});
  return *this;
}

}  // namespace cw
