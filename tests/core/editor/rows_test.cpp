// Radio groups, selects, text rows and info lists.
#include "core/editor/rows.h"

#include <gtest/gtest.h>

namespace cw {
namespace {

// Drives the row models without any drawing: each row reads its value through a get callback and
// reports a choice through set, so the tests watch the callbacks and the state derived from them.
// A text row also depends on the order of focus, typing and Enter.
TEST(RadioGroup, PositionsSelectionAndDisabledReasons) {
  std::string current = "metric";
  std::vector<std::string> chosen;
  RadioGroup group;
  group.options = {
      {"metric", "Metric", "Millimetres", nullptr},
      {"imperial", "Imperial", "Inches",
       [] {
         // A reason is enough to disable the option, even with the flag false.
         return RadioDisabled{false, "Not for racks"};
       }},
      {"other", "Other", "Third",
       [] {
         // The flag alone disables as well; with no reason, the title falls back to the option's
         // own hint.
         return RadioDisabled{true, ""};
       }},
  };
  group.get = [&] { return current; };
  // Records without touching current, so the selection stays on metric.
  group.set = [&](const std::string& v) { chosen.push_back(v); };
  const auto buttons = radioButtons(group);
  ASSERT_EQ(buttons.size(), 3u);
  EXPECT_EQ(buttons[0].position, "first");
  EXPECT_EQ(buttons[1].position, "next");
  EXPECT_EQ(buttons[2].position, "last");
  EXPECT_TRUE(buttons[0].selected);
  EXPECT_FALSE(buttons[1].selected);
  EXPECT_TRUE(buttons[1].disabled);
  EXPECT_EQ(buttons[1].title, "Not for racks");
  EXPECT_TRUE(buttons[2].disabled);
  EXPECT_EQ(buttons[2].title, "Third");
  // Options 1 and 2 are disabled and 7 is out of range, so just the last call reaches set.
  chooseRadio(group, 1);
  chooseRadio(group, 2);
  chooseRadio(group, 7);
  chooseRadio(group, 0);
  EXPECT_EQ(chosen, std::vector<std::string>{"metric"});

  // A lone button is neither first nor last and gets no position.
  group.options.resize(1);
  EXPECT_EQ(radioButtons(group)[0].position, "");
}

TEST(SelectRow, IndexAndChoice) {
  std::string current = "b";
  SelectRow row{"Kind",
                {{"a", "A"}, {"b", "B"}},
                [&] { return current; },
                [&](const std::string& v) { current = v; }};
  EXPECT_EQ(selectedIndex(row), 1);
  chooseSelect(row, 0);
  EXPECT_EQ(current, "a");
  // A value matching no option selects nothing: -1.
  current = "zzz";
  EXPECT_EQ(selectedIndex(row), -1);
}

TEST(TextRow, SetsOnEnterAndOnLeavingOnlyWhenChanged) {
  std::string name = "Gear";
  int sets = 0;
  TextRow row({"Name", [&] { return name; },
               [&](const std::string& v) {
                 name = v;
                 ++sets;
               }});
  EXPECT_EQ(row.text(), "Gear");
  row.focusIn();
  row.focusOut();
  EXPECT_EQ(sets, 0);
  row.focusIn();
  row.editText("Pinion");
  name = "Elsewhere";
  row.update();
  EXPECT_EQ(row.text(), "Pinion");  // not refreshed while typing
  row.pressEnter();
  EXPECT_EQ(name, "Pinion");
  EXPECT_TRUE(row.takeLeaveRequest());
  // Enter has already sent the text, so leaving afterwards must not send it again.
  row.focusOut();
  EXPECT_EQ(sets, 1);
  row.focusIn();
  row.editText("Wheel");
  row.focusOut();
  EXPECT_EQ(name, "Wheel");
  EXPECT_EQ(sets, 2);
}

TEST(InfoList, HeadingsAndClassedValues) {
  InfoList list;
  list.heading("Gear").row("Teeth", "15").row("Contact ratio", "0.99", "warn");
  ASSERT_EQ(list.rows.size(), 3u);
  EXPECT_TRUE(list.rows[0].heading);
  EXPECT_FALSE(list.rows[2].heading);
  EXPECT_EQ(list.rows[2].valueClass, "warn");
}

}  // namespace
}  // namespace cw
