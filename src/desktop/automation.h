// "--automation": a line protocol on standard input for driving the real program from
// outside, as end-to-end tests do with real pointer events from the X server.
//   state  → one JSON line: readiness, the selection, each object's centre and a pixel
//            inside its body on screen, the panel's buttons and object list lines, all in
//            screen pixels, with where each line's own text starts and the part of the panel
//            the list scrolls in; the value fields' texts as drawn; the window title, the
//            menu bar's titles, the open menu's items, an open drop-down's items and its
//            view's palette, and the modal dialog's title; the info box's labels with their
//            rectangles and the widths their texts need; the view mode, which of the 2D stage,
//            the 3D canvas and the 3D notice shows (with the notice's texts), and the stage
//            tools with their texts, tooltips, marks and rectangles
//   tool L → presses the stage tool labelled L ("3D", "Fit", "Undo" for an icon button)
//   panel  → the same without the objects on the stage (quick however many there are)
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
