// The view's look: the settings' switches as bits, and the stored class text read back.
#include "core/views/view_look.h"

#include <gtest/gtest.h>

#include "core/model/document.h"

namespace cw {
namespace {

// A set bit means hidden, so the settings go in inverted: with all seven switches on, the mask is
// 0.
TEST(ViewLook, EverySwitchThatIsOffHidesItsElements) {
  ViewSettings s;
  s.theme = Theme::Dark;
  s.grid = s.guides = s.labels = s.centerMarks = true;
  s.curveTypes = s.bezierNodes = s.lineOfAction = true;
  EXPECT_EQ(viewLook(s), (ViewLook{Theme::Dark, 0}));
  struct Case {
    bool ViewSettings::*flag;
    DisplaySwitch bit;
  };
  const Case cases[] = {
      {&ViewSettings::grid, kHideGrid},         {&ViewSettings::guides, kHideGuides},
      {&ViewSettings::labels, kHideLabels},     {&ViewSettings::centerMarks, kHideMarks},
      {&ViewSettings::curveTypes, kHideCurves}, {&ViewSettings::bezierNodes, kHideNodes},
      {&ViewSettings::lineOfAction, kHideLoa}};
  DisplaySwitches all = 0;
  // Each switch goes off alone on a fresh copy of s, so a bit tied to the wrong setting fails
  // here. The bits are gathered in all for the check below.
  for (const Case& c : cases) {
    ViewSettings off = s;
    off.*c.flag = false;
    EXPECT_EQ(viewLook(off).hidden, DisplaySwitches(c.bit)) << c.bit;
    all |= c.bit;
  }
  // This changes s itself, so it has to follow the loop that copies s.
  for (const Case& c : cases) s.*c.flag = false;
  EXPECT_EQ(viewLook(s).hidden, all);
}

TEST(ViewLook, StoredTextReadsBack) {
  struct Case {
    const char* text;
    ViewLook look;
  };
  // Words match whole and in either order, and the first theme word wins: "dark light" gives Dark.
  // "lightish" and "hide-curvesx" match nothing, which leaves Blueprint with nothing hidden, as
  // for an empty text.
  const Case cases[] = {
      {"blueprint hide-curves hide-nodes hide-loa",
       {Theme::Blueprint, kHideCurves | kHideNodes | kHideLoa}},
      {"light hide-grid hide-guides hide-labels hide-marks",
       {Theme::Light, kHideGrid | kHideGuides | kHideLabels | kHideMarks}},
      {"hide-grid dark", {Theme::Dark, kHideGrid}},
      {"dark light", {Theme::Dark, 0}},
      {"", {Theme::Blueprint, 0}},
      {"lightish hide-curvesx", {Theme::Blueprint, 0}},
      {"  light   hide-loa ", {Theme::Light, kHideLoa}},
  };
  for (const Case& c : cases) EXPECT_EQ(storedViewLook(c.text), c.look) << c.text;
}

}  // namespace
}  // namespace cw
