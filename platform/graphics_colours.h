// The one colour table of the graphics screen, used by every way of showing it: the terminal's
// pixels, its characters and the printed picture.
#pragma once

#include <array>
#include <cstdint>

#include "platform/graphics_screen.h"

namespace qk {

struct RgbColour {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  bool operator==(const RgbColour&) const = default;
};

// The 16 PC colours (0 black, 1 blue, ... 6 brown, 7 light grey, 8-15 their bright forms); the
// value is taken modulo 16.
RgbColour pcColour(int colour);

// What the colour numbers 0-3 of `screen` look like: 0 its background colour, 1-3 its palette
// (0: green, red, brown; 1: cyan, magenta, white). With the colour signal off each is the grey
// of its brightness, as a colour monitor shows a picture without the colour signal.
std::array<RgbColour, 4> shownColours(const GraphicsScreen& screen);

}  // namespace qk
