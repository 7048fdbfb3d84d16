// The stage's keyboard shortcuts.
#include "core/views/stage_keys.h"

#include <cctype>

namespace cw {

StageKeyResult stageKey(const StageKeyPress& k) {
  StageKeyResult r;
  if (k.modalOpen) return r;
  std::string key = k.key;
  if (key.size() == 1) key[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(key[0])));
  if (k.ctrl || k.meta) {
    if (k.desktop || k.textFocus) return r;
    if (key == "z") r.command = k.shift ? StageCommand::Redo : StageCommand::Undo;
    if (key == "y") r.command = StageCommand::Redo;
    return r;
  }
  if (k.alt || k.textFocus) return r;
  if (key == "Delete" || key == "Backspace") return {StageCommand::Remove, true};
  if (key == " " || key == "Spacebar") return {StageCommand::TogglePlay, true};
  if (key == "f") return {StageCommand::ZoomAll, false};
  if (key == "s") return {StageCommand::ZoomSelection, false};
  if (key == "c") return {StageCommand::ZoomConnection, false};
  if (key == "1") return {StageCommand::Zoom100, false};
  if (key == "i") return {StageCommand::ToggleInfo, false};
  if (key == "h") return {StageCommand::ToggleManual, false};
  if (key == "Escape") {
    if (k.webViewSelected) return {StageCommand::WebViewEscape, false};
    if (k.manualOpen) return {StageCommand::CloseManual, false};
    if (k.view3d) return {StageCommand::Leave3d, false};
    return {StageCommand::ClearSelection, false};
  }
  return r;
}

}  // namespace cw
