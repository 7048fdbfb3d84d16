// Path data of the core's scene and text images as Qt painter paths.
#pragma once

#include <QPainterPath>
#include <string>
#include <vector>

#include "core/views/path_data.h"

namespace cw::desktop {

QPainterPath toPainterPath(const std::vector<PathCommand>& commands);
inline QPainterPath toPainterPath(const std::string& d) { return toPainterPath(parsePathData(d)); }

}  // namespace cw::desktop
