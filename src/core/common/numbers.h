// Rounding and number-to-text rules shared by every writer (scene paths, files, cache keys).
#pragma once

#include <string>

namespace cw {

// Halves go towards +infinity (10.5 -> 11, -2.5 -> -2), unlike std::round.
double roundHalfUp(double x);

// Rounds to `decimals` places (halves up) and writes the shortest form: no trailing
// zeros, no exponent, no "-0". Non-finite values are written as "0" so that a file
// never carries "nan" or "inf".
std::string formatFixed(double x, int decimals);

}  // namespace cw
