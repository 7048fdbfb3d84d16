// UTF-8 decoding and encoding for texts typed or pasted by the user.
#include "core/editor/utf8.h"

#include <optional>

namespace cw {

namespace {

// Reads byte strings as code points, checks them, and encodes single code points. Both readers
// walk the text with decodeAt(), which gives a code point and its length, or no code point and a
// length of one. At a malformed place decodeUtf8() writes the replacement character and resumes at
// the next byte, while isValidUtf8() gives up. The length is never zero, so both loops end.
int sequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// The code point that starts at `i` and the bytes it takes; none for a malformed sequence,
// a surrogate or an overlong form (which then counts as one byte).
struct Decoded {
  std::optional<char32_t> cp;
  size_t length = 1;
};

Decoded decodeAt(std::string_view text, size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  const int length = sequenceLength(lead);
  if (length == 1) return {lead, 1};
  // The length is checked against the end of the text before any following byte is read.
  if (length == 0 || i + static_cast<size_t>(length) > text.size()) return {};
  // The mask keeps the payload bits of the lead byte, 0x0F for three bytes. E2 82 AC then builds
  // up as 0x2, 0x82, 0x20AC.
  char32_t cp = lead & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    const auto byte = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
    if ((byte & 0xC0) != 0x80) return {};
    cp = (cp << 6) | (byte & 0x3F);
  }
  // Two-byte forms need no test here, because the lead bytes C0 and C1 are already refused.
  const bool overlong = (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
  if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {};
  return {cp, static_cast<size_t>(length)};
}

}  // namespace

std::vector<char32_t> decodeUtf8(std::string_view text) {
  std::vector<char32_t> out;
  // Each code point takes at least one byte, so this is enough room.
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const Decoded d = decodeAt(text, i);
    out.push_back(d.cp.value_or(kReplacementCharacter));
    i += d.length;
  }
  return out;
}

bool isValidUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const Decoded d = decodeAt(text, i);
    if (!d.cp) return false;
    i += d.length;
  }
  return true;
}

std::string encodeUtf8(char32_t cp) {
  std::string out;
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacementCharacter;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

}  // namespace cw
