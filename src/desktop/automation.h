// "--automation": a line protocol on standard input for driving the real program from
// outside, as end-to-end tests do with real pointer events from the X server.
//   state  → one JSON line: readiness, the selection, each object's centre and a pixel
//            inside its body on screen, the panel's buttons and object list lines, all in
//            screen pixels; the window title, the menu bar's titles, the open menu's items
//            and the modal dialog's title; the info box's labels with their rectangles and
//            the widths their texts need
//   quit   → the program exits
// Anything else answers {"error": …}.
#pragma once

#include <string>

namespace cw::desktop {

class DesktopApp;

void startAutomation(DesktopApp& app);
// The answer to one command line, without its newline; empty for "quit".
std::string automationReply(DesktopApp& app, const std::string& command);

}  // namespace cw::desktop
