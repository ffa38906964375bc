// The picture of the graphics screen as a PNG file's bytes: what the chart print writes and what
// the kitty graphics protocol carries.
#pragma once

#include <string>

#include "platform/graphics_screen.h"
#include "platform/status.h"

namespace qk {

// Encodes `screen` at 320 x `scale` by 200 x `scale` pixels, each screen pixel a scale x scale
// block, in its four shown colours (graphics_colours.h) as an indexed-colour image. `scale` is
// 1 to 8. Fails with a device fault (25) when the picture cannot be made; `bytes` is then
// empty.
Status encodeGraphicsPng(const GraphicsScreen& screen, int scale, std::string& bytes);

}  // namespace qk
