// Reading sixel streams back with libsixel's decoder, and comparing the picture with the
// graphics screen it was made from.
#pragma once

#include <string>
#include <vector>

#include "platform/graphics_colours.h"
#include "platform/graphics_screen.h"

namespace qk {

// A picture decoded by libsixel: the colour register of each pixel and the registers' colours.
struct DecodedSixel {
  bool ok = false;
  int width = 0;
  int height = 0;
  std::vector<int> registers;
  std::vector<RgbColour> palette;
};

// A picture with every colour number in it, lines crossing the sixel bands at odd rows, and
// pixels in the corners and on the last rows (200 and 400 rows are no multiple of six).
GraphicsScreen everyColourScreen();

// Decodes the first sixel stream (ESC P ... ESC \) in `bytes`.
DecodedSixel decodeSixel(const std::string& bytes);

// Where the decoded picture differs from `screen` scaled by `scale`: a pixel must be drawn with
// the register of its colour number, and that register must hold the number's shown colour (to
// the precision of sixel colours, whole percentages). Empty when they agree.
std::string sixelDifferences(const DecodedSixel& picture, const GraphicsScreen& screen,
                             int scale);

}  // namespace qk
