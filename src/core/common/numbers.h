// Rounding and number <-> text rules shared by every reader and writer (files, keys,
// path data, typed values). None of them depends on the process locale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cw {

// Halves go towards +infinity (10.5 -> 11, -2.5 -> -2), unlike std::round.
double roundHalfUp(double x);

// Rounds to `decimals` places (halves up) and writes the shortest form: no trailing
// zeros, no exponent, no "-0". Non-finite values are written as "0" so that a file
// never carries "nan" or "inf".
// The decimal digits of an unsigned integer, written by hand so that no locale can put a
// grouping mark into a file.
std::string integerText(std::uint64_t v);

std::string formatFixed(double x, int decimals);

// Rounds to `decimals` places (halves up) and writes exactly that many ("1.50"), as a
// message shows a measured value. No "-0"; non-finite values are written as "0".
std::string formatDecimals(double x, int decimals);

// The shortest text that reads back as `value` ("0.1", "2.5e-07", "1e+21"); "NaN",
// "Infinity" and "-Infinity" for the non-finite values.
std::string shortestNumberText(double value);

// Reads the longest leading number of `text`: an optional sign, digits with at most one
// "." (".5" and "5." both read), then an optional exponent ("e-3", only when digits
// follow). Returns how many characters were read, 0 when none read as a number ("", "-",
// ".", "e5"); `value` is set only when something was read. Correctly rounded; values
// beyond the double range read as +-infinity, tiny ones as +-0.
std::size_t readNumberPrefix(std::string_view text, double& value);

// `text` as one number with nothing before or after it, else nothing.
std::optional<double> parseNumber(std::string_view text);

// `x` rounded to `digits` significant decimal digits (0 for non-finite values).
double roundSignificant(double x, int digits);

}  // namespace cw
