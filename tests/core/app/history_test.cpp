// The undo history on its own: coalescing, depth, undo and redo.
#include "core/app/history.h"

#include <gtest/gtest.h>

namespace cw {
namespace {

TEST(History, CoalescesOnlyTheSameKeyWithinTheWindowFromTheLastEdit) {
  struct Step {
    const char* key;
    double at;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::size_t expectedSteps;
  };
  const Case cases[] = {
      {"one field typed fast", {{"f:1:N", 0}, {"f:1:N", 400}, {"f:1:N", 900}}, 1},
      {"steady stream stays one step", {{"a", 0}, {"a", 1400}, {"a", 2800}, {"a", 4200}}, 1},
      {"same key after 1.5 s", {{"a", 0}, {"a", 1500}}, 2},
      {"same key after 2 s", {{"a", 0}, {"a", 2000}}, 2},
      {"different field", {{"a", 0}, {"b", 10}, {"a", 20}}, 3},
      {"structural edits never coalesce", {{"", 0}, {"", 1}, {"", 2}}, 3},
      {"remove drive twice", {{"removeDrive", 0}, {"removeDrive", 1000}}, 1},
  };
  for (const Case& c : cases) {
    History h;
    int made = 0;
    for (const Step& s : c.steps)
      h.record(s.key, s.at, [&] { return "snapshot " + std::to_string(made++); });
    EXPECT_EQ(h.pastSize(), c.expectedSteps) << c.name;
    EXPECT_EQ(made, static_cast<int>(c.expectedSteps)) << c.name << ": snapshots taken";
  }
}

TEST(History, KeepsTheNewest200) {
  History h;
  for (int i = 0; i < 201; ++i) h.record("", i * 10.0, [&] { return std::to_string(i); });
  EXPECT_EQ(h.pastSize(), 200u);
  std::string last;
  for (int i = 0; i < 200; ++i) last = *h.undo("current");
  EXPECT_EQ(last, "1");  // snapshot 0 was dropped
  EXPECT_FALSE(h.undo("current").has_value());
}

TEST(History, UndoAndRedoMirrorEachOtherAndARecordEmptiesTheFuture) {
  History h;
  h.record("a", 0, [] { return "A"; });
  h.record("b", 10, [] { return "B"; });
  EXPECT_EQ(*h.undo("C"), "B");
  EXPECT_FALSE(h.lastKey().has_value());
  EXPECT_EQ(*h.undo("B"), "A");
  EXPECT_FALSE(h.undo("A").has_value());
  EXPECT_EQ(*h.redo("A"), "B");
  EXPECT_EQ(h.futureSize(), 1u);
  // After an undo the same key starts a new step even within the window.
  h.record("b", 20, [] { return "B2"; });
  EXPECT_EQ(h.pastSize(), 2u);
  EXPECT_FALSE(h.canRedo());
  h.clear();
  EXPECT_FALSE(h.canUndo());
  EXPECT_FALSE(h.canRedo());
}

}  // namespace
}  // namespace cw
