// The document file's number text: shortest round-trip digits in the JSON file's form.
#pragma once

#include <string>

namespace cw {

// The fewest significant digits that read back as the same double (the nearest such
// decimal when several have that length), written without an exponent from 1e-6 up to
// below 1e21 and as "1e-7" or "1.5e+21" outside; −0 is "0". Not finite: "null".
std::string jsonNumberText(double x);

}  // namespace cw
