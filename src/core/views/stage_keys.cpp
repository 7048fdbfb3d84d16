// The stage's keyboard shortcuts.
#include "core/views/stage_keys.h"

namespace cw {

// Maps one key press, together with the state around it, to at most one command; it only decides
// and leaves the acting to the caller. An open modal silences everything, then Ctrl/Cmd chords and
// plain keys take separate paths, and text focus silences both of those.
StageKeyResult stageKey(const StageKeyPress& k) {
  StageKeyResult r;
  if (k.modalOpen) return r;
  // This branch returns on each path, so Ctrl+S or Cmd+C cannot fall through to the plain zoom
  // keys below.
  if (k.ctrl || k.meta) {
    if (k.desktop || k.textFocus) return r;
    if (k.key == StageKey::Z) r.command = k.shift ? StageCommand::Redo : StageCommand::Undo;
    if (k.key == StageKey::Y) r.command = StageCommand::Redo;
    return r;
  }
  if (k.alt || k.textFocus) return r;
  switch (k.key) {
    case StageKey::Delete:
    case StageKey::Backspace:
      return {StageCommand::Remove, true};
    case StageKey::Space:
      return {StageCommand::TogglePlay, true};
    case StageKey::F:
      return {StageCommand::ZoomAll, false};
    case StageKey::S:
      return {StageCommand::ZoomSelection, false};
    case StageKey::C:
      return {StageCommand::ZoomConnection, false};
    case StageKey::Digit1:
      return {StageCommand::Zoom100, false};
    case StageKey::I:
      return {StageCommand::ToggleInfo, false};
    case StageKey::H:
      return {StageCommand::ToggleManual, false};
    case StageKey::Escape:
      // The order peels off one layer per press: with the manual open in the 3D view, the first
      // Escape gives CloseManual, and Leave3d follows only once manualOpen is false.
      if (k.webViewSelected) return {StageCommand::WebViewEscape, false};
      if (k.manualOpen) return {StageCommand::CloseManual, false};
      if (k.view3d) return {StageCommand::Leave3d, false};
      return {StageCommand::ClearSelection, false};
    case StageKey::Y:
    case StageKey::Z:
    case StageKey::Other:
      break;
  }
  return r;
}

}  // namespace cw
