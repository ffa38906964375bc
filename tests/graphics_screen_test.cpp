#include "platform/graphics_screen.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <set>
#include <utility>

namespace qk {
namespace {

using Points = std::set<std::pair<int, int>>;

// Every lit pixel of the screen.
Points litPixels(const GraphicsScreen& screen) {
  Points lit;
  for (int y = 0; y < kGraphicsHeight; ++y)
    for (int x = 0; x < kGraphicsWidth; ++x)
      if (screen.pixel(x, y) != 0) lit.insert({x, y});
  return lit;
}

// The line as defined geometrically: for each coordinate along the longer axis, the pixel on
// the shorter axis nearest the ideal line through both ends; at an exact tie the one towards the
// end point. Only the points on the screen.
Points idealLine(long long x1, long long y1, long long x2, long long y2) {
  const bool alongX = std::llabs(x2 - x1) >= std::llabs(y2 - y1);
  const long long a1 = alongX ? x1 : y1, a2 = alongX ? x2 : y2;
  const long long b1 = alongX ? y1 : x1, b2 = alongX ? y2 : x2;
  Points points;
  const long long step = a2 >= a1 ? 1 : -1;
  for (long long a = a1;; a += step) {
    long long b = b1;
    if (a2 != a1) {
      // b = b1 + (a - a1) * (b2 - b1) / (a2 - a1), as a nearest integer.
      const long double ideal =
          b1 + static_cast<long double>(a - a1) * (b2 - b1) / static_cast<long double>(a2 - a1);
      const long long below = static_cast<long long>(std::floor(ideal));
      const long double fromBelow = ideal - below;
      if (fromBelow < 0.5L) b = below;
      else if (fromBelow > 0.5L) b = below + 1;
      else b = b2 > b1 ? below + 1 : below;
    }
    const long long x = alongX ? a : b, y = alongX ? b : a;
    if (x >= 0 && x < kGraphicsWidth && y >= 0 && y < kGraphicsHeight)
      points.insert({static_cast<int>(x), static_cast<int>(y)});
    if (a == a2) break;
  }
  return points;
}

TEST(GraphicsScreen, StartsBlankOnBlackWithPaletteOneAndTheColourSignalOn) {
  const GraphicsScreen screen;
  EXPECT_TRUE(litPixels(screen).empty());
  EXPECT_EQ(screen.background(), 0);
  EXPECT_EQ(screen.palette(), 1);
  EXPECT_TRUE(screen.colourSignal());
}

TEST(GraphicsScreen, BackgroundTakesTheColourModulo16AndPaletteItsParity) {
  struct Case {
    int given;
    int background;
    int palette;
  };
  const Case cases[] = {{0, 0, 0}, {1, 1, 1}, {15, 15, 1}, {16, 0, 0}, {17, 1, 1}, {-1, 15, 1}, {-2, 14, 0}};
  for (const Case& c : cases) {
    GraphicsScreen screen;
    screen.setBackground(c.given);
    screen.setPalette(c.given);
    EXPECT_EQ(screen.background(), c.background) << c.given;
    EXPECT_EQ(screen.palette(), c.palette) << c.given;
  }
}

TEST(GraphicsScreen, PointsSetTwoBitColoursAndPointsOffTheScreenAreLeftOut) {
  GraphicsScreen screen;
  screen.point(0, 0, 1);
  screen.point(319, 199, 2);
  screen.point(100, 50, 7);  // only the two low bits
  const std::pair<int, int> offScreen[] = {{-1, 0}, {320, 0}, {0, -1}, {0, 200}, {INT_MIN, INT_MAX}};
  for (const auto& [x, y] : offScreen) {
    screen.point(x, y, 3);
    EXPECT_EQ(screen.pixel(x, y), GraphicsScreen::kOffScreen) << x << "," << y;
  }
  EXPECT_EQ(screen.pixel(0, 0), 1);
  EXPECT_EQ(screen.pixel(319, 199), 2);
  EXPECT_EQ(screen.pixel(100, 50), 3);
  EXPECT_EQ(litPixels(screen), (Points{{0, 0}, {319, 199}, {100, 50}}));
}

TEST(GraphicsScreen, ClearBlanksThePixelsAndKeepsTheColourState) {
  GraphicsScreen screen;
  screen.setBackground(1);
  screen.setPalette(0);
  screen.setColourSignal(false);
  screen.line(0, 0, 319, 199, 3);
  screen.clear();
  EXPECT_TRUE(litPixels(screen).empty());
  EXPECT_EQ(screen.background(), 1);
  EXPECT_EQ(screen.palette(), 0);
  EXPECT_FALSE(screen.colourSignal());
}

TEST(GraphicsScreenLine, ShortLinesLightTheExpectedPixels) {
  struct Case {
    int x1, y1, x2, y2;
    Points pixels;
  };
  const Case cases[] = {
      {5, 5, 5, 5, {{5, 5}}},
      {2, 7, 6, 7, {{2, 7}, {3, 7}, {4, 7}, {5, 7}, {6, 7}}},
      {3, 4, 3, 1, {{3, 4}, {3, 3}, {3, 2}, {3, 1}}},
      {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      // Ties go towards the end point, so the two directions differ.
      {0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
      {4, 2, 0, 0, {{4, 2}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}},
      {0, 0, 1, 5, {{0, 0}, {0, 1}, {0, 2}, {1, 3}, {1, 4}, {1, 5}}},
  };
  for (const Case& c : cases) {
    GraphicsScreen screen;
    screen.line(c.x1, c.y1, c.x2, c.y2, 2);
    EXPECT_EQ(litPixels(screen), c.pixels) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
  }
}

TEST(GraphicsScreenLine, EveryLineInASmallSquareIsTheIdealLine) {
  constexpr int kLeft = 150, kTop = 100, kSide = 7;
  for (int x1 = kLeft; x1 < kLeft + kSide; ++x1)
    for (int y1 = kTop; y1 < kTop + kSide; ++y1)
      for (int x2 = kLeft; x2 < kLeft + kSide; ++x2)
        for (int y2 = kTop; y2 < kTop + kSide; ++y2) {
          GraphicsScreen screen;
          screen.line(x1, y1, x2, y2, 1);
          ASSERT_EQ(litPixels(screen), idealLine(x1, y1, x2, y2))
              << x1 << "," << y1 << " to " << x2 << "," << y2;
        }
}

TEST(GraphicsScreenLine, LinesLeavingTheScreenAreClippedPointByPoint) {
  struct Case {
    int x1, y1, x2, y2;
  };
  const Case cases[] = {
      {-50, 10, 400, 10},      // across, both ends off
      {10, -1000, 20, 1000},   // steep, both ends far off
      {-30, -20, 100, 90},     // enters at the top left corner
      {300, 150, 500, 260},    // leaves at the bottom right
      {-10, 250, 330, -60},    // through the whole screen, upwards
      {400, 400, 500, 300},    // never on the screen
  };
  for (const Case& c : cases) {
    GraphicsScreen screen;
    screen.line(c.x1, c.y1, c.x2, c.y2, 3);
    EXPECT_EQ(litPixels(screen), idealLine(c.x1, c.y1, c.x2, c.y2))
        << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
  }
}

TEST(GraphicsScreenLine, EndsAtTheLimitsOfIntDrawOnlyTheVisibleDiagonal) {
  GraphicsScreen screen;
  screen.line(INT_MIN, INT_MIN, INT_MAX, INT_MAX, 1);
  Points diagonal;
  for (int k = 0; k < kGraphicsHeight; ++k) diagonal.insert({k, k});
  EXPECT_EQ(litPixels(screen), diagonal);
}

TEST(GraphicsScreenLine, ColourZeroErasesWhatALineDrew) {
  GraphicsScreen screen;
  screen.line(0, 199, 319, 0, 2);
  screen.point(5, 5, 1);
  screen.line(0, 199, 319, 0, 0);
  EXPECT_EQ(litPixels(screen), (Points{{5, 5}}));
}

TEST(GraphicsScreen, TextPositionsAreCellsOfEightByEightPixels) {
  struct Case {
    int row, column;
    PixelPosition origin;
  };
  const Case cases[] = {
      {1, 1, {0, 0}}, {1, 40, {312, 0}}, {25, 1, {0, 192}}, {23, 35, {272, 176}}, {25, 40, {312, 192}},
  };
  for (const Case& c : cases) {
    const PixelPosition origin = textPositionOrigin(c.row, c.column);
    EXPECT_EQ(origin, c.origin) << c.row << "," << c.column;
  }
}

}  // namespace
}  // namespace qk
