// The application's icon, drawn here: a white gear on the blueprint blue.
#pragma once

#include <QIcon>

namespace cw::shell {

QIcon appIcon();

}  // namespace cw::shell
