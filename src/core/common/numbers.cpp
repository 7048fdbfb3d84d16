// Rounding and number-to-text rules shared by every writer.
#include "core/common/numbers.h"

#include <cmath>
#include <cstdio>

namespace cw {

double roundHalfUp(double x) { return std::floor(x + 0.5); }

std::string formatFixed(double x, int decimals) {
  if (!std::isfinite(x)) return "0";
  const double scale = std::pow(10.0, decimals);
  double scaled = x * scale;
  // Beyond 2^53 every double is an integer already; scaling would only lose digits.
  double rounded = std::fabs(scaled) < 9007199254740992.0 ? roundHalfUp(scaled) / scale : x;
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, rounded);
  std::string text(buffer);
  if (text.find('.') != std::string::npos) {
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
  }
  if (text == "-0") text = "0";
  return text;
}

}  // namespace cw
