// The side panel's look: the theme's colours as a Qt style sheet.
#pragma once

#include <QColor>
#include <QString>

#include "core/model/enums.h"

namespace cw::desktop {

// A theme variable ("--bg", "--fg", …) as a Qt colour; transparent black when undefined.
QColor themeQColor(Theme theme, const char* variable);

// The style sheet of the panel column: buttons, radio groups, inputs, the object list and
// the warning outline of a field with an error.
QString panelStyleSheet(Theme theme);

}  // namespace cw::desktop
