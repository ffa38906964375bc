#include "entry/chart_draw.h"

#include <array>

namespace qk::entry {

namespace {

// Digits 0-4: background, palette, first- and last-average colours, colour signal. Scheme 0 is
// the one for a monochrome monitor: everything in colour 3, shades of grey.
constexpr std::array<ChartColours, 5> kSchemes = {{
    {0, 1, 3, 3, false},
    {0, 1, 1, 2, true},
    {0, 0, 1, 2, true},
    {1, 1, 1, 2, true},
    {1, 0, 1, 2, true},
}};

}  // namespace

ChartColours chartColours(char graphicsScheme) {
  if (graphicsScheme < '0' || graphicsScheme > '4') graphicsScheme = '0';
  return kSchemes[static_cast<std::size_t>(graphicsScheme - '0')];
}

void applyChartColours(GraphicsScreen& screen, const ChartColours& colours) {
  screen.setBackground(colours.background);
  screen.setPalette(colours.palette);
  screen.setColourSignal(colours.colourSignal);
}

}  // namespace qk::entry
