/*
 * Checks the conversions between code page 437 bytes, Unicode characters and UTF-8 text. The
 * decoder reports a status, a length and a character, and is tested on explicit byte strings; the
 * encoder is then tested by decoding what it wrote, so that round trip relies on the decoder table
 * before it.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace qk::cp437 {
namespace {

TEST(Cp437, EveryCodeHasItsOwnGlyphAndMapsBack) {
  std::set<char32_t> glyphs;
  // The counter is an int because an 8-bit one would wrap from 255 to 0 and the loop would not
  // end.
  for (int code = 0; code < 256; ++code) {
    const char32_t glyph = toUnicode(static_cast<std::uint8_t>(code));
    glyphs.insert(glyph);
    EXPECT_EQ(fromUnicode(glyph), std::optional<std::uint8_t>(code)) << "code " << code;
  }
  // A set drops duplicates, so 256 entries prove that no two codes share a glyph.
  EXPECT_EQ(glyphs.size(), 256u);
}

TEST(Cp437, KnownGlyphs) {
  const struct {
    std::uint8_t code;
    char32_t glyph;
  } cases[] = {
      {1, 0x263A},    {3, 0x2665},    {13, 0x266A},   {24, 0x2191},   {25, 0x2193},
      {26, 0x2192},   {27, 0x2190},   {31, 0x25BC},   {' ', ' '},     {'A', 'A'},
      {'~', '~'},     {127, 0x2302},  {0x80, 0x00C7}, {0x82, 0x00E9}, {0x9E, 0x20A7},
      {0xB0, 0x2591}, {0xB3, 0x2502}, {0xC4, 0x2500}, {0xC9, 0x2554}, {0xCD, 0x2550},
      {0xDB, 0x2588}, {0xE0, 0x03B1}, {0xE1, 0x00DF}, {0xE6, 0x00B5}, {0xF8, 0x00B0},
      {0xFB, 0x221A}, {0xFE, 0x25A0}, {0xFF, 0x00A0},
  };
  // The code is widened to int so that a failure prints a number and not a raw character.
  for (const auto& c : cases) EXPECT_EQ(toUnicode(c.code), c.glyph) << "code " << int{c.code};
}

TEST(Cp437, CharactersTheCodePageLacks) {
  // U+0080 belongs here although the page has a byte 0x80: that byte stands for U+00C7, and the
  // character U+0080 has no place.
  for (const char32_t character : {U'\u20AC', U'\u00E3', U'\u4E2D', U'\U0001F600', U'\u0080'})
    EXPECT_EQ(fromUnicode(character), std::nullopt) << std::hex << int(character);
}

// Going back is many-to-one for these codes: both U+2665 and the control character 3 give code 3,
// while toUnicode(3) gives only the heart.
TEST(Cp437, ControlCodesMapToThemselves) {
  EXPECT_EQ(fromUnicode(U'\x03'), 3);
  EXPECT_EQ(fromUnicode(U'\x1B'), 27);
  EXPECT_EQ(fromUnicode(U'\x7F'), 127);
}

TEST(Cp437, PcTextAsUtf8) {
  EXPECT_EQ(toUtf8("\xC9\xCD\xBB"), "\u2554\u2550\u2557");
  EXPECT_EQ(toUtf8("Caf\x82 \x18\x19"), "Caf\u00E9 \u2191\u2193");
}

TEST(Utf8, DecodesOneCharacter) {
  using Status = Utf8Character::Status;
  // For a complete character the length is the bytes it uses, whatever follows. For an invalid one
  // it is the bytes to skip: E2 82 is a good start, so A after it gives 2, but 80 cannot follow
  // E0, which gives 1. The literals are split before A because A is a hex digit and would join the
  // escape.
  const struct {
    std::string bytes;
    Status status;
    std::size_t length;
    char32_t character;
  } cases[] = {
      {"A", Status::kComplete, 1, U'A'},
      {"Ab", Status::kComplete, 1, U'A'},
      {"\xC3\xA9", Status::kComplete, 2, U'\u00E9'},
      {"\xE2\x82\xAC!", Status::kComplete, 3, U'\u20AC'},
      {"\xF0\x9F\x98\x80", Status::kComplete, 4, U'\U0001F600'},
      {"\xF4\x8F\xBF\xBF", Status::kComplete, 4, U'\U0010FFFF'},
      {"\xC3", Status::kIncomplete, 1, 0},
      {"\xE2\x82", Status::kIncomplete, 2, 0},
      {"\xF0\x9F\x98", Status::kIncomplete, 3, 0},
      {"\x80", Status::kInvalid, 1, 0},              // a continuation byte alone
      {"\xFF", Status::kInvalid, 1, 0},              // never in UTF-8
      {"\xC0\x80", Status::kInvalid, 1, 0},          // overlong NUL
      {"\xE0\x80\x80", Status::kInvalid, 1, 0},      // overlong
      {"\xED\xA0\x80", Status::kInvalid, 1, 0},      // a surrogate
      {"\xF4\x90\x80\x80", Status::kInvalid, 1, 0},  // above U+10FFFF
      {"\xC3" "A", Status::kInvalid, 1, 0},          // the A starts the next character
      {"\xE2\x82" "A", Status::kInvalid, 2, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    const Utf8Character decoded = decodeUtf8(c.bytes);
    EXPECT_EQ(decoded.status, c.status);
    EXPECT_EQ(decoded.length, c.length);
    // The 0 in the other rows only fills the column; the character is not checked there.
    if (c.status == Status::kComplete) {
      EXPECT_EQ(decoded.character, c.character);
    }
  }
}

TEST(Utf8, EncodingDecodesBack) {
  // These are mostly the edges of the encoded lengths: 7F is the last one-byte character, 80 to
  // 7FF take two bytes, 800 starts three and 10000 starts four.
  for (const char32_t character :
       {U'\x01', U'\x7F', U'\u0080', U'\u07FF', U'\u0800', U'\uFFFD', U'\U00010000', U'\U0010FFFF'}) {
    std::string bytes;
    appendUtf8(bytes, character);
    const Utf8Character decoded = decodeUtf8(bytes);
    EXPECT_EQ(decoded.status, Utf8Character::Status::kComplete) << std::hex << int(character);
    EXPECT_EQ(decoded.length, bytes.size());
    EXPECT_EQ(decoded.character, character);
  }
}

}  // namespace
}  // namespace qk::cp437
