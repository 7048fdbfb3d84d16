// The info box's layout rule: the box widens to its widest row within its limits, and a
// row keeps its value whole, wrapping or raising its label instead.
#include "core/views/info_box_layout.h"

#include <gtest/gtest.h>

namespace cw {
namespace {

TEST(InfoBoxLayout, TheBoxWidensToItsWidestRowWithinItsLimits) {
  const InfoBoxFrame frame{290, 450, 40, 12};
  // Short rows keep the box at its own width.
  EXPECT_EQ(infoBoxWidth({{60, 40, 50}, {80, 50, 40}}, frame), 290);
  EXPECT_EQ(infoBoxWidth({}, frame), 290);
  // The widest row on one line decides, not the widest label beside the widest value:
  // 180 + 12 + 110 + 40.
  EXPECT_EQ(infoBoxWidth({{180, 70, 110}, {90, 50, 150}, {175, 60, 20}}, frame), 342);
  // Never past the most, and a most below the least leaves the least.
  EXPECT_EQ(infoBoxWidth({{300, 70, 200}}, frame), 450);
  EXPECT_EQ(infoBoxWidth({{300, 70, 200}}, {290, 200, 40, 12}), 290);
}

TEST(InfoBoxLayout, TheMostIsHalfTheStageKeepingItsMargins) {
  EXPECT_EQ(infoBoxMostWidth(912, 290, 16), 456);
  // A narrow stage still gives the box its own width.
  EXPECT_EQ(infoBoxMostWidth(432, 290, 16), 290);
  // Half of a stage only a little wider than the box would leave no margin; that never
  // wins over the box's own width either.
  EXPECT_EQ(infoBoxMostWidth(300, 290, 16), 290);
}

TEST(InfoBoxLayout, AValueStaysWholeItsLabelWrappingOrStandingAbove) {
  struct Case {
    InfoRowWidths row;
    double line;
    InfoRowSplit split;
  };
  const Case cases[] = {
      // Both on one line.
      {{100, 40, 80}, 250, {100, 80, false}},
      {{158, 40, 80}, 250, {158, 80, false}},  // exactly fills the line
      // The label wraps in what the whole value leaves it.
      {{175, 60, 110}, 250, {128, 110, false}},
      {{175, 128, 110}, 250, {128, 110, false}},  // its widest word just fits
      // Its widest word would not: the label stands above the whole value.
      {{175, 129, 110}, 250, {175, 110, true}},
      // A value wider than the line can only wrap; the label above it wraps too.
      {{300, 60, 320}, 250, {250, 250, true}},
      // No line at all: nothing has room.
      {{50, 20, 30}, -5, {0, 0, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.row.label << " " << c.row.labelWord << " " << c.row.value
                                    << " on " << c.line);
    const InfoRowSplit split = infoRowSplit(c.row, c.line, 12);
    EXPECT_EQ(split, c.split);
    // Whatever the split, nothing reaches past the line but what no line could hold.
    if (!split.stacked) {
      EXPECT_LE(split.label + 12 + split.value, std::max(c.line, 0.0));
    }
  }
}

}  // namespace
}  // namespace cw
