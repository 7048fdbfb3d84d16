// The stage's single keys: which command each asks for, and when a key is left alone (a text
// field or a dialog has it, a modifier is held, or the menu owns the combination).
#include "core/workflow/stage_keys.h"

#include <gtest/gtest.h>

#include <iterator>

namespace cw {
namespace {

// Feeds single key presses to stageKey and checks both the command asked for and whether the key's
// own action is to be suppressed. Small helpers build each press from a default one with no
// modifier held and no focus or dialog flags set. The rows then cover plain keys, the order in
// which Escape is claimed, the blocking states and the Ctrl combinations. No store or window is
// involved, so the result depends on the press alone.
TEST(StageKeys, ShortcutsAndWhenTheyAreIgnored) {
  struct Case {
    StageKeyPress press;
    std::optional<Command> command;
    bool suppress;
  };
  const auto key = [](StageKey k) {
    StageKeyPress p;
    p.key = k;
    return p;
  };
  // The desktop flag decides who handles Ctrl+Z: when set, the key gives no command here; when
  // clear it gives Undo, or Redo with Shift.
  auto withCtrl = [&](StageKey k, bool desktop, bool shift = false) {
    StageKeyPress p = key(k);
    p.ctrl = true;
    p.desktop = desktop;
    p.shift = shift;
    return p;
  };
  StageKeyPress typing = key(StageKey::F);
  typing.textFocus = true;
  StageKeyPress modal = key(StageKey::Space);
  modal.modalOpen = true;
  StageKeyPress manual = key(StageKey::Escape);
  manual.manualOpen = true;
  manual.view3d = true;
  StageKeyPress webView = manual;  // a selected web view takes Escape before the manual
  webView.webViewSelected = true;
  StageKeyPress in3d = key(StageKey::Escape);
  in3d.view3d = true;
  StageKeyPress alt = key(StageKey::S);
  alt.alt = true;
  // Shift does not block a plain key, whereas Alt does: Shift+F still fits everything.
  StageKeyPress shifted = key(StageKey::F);
  shifted.shift = true;
  // Escape goes to the first that applies: a selected web view clears the selection, an open
  // manual gets the manual command, 3D returns to 2D, and otherwise the selection is cleared. Only
  // Delete, Backspace and Space suppress their own action.
  const Case cases[] = {
      {key(StageKey::Delete), Command::RemoveSelected, true},
      {key(StageKey::Backspace), Command::RemoveSelected, true},
      {key(StageKey::Space), Command::TogglePlay, true},
      {shifted, Command::ZoomAll, false},
      {key(StageKey::S), Command::ZoomSelection, false},
      {key(StageKey::C), Command::ZoomConnection, false},
      {key(StageKey::Digit1), Command::Zoom100, false},
      {key(StageKey::I), Command::ToggleInfo, false},
      {key(StageKey::H), Command::Manual, false},
      {manual, Command::Manual, false},
      {webView, Command::ClearSelection, false},
      {in3d, Command::View2d, false},
      {key(StageKey::Escape), Command::ClearSelection, false},
      {key(StageKey::Z), std::nullopt, false},
      {key(StageKey::Other), std::nullopt, false},
      {typing, std::nullopt, false},
      {modal, std::nullopt, false},
      {alt, std::nullopt, false},
      {withCtrl(StageKey::Z, true), std::nullopt, false},
      {withCtrl(StageKey::Z, false), Command::Undo, false},
      {withCtrl(StageKey::Z, false, true), Command::Redo, false},
      {withCtrl(StageKey::Y, false), Command::Redo, false},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const StageKeyResult r = stageKey(cases[i].press);
    // The row index is streamed because several rows share a key and differ only in flags.
    EXPECT_EQ(r.command, cases[i].command) << i;
    EXPECT_EQ(r.suppressOwnAction, cases[i].suppress) << i;
  }
}

}  // namespace
}  // namespace cw
