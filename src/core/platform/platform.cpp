// The diagnostic log line.
#include "core/platform/platform.h"

namespace cw {

void logDiagnostic(LogSink& log, std::string_view message) {
  std::string line(kLogPrefix);
  line += ' ';
  line += message;
  log.write(line);
}

}  // namespace cw
