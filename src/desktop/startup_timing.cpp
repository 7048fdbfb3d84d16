// The start-up timing: the process age from the OS, and a watch on the stage's paint events
// that stops the program once the first frame of content is on screen.
#include "desktop/startup_timing.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

#include "desktop/desktop_app.h"
#include "desktop/stage_widget.h"

#ifdef __linux__
#include <unistd.h>
#include <ctime>
#endif

namespace cw::desktop {

namespace {

// How long the process has been running, from its start time in /proc/self/stat (clock ticks
// since boot, field 22) and the boot-time clock the kernel counts it on; none off Linux or
// when the file cannot be read.
std::optional<double> processAgeMs() {
#ifdef __linux__
  std::ifstream in("/proc/self/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The command name in field 2 may hold spaces and brackets; the fields after it do not.
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::istringstream fields(stat.substr(close + 1));
  std::string field;
  for (int i = 3; i <= 22 && fields >> field; ++i)
    if (i == 22) {
      const long ticksPerSecond = sysconf(_SC_CLK_TCK);
      timespec now{};
      if (ticksPerSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return std::nullopt;
      char* end = nullptr;
      const double ticks = std::strtod(field.c_str(), &end);
      if (end == field.c_str()) return std::nullopt;
      const double startMs = ticks * 1000.0 / static_cast<double>(ticksPerSecond);
      const double nowMs = static_cast<double>(now.tv_sec) * 1000.0 + now.tv_nsec / 1e6;
      if (nowMs < startMs) return std::nullopt;
      return nowMs - startMs;
    }
#endif
  return std::nullopt;
}

// Lets the stage's first paint after the reveal run to its end, then reports and quits.
class FirstPaintWatch : public QObject {
 public:
  FirstPaintWatch(DesktopApp& app, const StartupClock& clock, QObject* parent)
      : QObject(parent), app_(app), clock_(clock) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint || !app_.window().revealed()) return false;
    // The paint is sent again without this filter, so the time is taken after it ends.
    watched->removeEventFilter(this);
    QCoreApplication::sendEvent(watched, event);
    // A frame that takes long is shown by a later paint, once drawn.
    if (!app_.stage().showsScene()) {
      watched->installEventFilter(this);
      return true;
    }
    const double total = clock_.sinceProcessStartMs();
    const double fromMain = clock_.sinceMainMs();
    std::printf("%.1f ms to the first painted frame (%s; %.1f ms from main)\n", total,
                clock_.fromOs() ? "from process start" : "from main", fromMain);
    std::fflush(stdout);
    QCoreApplication::exit(0);
    return true;
  }

 private:
  DesktopApp& app_;
  const StartupClock& clock_;
};

}  // namespace

StartupClock::StartupClock() : made_(std::chrono::steady_clock::now()) {
  if (const std::optional<double> age = processAgeMs()) {
    ageAtMainMs_ = *age;
    fromOs_ = true;
  }
}

double StartupClock::sinceMainMs() const {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - made_)
      .count();
}

double StartupClock::sinceProcessStartMs() const { return ageAtMainMs_ + sinceMainMs(); }

void reportStartupTimeWhenPainted(DesktopApp& app, const StartupClock& clock) {
  StageWidget& stage = app.stage();
  stage.installEventFilter(new FirstPaintWatch(app, clock, &stage));
}

}  // namespace cw::desktop
