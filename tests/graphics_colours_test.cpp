/*
 * Checks how colour numbers become RGB values, first for the 16 PC colours and then for the four
 * colours a graphics screen shows. Colour 0 of the screen is its background, colours 1 to 3 come
 * from the palette, and without the colour signal all four turn into greys of the same brightness.
 */
#include "platform/graphics_colours.h"

#include <gtest/gtest.h>

#include <array>

namespace qk {
namespace {

constexpr RgbColour kBlack{0x00, 0x00, 0x00};
constexpr RgbColour kBlue{0x00, 0x00, 0xAA};
constexpr RgbColour kGreen{0x00, 0xAA, 0x00};
constexpr RgbColour kCyan{0x00, 0xAA, 0xAA};
constexpr RgbColour kRed{0xAA, 0x00, 0x00};
constexpr RgbColour kMagenta{0xAA, 0x00, 0xAA};
constexpr RgbColour kBrown{0xAA, 0x55, 0x00};
constexpr RgbColour kLightGrey{0xAA, 0xAA, 0xAA};
constexpr RgbColour kDarkGrey{0x55, 0x55, 0x55};
constexpr RgbColour kYellow{0xFF, 0xFF, 0x55};
constexpr RgbColour kWhite{0xFF, 0xFF, 0xFF};

constexpr RgbColour grey(std::uint8_t level) { return {level, level, level}; }

// Negative numbers wrap upwards: -10 gives 6, brown. The plain % of C++ would give -10, which is
// no index into a table of 16.
TEST(GraphicsColours, PcColoursAreTakenModulo16) {
  struct Case {
    int colour;
    RgbColour rgb;
  };
  const Case cases[] = {
      {0, kBlack},      {1, kBlue},   {6, kBrown},  {7, kLightGrey}, {8, kDarkGrey},
      {14, kYellow},    {15, kWhite}, {16, kBlack}, {22, kBrown},    {-1, kWhite},
      {-10, kBrown},
  };
  for (const Case& c : cases) EXPECT_EQ(pcColour(c.colour), c.rgb) << c.colour;
}

// Brown without the colour signal: 0.299 * 170 + 0.587 * 85 = 50.83 + 49.90 = 100.73, so grey 101.
// Red is 50.83, so 51. Background 17 counts as 1, blue, as in pcColour.
TEST(GraphicsColours, ShownColoursFollowBackgroundPaletteAndColourSignal) {
  struct Case {
    int background;
    int palette;
    bool colourSignal;
    std::array<RgbColour, 4> shown;
  };
  // Greys by brightness: 0.299 red + 0.587 green + 0.114 blue, rounded.
  const Case cases[] = {
      {0, 0, true, {kBlack, kGreen, kRed, kBrown}},
      {0, 1, true, {kBlack, kCyan, kMagenta, kWhite}},
      {1, 1, true, {kBlue, kCyan, kMagenta, kWhite}},
      {17, 0, true, {kBlue, kGreen, kRed, kBrown}},
      {14, 1, true, {kYellow, kCyan, kMagenta, kWhite}},
      {0, 0, false, {grey(0), grey(100), grey(51), grey(101)}},
      {0, 1, false, {grey(0), grey(119), grey(70), grey(255)}},
      {1, 0, false, {grey(19), grey(100), grey(51), grey(101)}},
      {7, 1, false, {grey(170), grey(119), grey(70), grey(255)}},
  };
  for (const Case& c : cases) {
    GraphicsScreen screen;
    screen.setBackground(c.background);
    screen.setPalette(c.palette);
    screen.setColourSignal(c.colourSignal);
    EXPECT_EQ(shownColours(screen), c.shown)
        << c.background << " " << c.palette << " " << c.colourSignal;
  }
}

}  // namespace
}  // namespace qk
