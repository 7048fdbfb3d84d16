// UTF-8 decoding and encoding for texts typed or pasted by the user.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cw {

// The replacement character stands in for every byte sequence that is not valid UTF-8.
inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Code points of `text`; malformed sequences, surrogates and overlong forms each become
// one U+FFFD so that any byte string can be read.
std::vector<char32_t> decodeUtf8(std::string_view text);

// Whether every byte of `text` belongs to a well-formed sequence (no surrogates, no overlong
// forms, nothing past U+10FFFF, no sequence cut off at the end).
bool isValidUtf8(std::string_view text);

std::string encodeUtf8(char32_t codePoint);

}  // namespace cw
