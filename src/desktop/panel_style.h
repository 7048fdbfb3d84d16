// The side panel's look: the theme's colours as a Qt style sheet.
#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

#include "core/model/enums.h"
#include "core/views/theme_colours.h"

namespace cw::desktop {

// One of the theme's colours as a Qt colour: `themeQColor(theme, &ThemeColours::text)`.
QColor themeQColor(Theme theme, Rgba ThemeColours::*colour);

// A thin vertical scroll bar without arrows: a handle of `handle` in a track of `track`, the
// handle stronger under the pointer; for the scroll bars inside `scope` (a selector) if given.
QString scrollBarStyleSheet(const QColor& handle, const QColor& track, const QString& scope = {});

// The handle of a scroll bar on a ground of text colour `text`.
QColor scrollHandleColour(const QColor& text);

// The palette of a drop-down's open list: the theme's panel background and text, the
// selected item in the object list's selection colours.
QPalette dropDownPalette(Theme theme, QPalette palette);

// The style sheet of the panel column: buttons, radio groups, inputs, the object list and
// the warning outline of a field with an error.
QString panelStyleSheet(Theme theme);

// The stage tools' buttons in the panel's colours; the buttons of one choice join into one bar
// (their `segment` property says where each sits).
QString stageToolsStyleSheet(Theme theme);

}  // namespace cw::desktop
