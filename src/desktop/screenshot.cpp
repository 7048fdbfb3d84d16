// The "--screenshot FILE" diagnostic: a grab of the window a moment after it is revealed,
// so a few frames of the animation have been painted.
#include "desktop/screenshot.h"

#include <QApplication>
#include <QPixmap>
#include <QTimer>
#include <cstdio>

#include "desktop/desktop_app.h"

namespace cw::desktop {

void saveScreenshotWhenReady(DesktopApp& app, const QString& file) {
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, &app, file] {
    if (!app.app().revealed()) return;
    poll->stop();
    poll->deleteLater();
    QTimer::singleShot(500, [&app, file] {
      const bool saved = app.window().grab().save(file);
      if (!saved) std::fprintf(stderr, "Cogwright Pro: could not save %s\n", qPrintable(file));
      QApplication::exit(saved ? 0 : 1);
    });
  });
  poll->start(50);
}

}  // namespace cw::desktop
