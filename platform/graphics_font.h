// The 8x8 font of the graphics screen's text: one glyph for each PC character code.
#pragma once

#include <array>
#include <cstdint>

namespace qk {

// Eight rows of a glyph, top first; in each row bit 7 is the leftmost pixel.
using GlyphRows = std::array<std::uint8_t, 8>;

// The glyph of character `code`. Codes without a glyph of their own show as a blank.
const GlyphRows& fontGlyph(unsigned char code);

}  // namespace qk
