// The stage's keyboard shortcuts.
#include "core/workflow/stage_keys.h"

namespace cw {

// Maps a key press and the stage's state to a command and changes nothing itself; an empty result
// leaves the key to others. An open modal blocks every key, Ctrl/Cmd combinations are settled
// next, and plain keys reach the switch only without Alt or text focus.
StageKeyResult stageKey(const StageKeyPress& k) {
  StageKeyResult r;
  if (k.modalOpen) return r;
  if (k.ctrl || k.meta) {
    if (k.desktop || k.textFocus) return r;
    if (k.key == StageKey::Z) r.command = k.shift ? Command::Redo : Command::Undo;
    if (k.key == StageKey::Y) r.command = Command::Redo;
    return r;
  }
  if (k.alt || k.textFocus) return r;
  switch (k.key) {
    case StageKey::Delete:
    case StageKey::Backspace:
      return {Command::RemoveSelected, true};
    case StageKey::Space:
      return {Command::TogglePlay, true};
    case StageKey::F:
      return {Command::ZoomAll, false};
    case StageKey::S:
      return {Command::ZoomSelection, false};
    case StageKey::C:
      return {Command::ZoomConnection, false};
    case StageKey::Digit1:
      return {Command::Zoom100, false};
    case StageKey::I:
      return {Command::ToggleInfo, false};
    case StageKey::H:
      return {Command::Manual, false};
    case StageKey::Escape:
      // Each Escape backs out of one thing, in this order: with the manual open in 3D, the press
      // asks for Manual, and View2d comes only once the manual is closed.
      if (k.webViewSelected) return {Command::ClearSelection, false};
      if (k.manualOpen) return {Command::Manual, false};
      if (k.view3d) return {Command::View2d, false};
      return {Command::ClearSelection, false};
    case StageKey::Y:
    case StageKey::Z:
    case StageKey::Other:
      break;
  }
  return r;
}

}  // namespace cw
