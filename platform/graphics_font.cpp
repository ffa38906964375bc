#include "platform/graphics_font.h"

namespace qk {

// Placeholder until the font's glyphs are drawn: every character a hollow box, a blank empty.
const GlyphRows& fontGlyph(unsigned char code) {
  static constexpr GlyphRows kBlank{};
  static constexpr GlyphRows kBox{0x00, 0x7E, 0x42, 0x42, 0x42, 0x42, 0x7E, 0x00};
  return code == ' ' || code == 0 ? kBlank : kBox;
}

}  // namespace qk
