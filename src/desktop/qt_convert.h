// The core's typed paths and colours as Qt types.
#pragma once

#include <QColor>
#include <QPainterPath>
#include <QString>
#include <string>
#include <vector>

#include "core/views/scene_path.h"
#include "core/views/theme_colours.h"

namespace cw::desktop {

// A typed scene path into `out` (cleared first, its storage reused); its dots, which Qt's
// stroker would leave out, into `dots`.
void toPainterPath(const ScenePath& path, QPainterPath& out, std::vector<QPointF>& dots);
QPainterPath toPainterPath(const ScenePath& path);

// UTF-8 text as Qt's.
inline QString qs(const std::string& text) { return QString::fromStdString(text); }

// Components clamped into 0…1; `extraAlpha` multiplies the alpha (an element's opacity).
QColor toQColor(const Rgba& c, double extraAlpha = 1);

}  // namespace cw::desktop
