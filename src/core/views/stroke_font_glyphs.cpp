// The glyph table of the application's stroke font: our own single-stroke design.
// tools/font_specimen/encode_glyphs.py holds the design in readable form and writes
// these strings; scripts/font-specimen draws them.
#include "core/views/stroke_font.h"

namespace cw {

namespace {

constexpr const char* kCharacterSet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+-/=*;:,.<>";
constexpr const char* kPointPool =
    "00103040012141021222324203132343041424344405"
    "15253545061626364607172737470818283848205060";
constexpr const char* kGlyphWords =
    "4HQmUL/QU 4HknjeYV/YUPKH 4jnlfMIKP 4HknjPKH 4okHL/VY 4okH/VY 4jnlfMIKPZX 4kH/oL/VZ "
    "2km/lI/HJ 4oPKIM 4kH/oQ/WL 4kHL 4HkXoL 4HkLo 4IMflnjPKI 4HknjeYV 4IMflnjPKI/SL "
    "4HknjeYV/XL 4jnlfaWYUPKIM 4ko/mJ 4kMIKPo 4kJo 4kIcKo 4kL/Ho 4kXo/XJ 4koHL "
    "4bdZL/URMIL 4kHKPZda 4ebVMIL 4oLIMVbe 4QUZdbVMIL 3nmgI/ad 4LIMVbeGCA 4kH/adZL "
    "0aH/kf 2cFBA/mh 3kH/dM/RK 1kMI 4Ha/VbXJ/XdZL 4Ha/VbdZL 4IMVbdZPKI 4AadZPKH 4DebVMIL "
    "3Ha/Qcd 4ebVRTPKH 3lNJK/ad 4aMIKP/eL 4aJe 4aIXKe 4aL/He 4aJ/eBA 4aeHL 4IMflnjPKI/Ni "
    "4gmJ/IK 4flnjeHL 4flnjeYW/YUPKIM 4KnQU 4okVYUPKIM 4jnlfMIKPUYV 4koI "
    "4WaflnjeYWQMIKPUY 4MIKPjnlfaWZ 4VZ/hO 3VY 4Ho 4QU/ae 4hO/aU/Qe 1bW/NIE 0aV/MH 1NIE "
    "0MH 4jVP 4fZM";

}  // namespace

const StrokeFont& strokeFont() {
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
