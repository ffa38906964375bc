// Code page 437, the PC's character set, and Unicode: what each of the 256 PC codes looks like
// on a Unicode terminal, which PC code a typed Unicode character is, and the decoding of one
// UTF-8 character from the bytes a terminal sends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qk::cp437 {

// The Unicode character the PC shows for `code`. Codes 1-31 and 127 are the PC's glyphs
// (smileys, card suits, the arrows of 24-27, the house of 127), not control characters. Code 0
// gives U+0000; a display shows it as a blank, as the PC did.
char32_t toUnicode(std::uint8_t code);

// The PC code of a Unicode character; nullopt when code page 437 has no such character.
// U+0000-U+007F map to themselves (control codes included), every glyph of `toUnicode` maps
// back to its code.
std::optional<std::uint8_t> fromUnicode(char32_t character);

// Appends the UTF-8 encoding of `character` (which must be a Unicode scalar value).
void appendUtf8(std::string& out, char32_t character);

// The UTF-8 text of PC codes, each code shown as `toUnicode` says.
std::string toUtf8(std::string_view pcCodes);

// One UTF-8 character at the start of some bytes.
struct Utf8Character {
  enum class Status {
    kComplete,    // `length` bytes hold `character`
    kIncomplete,  // the bytes are a valid start but end before the character does
    kInvalid,     // `length` bytes are no character (a stray byte, an overlong form, a surrogate)
  };
  Status status = Status::kInvalid;
  std::size_t length = 1;
  char32_t character = 0;
};

// Decodes the UTF-8 character at the start of `bytes` (which must not be empty). An invalid
// sequence takes the longest valid-looking prefix (at least one byte), so decoding goes on at
// the first byte that does not belong to it.
Utf8Character decodeUtf8(std::string_view bytes);

}  // namespace qk::cp437
