/*
 * Turns the screen's colour numbers into RGB: the background and three palette entries are looked
 * up in one 16-colour table, then greyed together when the colour signal is off.
 */
#include "platform/graphics_colours.h"

#include <cmath>

namespace qk {

namespace {

constexpr std::array<RgbColour, 16> kPcColours{{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};

// Colours 1-3 of each palette as PC colour numbers.
constexpr std::array<std::array<int, 3>, 2> kPalettes{{{2, 4, 6}, {3, 5, 15}}};

// The grey of the same brightness (the luma weights of a television signal).
RgbColour greyOf(RgbColour colour) {
  // The weights add up to 1, so the level stays within 0-255; brown (170, 85, 0) gives 100.7,
  // rounded to 101.
  const double luma = 0.299 * colour.red + 0.587 * colour.green + 0.114 * colour.blue;
  const auto level = static_cast<std::uint8_t>(std::lround(luma));
  return {level, level, level};
}

}  // namespace

RgbColour pcColour(int colour) {
  // A C++ remainder keeps the sign of its left operand, so 16 is added before the second one: -1
  // becomes 15, white, instead of a negative index.
  return kPcColours[static_cast<std::size_t>(((colour % 16) + 16) % 16)];
}

std::array<RgbColour, 4> shownColours(const GraphicsScreen& screen) {
  std::array<RgbColour, 4> colours{pcColour(screen.background())};
  const std::array<int, 3>& palette = kPalettes[static_cast<std::size_t>(screen.palette())];
  for (std::size_t i = 0; i < palette.size(); ++i) colours[i + 1] = pcColour(palette[i]);
  if (!screen.colourSignal()) {
    for (RgbColour& colour : colours) colour = greyOf(colour);
  }
  return colours;
}

}  // namespace qk
