// Saves a picture of the main window once it shows the document, then quits.
#pragma once

#include <QString>

namespace cw::desktop {

class DesktopApp;

void saveScreenshotWhenReady(DesktopApp& app, const QString& file);

}  // namespace cw::desktop
