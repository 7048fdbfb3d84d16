// The stage's keyboard shortcuts: which command a key press asks for.
#pragma once

#include <optional>

#include "core/workflow/commands.h"

namespace cw {

// The keys the stage answers to, whatever the case of a letter; every other key is `Other`.
enum class StageKey { Other, Delete, Backspace, Space, Escape, C, F, H, I, S, Y, Z, Digit1 };

struct StageKeyPress {
  StageKey key = StageKey::Other;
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

struct StageKeyResult {
  std::optional<Command> command;  // none: the key is not the stage's
  bool suppressOwnAction = false;  // the key's own action (pressing a focused button) is not taken
};

StageKeyResult stageKey(const StageKeyPress& press);

}  // namespace cw
