// The side panel's style sheet, built from the theme's colours.
#include "desktop/panel_style.h"

#include <algorithm>

#include "core/views/theme_colours.h"
#include "desktop/qt_convert.h"

namespace cw::desktop {

// Turns a theme's colours into the style sheets and palettes that Qt draws the panel and the stage
// tools with. A colour is picked by a pointer to a member of ThemeColours, looked up in the theme
// and converted to a QColor; the sheets take it as text from rgba(), a palette takes it as it is.
// The sheet builders append rules to one string, and the order counts: of two matching rules of
// equal weight the later wins. Nothing is kept between calls, so a new theme needs a new sheet.
QColor themeQColor(Theme theme, Rgba ThemeColours::*colour) {
  return toQColor(themeColours(theme).*colour);
}

namespace {

// Writes the channels as 0 to 255, alpha included, so a see-through colour stays see-through in
// the sheet: Qt::transparent becomes "rgba(0,0,0,0)".
QString rgba(const QColor& c) {
  return QString("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

QString css(Theme theme, Rgba ThemeColours::*colour) { return rgba(themeQColor(theme, colour)); }

}  // namespace

// Works on its own copy of the palette: roles not set here keep what the caller passed. setColor()
// without a colour group sets the active, inactive and disabled groups alike.
QPalette dropDownPalette(Theme theme, QPalette palette) {
  const QColor background = themeQColor(theme, &ThemeColours::background);
  const QColor text = themeQColor(theme, &ThemeColours::text);
  // The list's items are drawn as menu items or as view items depending on the style: each
  // role either may read is set.
  for (QPalette::ColorRole role : {QPalette::Base, QPalette::Window, QPalette::Button})
    palette.setColor(role, background);
  for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
    palette.setColor(role, text);
  palette.setColor(QPalette::Highlight, themeQColor(theme, &ThemeColours::listSelected));
  palette.setColor(QPalette::HighlightedText, themeQColor(theme, &ThemeColours::listSelectedText));
  return palette;
}

// The alpha replaces the one the text colour had: the handle comes out at 0.4, written as 102 in
// the sheet, and the ground shows through it.
QColor scrollHandleColour(const QColor& text) {
  QColor handle = text;
  handle.setAlphaF(0.4f);
  return handle;
}

QString scrollBarStyleSheet(const QColor& handle, const QColor& track, const QString& scope) {
  QColor strong = handle;
  // Stronger means less see-through in the same hue: 0.4 becomes 0.64. The cap acts above 0.625,
  // where the product would leave the range setAlphaF() takes.
  strong.setAlphaF(std::min(1.0f, handle.alphaF() * 1.6f));
  // The space makes the scope an ancestor: "#panelContent" gives "#panelContent
  // QScrollBar:vertical". In a comma list %4 stands before both selectors, because a scope reaches
  // only the selector it is written in.
  const QString in = scope.isEmpty() ? QString() : scope + ' ';
  return QString(
             "%4QScrollBar:vertical { background: %1; width: 8px; margin: 0; border: none; }"
             "%4QScrollBar::handle:vertical { background: %2; min-height: 24px;"
             " border-radius: 4px; }"
             "%4QScrollBar::handle:vertical:hover, %4QScrollBar::handle:vertical:pressed"
             " { background: %3; }"
             "%4QScrollBar::add-line:vertical, %4QScrollBar::sub-line:vertical"
             " { height: 0; border: none; background: none; }"
             "%4QScrollBar::add-page:vertical, %4QScrollBar::sub-page:vertical"
             " { background: none; }")
      .arg(rgba(track), rgba(handle), rgba(strong), in);
}

QString panelStyleSheet(Theme theme) {
  auto v = [theme](Rgba ThemeColours::*colour) { return css(theme, colour); };
  QString sheet;
  sheet += QString("#panelContent { background: %1; color: %2; }")
               .arg(v(&ThemeColours::background), v(&ThemeColours::text));
  sheet += QString("#panelContent QLabel { color: %1; }").arg(v(&ThemeColours::text));
  sheet += "#panelContent QLabel[role=\"heading\"] { font-weight: bold; }";
  sheet += "#panelContent QLabel[role=\"subheading\"] { font-weight: bold; margin-top: 4px; }";
  sheet += QString("#panelContent QLabel[role=\"note\"] { font-size: 11px; color: %1; }")
               .arg(v(&ThemeColours::list));
  sheet += QString("#panelContent QLabel[role=\"warn\"] { font-size: 11px; color: %1; }")
               .arg(v(&ThemeColours::warning));
  // Tool buttons take their colours from here, but the padding rule that follows has the same
  // weight and wins for them by coming later.
  sheet += QString(
               "#panelContent QPushButton, #panelContent QToolButton { background: %1; color: %2;"
               " border: none; border-radius: 3px; padding: 3px 7px; }")
               .arg(v(&ThemeColours::control), v(&ThemeColours::controlText));
  // Six 40 px type icons share the panel's width.
  sheet += "#panelContent QToolButton { padding: 2px 3px; }";
  sheet += QString(
               "#panelContent QPushButton:hover, #panelContent QToolButton:hover"
               " { background: %1; color: %2; }")
               .arg(v(&ThemeColours::hover), v(&ThemeColours::hoverText));
  sheet +=
      QString("#panelContent QPushButton[radio=\"true\"] { background: %1; border-radius: 0; }")
          .arg(v(&ThemeColours::radio));
  // Has to stand after the hover and radio rules, which weigh the same: a checked button keeps the
  // selected colours under the pointer, and a checked radio button swaps its ground but keeps its
  // square corners.
  sheet += QString(
               "#panelContent QPushButton:checked, #panelContent QToolButton:checked"
               " { background: %1; color: %2; border: 1px solid %2; }")
               .arg(v(&ThemeColours::radioSelected), v(&ThemeColours::radioSelectedText));
  // Disabled text between the button's ground and its text: plainly there, plainly weaker.
  sheet += QString(
               "#panelContent QPushButton:disabled, #panelContent QToolButton:disabled"
               " { color: %1; }")
               .arg(v(&ThemeColours::controlDisabledText));
  // The border has the ground's own colour: unseen, but it takes its 1 px, so the error outline
  // below changes a colour without resizing the field.
  sheet += QString(
               "#panelContent QLineEdit { background: %1; color: %2; border: 1px solid %1;"
               " border-radius: 3px; padding: 2px 4px; }")
               .arg(v(&ThemeColours::control), v(&ThemeColours::controlText));
  sheet += QString("#panelContent QLineEdit[error=\"true\"] { border: 1px solid %1; }")
               .arg(v(&ThemeColours::warning));
  sheet += QString(
               "#panelContent QComboBox { background: %1; color: %2; border: none;"
               " border-radius: 3px; padding: 2px 4px; }")
               .arg(v(&ThemeColours::control), v(&ThemeColours::controlText));
  // The open list of a drop-down is a window of its own: without a rule of its own it would
  // take the panel's text colour onto the platform's light list.
  sheet +=
      QString(
          "#panelContent QComboBox QAbstractItemView { background: %1; color: %2;"
          " selection-background-color: %3; selection-color: %4; border: 1px solid %5;"
          " outline: none; }")
          .arg(v(&ThemeColours::background), v(&ThemeColours::text), v(&ThemeColours::listSelected),
               v(&ThemeColours::listSelectedText), v(&ThemeColours::control));
  sheet += "#panelContent QComboBox QAbstractItemView::item { padding: 4px; }";
  // The object list's scroll bar, on the panel's background.
  sheet += scrollBarStyleSheet(scrollHandleColour(themeQColor(theme, &ThemeColours::text)),
                               Qt::transparent, "#panelContent");
  // Has no #panelContent in front: a tooltip is a window of its own, and a rule scoped to the
  // panel's content would miss it.
  sheet += QString("QToolTip { background: %1; color: %2; border: 1px solid %2; }")
               .arg(v(&ThemeColours::background), v(&ThemeColours::text));
  return sheet;
}

QString stageToolsStyleSheet(Theme theme) {
  auto v = [theme](Rgba ThemeColours::*colour) { return css(theme, colour); };
  QString sheet;
  sheet += QString(
               "#stageTools QToolButton { background: %1; color: %2; border: 1px solid %1;"
               " border-radius: 4px; padding: 3px 9px; min-height: 18px; }")
               .arg(v(&ThemeColours::control), v(&ThemeColours::controlText));
  sheet += QString(
               "#stageTools QToolButton[segment=\"first\"], #stageTools "
               "QToolButton[segment=\"middle\"], #stageTools QToolButton[segment=\"last\"]"
               " { background: %1; border-color: %1; }")
               .arg(v(&ThemeColours::radio));
  // Corners that touch a neighbour are squared: the first button stays round on the left, the last
  // on the right. A button without a segment keeps its four round corners.
  sheet +=
      "#stageTools QToolButton[segment=\"first\"] { border-top-right-radius: 0;"
      " border-bottom-right-radius: 0; }"
      "#stageTools QToolButton[segment=\"middle\"] { border-radius: 0; }"
      "#stageTools QToolButton[segment=\"last\"] { border-top-left-radius: 0;"
      " border-bottom-left-radius: 0; }";
  // Comes after the segment rules, which weigh the same, so that segments take the hover ground
  // too; the checked rule follows and wins over both.
  sheet += QString("#stageTools QToolButton:hover { background: %1; color: %2; }")
               .arg(v(&ThemeColours::hover), v(&ThemeColours::hoverText));
  sheet +=
      QString("#stageTools QToolButton:checked { background: %1; color: %2; border-color: %2; }")
          .arg(v(&ThemeColours::radioSelected), v(&ThemeColours::radioSelectedText));
  sheet += QString("#stageTools QToolButton:disabled { color: %1; }")
               .arg(v(&ThemeColours::controlDisabledText));
  sheet += QString("QToolTip { background: %1; color: %2; border: 1px solid %2; }")
               .arg(v(&ThemeColours::background), v(&ThemeColours::text));
  return sheet;
}

}  // namespace cw::desktop
