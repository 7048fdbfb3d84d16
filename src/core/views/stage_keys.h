// The stage's keyboard shortcuts: which command a key press asks for.
#pragma once

#include <string>

namespace cw {

struct StageKeyPress {
  std::string key;  // "Delete", "Backspace", " ", "Escape", "f", "F", "1", "z", …
  bool ctrl = false;
  bool meta = false;  // Cmd
  bool alt = false;
  bool shift = false;
  bool textFocus = false;  // a text input, text area or list box has the focus
  bool modalOpen = false;
  bool desktop = true;  // the native menu's accelerators take Ctrl/Cmd keys there
  bool manualOpen = false;
  bool view3d = false;
  bool webViewSelected = false;
};

enum class StageCommand {
  None,
  Undo,
  Redo,
  Remove,
  TogglePlay,
  ZoomAll,
  ZoomSelection,
  ZoomConnection,
  Zoom100,
  ToggleInfo,
  ToggleManual,
  CloseManual,
  Leave3d,
  ClearSelection,
  WebViewEscape
};

struct StageKeyResult {
  StageCommand command = StageCommand::None;
  bool preventDefault = false;  // the key's own action (pressing a focused button) is suppressed
};

StageKeyResult stageKey(const StageKeyPress& press);

}  // namespace cw
