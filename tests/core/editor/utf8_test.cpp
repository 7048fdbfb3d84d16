// UTF-8 checks: the byte sequences a binary or mis-encoded file holds are refused, and the
// decoder stands one replacement character in for each byte it cannot read.
#include <gtest/gtest.h>

#include <string>

#include "core/editor/utf8.h"

namespace cw {
namespace {

// Feeds raw byte strings to the validator and the decoder. The validator must accept well-formed
// text up to U+10FFFF (F4 8F BF BF), the empty string and a byte order mark, and refuse each
// malformed form. The decoder is lenient instead and keeps going past bad bytes.
TEST(Utf8, WellFormedTextIsValid) {
  for (const std::string& text :
       {std::string(), std::string("gearset"), std::string("\xC3\x98 5 mm"),
        std::string("\xE2\x82\xAC"), std::string("\xF0\x9D\x84\x9E"), std::string("\xEF\xBB\xBF{}"),
        std::string("\xF4\x8F\xBF\xBF")})
    EXPECT_TRUE(isValidUtf8(text)) << text;
}

TEST(Utf8, MalformedSequencesAreRefused) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  // The last entry states its length because it contains a zero byte, where a plain literal would
  // end.
  const Case cases[] = {
      {"lone continuation byte", "a\x80z"},
      {"overlong two-byte form", "\xC0\x80"},
      {"overlong three-byte form", "\xE0\x80\xAF"},
      {"overlong four-byte form", "\xF0\x80\x80\xAF"},
      {"UTF-16 surrogate", "\xED\xA0\x80"},
      {"past U+10FFFF", "\xF4\x90\x80\x80"},
      {"lead byte that never starts a sequence", "\xF5\x80\x80\x80"},
      {"sequence cut off at the end", "ok\xE2\x82"},
      {"lead byte followed by ASCII", "\xC3("},
      {"binary bytes (the start of a zlib stream)", std::string("\x78\x9C\x00\xFF", 4)},
  };
  for (const Case& c : cases) EXPECT_FALSE(isValidUtf8(c.bytes)) << c.what;
}

TEST(Utf8, DecoderReplacesEachUnreadableByte) {
  // E2 82 lacks its third byte, so both bytes are replaced one by one; z survives and C3 98 still
  // decodes.
  const std::vector<char32_t> got = decodeUtf8("a\xE2\x82z\xC3\x98");
  EXPECT_EQ(got, (std::vector<char32_t>{U'a', kReplacementCharacter, kReplacementCharacter, U'z',
                                        U'\u00D8'}));
  EXPECT_EQ(encodeUtf8(U'\u20AC'), "\xE2\x82\xAC");
}

}  // namespace
}  // namespace cw
