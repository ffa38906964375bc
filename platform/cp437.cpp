/*
 * Translates between PC codes and Unicode and writes and reads UTF-8. Output goes from a PC code
 * through toUnicode to appendUtf8, which toUtf8 does for a whole string; for input, decodeUtf8
 * gives a character that fromUnicode can turn back into a code. Both directions search or index
 * the same constant tables, so a changed glyph changes both. No state is kept between calls.
 */
#include "platform/cp437.h"

#include <array>

namespace qk::cp437 {
namespace {

// The glyphs of codes 0-31: what the PC's character generator draws for the control codes.
constexpr std::array<char32_t, 32> kLowGlyphs = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 0-7
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 8-15
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 16-23
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 24-31
};

constexpr char32_t kHouse = 0x2302;  // code 127

// Codes 128-255: accented letters, currency, box drawing, shades, Greek and mathematics.
constexpr std::array<char32_t, 128> kHighGlyphs = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 128
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 136
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 144
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 152
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // 160
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // 168
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // 176
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // 184
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // 192
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // 200
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // 208
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // 216
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // 224
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // 232
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // 240
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // 248
};

bool isContinuation(std::uint8_t byte) { return (byte & 0xC0) == 0x80; }

// The range the second byte of a multi-byte sequence must lie in, so that overlong forms,
// surrogates and values above U+10FFFF are refused.
struct SecondByteRange {
  // The defaults span all continuation bytes, so an empty initializer adds no limit of its own.
  std::uint8_t low = 0x80;
  std::uint8_t high = 0xBF;
};

SecondByteRange secondByteRange(std::uint8_t lead) {
  switch (lead) {
    // E0 9F BF would be U+07FF, which fits in two bytes.
    case 0xE0: return {0xA0, 0xBF};
    // ED A0 80 would be U+D800, the first surrogate.
    case 0xED: return {0x80, 0x9F};
    // A second byte below 0x90 would give a value under U+10000, which fits in three bytes.
    case 0xF0: return {0x90, 0xBF};
    // F4 90 80 80 would be U+110000, just past the last code point.
    case 0xF4: return {0x80, 0x8F};
    default: return {};
  }
}

// Number of bytes of the character a lead byte starts; 0 when it starts none.
std::size_t sequenceLength(std::uint8_t lead) {
  if (lead < 0x80) return 1;
  // C0 and C1 are left out because they could only start overlong forms of U+0000 to U+007F.
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

}  // namespace

char32_t toUnicode(std::uint8_t code) {
  if (code < kLowGlyphs.size()) return kLowGlyphs[code];
  if (code == 127) return kHouse;
  // Codes 32 to 126 arrive here, the range where PC codes and Unicode agree.
  if (code < 128) return code;
  return kHighGlyphs[code - 128];
}

std::optional<std::uint8_t> fromUnicode(char32_t character) {
  // Comes before the glyph search, so U+0007 gives 7, just as its glyph U+2022 does below.
  if (character < 128) return static_cast<std::uint8_t>(character);
  if (character == kHouse) return 127;
  // Starts at 1 because entry 0 is U+0000, already answered above.
  for (std::size_t i = 1; i < kLowGlyphs.size(); ++i)
    if (kLowGlyphs[i] == character) return static_cast<std::uint8_t>(i);
  // U+00E9 is found at index 2 and gives 130; the last index, 127, gives 255, so the sum fits a
  // byte.
  for (std::size_t i = 0; i < kHighGlyphs.size(); ++i)
    if (kHighGlyphs[i] == character) return static_cast<std::uint8_t>(128 + i);
  return std::nullopt;
}

void appendUtf8(std::string& out, char32_t character) {
  const auto put = [&out](unsigned value) { out.push_back(static_cast<char>(value)); };
  if (character < 0x80) {
    put(character);
  } else if (character < 0x800) {
    // U+00E9 becomes C3 A9: the upper bits give 3, the low six give 0x29.
    put(0xC0 | (character >> 6));
    put(0x80 | (character & 0x3F));
  } else if (character < 0x10000) {
    put(0xE0 | (character >> 12));
    put(0x80 | ((character >> 6) & 0x3F));
    put(0x80 | (character & 0x3F));
  } else {
    put(0xF0 | (character >> 18));
    put(0x80 | ((character >> 12) & 0x3F));
    put(0x80 | ((character >> 6) & 0x3F));
    put(0x80 | (character & 0x3F));
  }
}

// A code becomes one to three bytes, as no glyph in the tables reaches U+10000. Code 0 stays a
// zero byte inside the result.
std::string toUtf8(std::string_view pcCodes) {
  std::string out;
  for (const char code : pcCodes) appendUtf8(out, toUnicode(static_cast<std::uint8_t>(code)));
  return out;
}

Utf8Character decodeUtf8(std::string_view bytes) {
  using Status = Utf8Character::Status;
  const auto byteAt = [&bytes](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
  const std::uint8_t lead = byteAt(0);
  const std::size_t length = sequenceLength(lead);
  if (length == 0) return {Status::kInvalid, 1, 0};
  if (length == 1) return {Status::kComplete, 1, lead};

  // Keeps just the payload bits of the lead: the mask is 0x1F for length 2, 0x0F for 3 and 0x07
  // for 4.
  char32_t character = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    // Reached only when the bytes so far fit, so more input may still complete the character: E2
    // 82 gives kIncomplete with length 2.
    if (i >= bytes.size()) return {Status::kIncomplete, i, 0};
    const std::uint8_t byte = byteAt(i);
    const SecondByteRange range = i == 1 ? secondByteRange(lead) : SecondByteRange{};
    // The offending byte is not counted: E2 41 is invalid with length 1, and decoding can go on at
    // 41.
    if (!isContinuation(byte) || byte < range.low || byte > range.high)
      return {Status::kInvalid, i, 0};
    // Each continuation byte adds six low bits: for C3 A9, 3 shifted by six with 0x29 added is
    // U+00E9.
    character = (character << 6) | (byte & 0x3F);
  }
  return {Status::kComplete, length, character};
}

}  // namespace qk::cp437
