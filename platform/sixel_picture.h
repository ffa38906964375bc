// The picture of the graphics screen as a sixel stream, for terminals that show sixel graphics.
#pragma once

#include <string>

#include "platform/graphics_screen.h"
#include "platform/status.h"

namespace qk {

// The largest factor the pictures of the graphics screen are scaled by.
inline constexpr int kLargestGraphicsScale = 8;

// Encodes `screen` at 320 x `scale` by 200 x `scale` pixels, each screen pixel a scale x scale
// block, as one sixel stream (DCS ... ST) whose palette is exactly the screen's four shown
// colours (graphics_colours.h): the colour numbers go in as they are, with no dithering and no
// colour reduction. The stream draws every pixel, so it needs no cleared background. `scale` is
// 1 to kLargestGraphicsScale. Fails with a device fault (25) when the picture cannot be made;
// `bytes` is then empty.
Status encodeGraphicsSixel(const GraphicsScreen& screen, int scale, std::string& bytes);

}  // namespace qk
