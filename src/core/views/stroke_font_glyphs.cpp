// The glyph table of the application's stroke font: our own single-stroke design.
// tools/font_specimen/encode_glyphs.py holds the design in readable form and writes
// these strings; scripts/font-specimen draws them.
#include "core/views/stroke_font.h"

namespace cw {

namespace {

// Position ties the three strings together: the n-th character here is drawn by the n-th
// space-separated word of kGlyphWords, so adding, dropping or moving a character means doing the
// same to its word.
constexpr const char* kCharacterSet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+-/=*;:,.<>";
// Words refer to points by index, so a new point belongs at the end; inserting one earlier would
// shift every letter after it.
constexpr const char* kPointPool =
    "00103040012141021222324203132343041424344405"
    "15253545061626364607172747081828384820506011";
// The first word, for "A", reads: width 4, then H Q l U L = (0,2) (0,4) (2,8) (4,4) (4,2), then
// after the slash the crossbar Q U = (0,4) (4,4).
constexpr const char* kGlyphWords =
    "4HQlUL/QU 4HjmieYV/YUPKH 4imkfMIKP 4HjmiPKH 4njHL/VY 4njH/VY 4imkfMIKPZX 4jH/nL/VZ "
    "2jl/kI/HJ 4nPKIM 4jH/nQ/WL 4jHL 4HjXnL 4HjLn 4IMfkmiPKI 4HjmieYV 4IMfkmiPKI/SL "
    "4HjmieYV/XL 4imkfaWYUPKIM 4jn/lJ 4jMIKPn 4jJn 4jIcKn 4jL/Hn 4jXn/XJ 4jnHL "
    "4bdZL/URMIL 4jHKPZda 4ebVMIL 4nLIMVbe 4QUZdbVMIL 3mlgI/ad 4LIMVbeGCA 4jH/adZL "
    "0aH/jf 2cFBA/lh 3jH/dM/RK 1jMI 4Ha/VbXJ/XdZL 4Ha/VbdZL 4IMVbdZPKI 4AadZPKH 4DebVMIL "
    "3Ha/Qcd 4ebVRTPKH 3kNJK/ad 4aMIKP/eL 4aJe 4aIXKe 4aL/He 4aJ/eBA 4aeHL 4IMfkmiPKI/Rd "
    "4glJ/IK 4fkmieHL 4jncUPKIM 4KmVQU 4njVYUPKIM 4mlaMIKPUYV 4jnWI 4WafkmieYWQMIKPUY "
    "4ZWafkmiUJI 4VZ/hO 3VY 4Hn 4QU/ae 4hO/aU/Qe 1bW/NIE 0aV/MH 1NIE 0MH 4iVP 4fZM";

}  // namespace

const StrokeFont& strokeFont() {
  // The views point at string literals, so the returned font stays valid for the whole run.
  static const StrokeFont font{kCharacterSet, kPointPool, kGlyphWords};
  return font;
}

const Glyph& percentGlyph() {
  static const Glyph percent{5,
                             {
                                 {{0, 7}, {1, 8}, {2, 7}, {1, 6}, {0, 7}},
                                 {{3, 3}, {4, 4}, {5, 3}, {4, 2}, {3, 3}},
                                 {{0, 2}, {5, 8}},
                             }};
  return percent;
}

}  // namespace cw
