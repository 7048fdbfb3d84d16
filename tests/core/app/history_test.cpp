// The undo history on its own: coalescing, depth, undo and redo.
#include "core/app/history.h"

#include <gtest/gtest.h>

namespace cw {
namespace {

// Documents told apart by a number.
Document numbered(int n) {
  Document doc;
  // Two such documents differ only in nextId, so comparing them whole in the tests below comes
  // down to comparing n.
  doc.nextId = n;
  return doc;
}

// Each edit restarts the window, even one that is merged. The steady stream spans 4200 ms yet
// stays one step because its gaps are 1400 ms, while a gap of exactly 1500 ms already starts a new
// step.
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
    // made goes up only when the history calls back for a snapshot, so a merged edit must leave it
    // alone.
    for (const Step& s : c.steps) h.record(s.key, s.at, [&] { return numbered(made++); });
    EXPECT_EQ(h.pastSize(), c.expectedSteps) << c.name;
    EXPECT_EQ(made, static_cast<int>(c.expectedSteps)) << c.name << ": snapshots taken";
  }
}

TEST(History, KeepsTheNewest200) {
  History h;
  // The empty key matters here: edits 10 ms apart under one real key would merge into a single
  // step.
  for (int i = 0; i < 201; ++i) h.record("", i * 10.0, [&] { return numbered(i); });
  EXPECT_EQ(h.pastSize(), 200u);
  int last = -1;
  // Undo walks from document 200 down to 1.
  for (int i = 0; i < 200; ++i) last = h.undo(numbered(-1))->nextId;
  EXPECT_EQ(last, 1);  // document 0 was dropped
  EXPECT_FALSE(h.undo(numbered(-1)).has_value());
}

TEST(History, UndoAndRedoMirrorEachOtherAndARecordEmptiesTheFuture) {
  History h;
  h.record("a", 0, [] { return numbered(1); });
  h.record("b", 10, [] { return numbered(2); });
  EXPECT_EQ(h.undo(numbered(3)), numbered(2));
  EXPECT_FALSE(h.lastKey().has_value());
  EXPECT_EQ(h.undo(numbered(2)), numbered(1));
  EXPECT_FALSE(h.undo(numbered(1)).has_value());
  EXPECT_EQ(h.redo(numbered(1)), numbered(2));
  EXPECT_EQ(h.futureSize(), 1u);
  ASSERT_NE(h.peekFuture(), nullptr);
  EXPECT_EQ(*h.peekFuture(), numbered(3));
  // After an undo the same key starts a new step even within the window.
  h.record("b", 20, [] { return numbered(4); });
  // The past holds 1, put back by the redo, and 4. Merging would have left one step.
  EXPECT_EQ(h.pastSize(), 2u);
  EXPECT_FALSE(h.canRedo());
  h.clear();
  EXPECT_FALSE(h.canUndo());
  EXPECT_FALSE(h.canRedo());
}

}  // namespace
}  // namespace cw
