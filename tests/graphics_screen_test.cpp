/*
 * Checks the 320 by 200 graphics screen: its colour state, points, lines and the text of 25 rows
 * by 40 columns painted into the same pixels. Lines are compared with idealLine, a slow model that
 * works out each point from the geometry. Text is checked twice, as pixels against the font and
 * through the text layer that remembers which codes were printed. Pixels count from 0 and text
 * positions from 1, and whatever falls outside the screen is dropped without moving the rest.
 */
#include "platform/graphics_screen.h"

#include "platform/graphics_font.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>

namespace qk {
namespace {

using Points = std::set<std::pair<int, int>>;

// Every lit pixel of the screen.
Points litPixels(const GraphicsScreen& screen) {
  // Holds positions and no colours, so a test that cares about the colour has to read pixel() as
  // well.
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
  // The longer axis is walked one step at a time, which gives one pixel per step and leaves no
  // gaps. An exact diagonal counts as running along x.
  const bool alongX = std::llabs(x2 - x1) >= std::llabs(y2 - y1);
  const long long a1 = alongX ? x1 : y1, a2 = alongX ? x2 : y2;
  const long long b1 = alongX ? y1 : x1, b2 = alongX ? y2 : x2;
  Points points;
  const long long step = a2 >= a1 ? 1 : -1;
  // The end test stands at the bottom so that the end point is included and a line of a single
  // point is still drawn once.
  for (long long a = a1;; a += step) {
    long long b = b1;
    // Equal ends on the longer axis mean that both ends are the same point; the division below
    // would then be by zero.
    if (a2 != a1) {
      // b = b1 + (a - a1) * (b2 - b1) / (a2 - a1), as a nearest integer.
      const long double ideal =
          b1 + static_cast<long double>(a - a1) * (b2 - b1) / static_cast<long double>(a2 - a1);
      // floor and not a plain cast, which would round negative values towards zero: -0.3 has to
      // give -1 for the fraction above it to be 0.7.
      const long long below = static_cast<long long>(std::floor(ideal));
      // The fraction decides, and a half goes towards the end point. From (0,0) to (4,2) the ideal
      // y at x = 1 is 0.5 and becomes 1; from (4,2) to (0,0) it is 0.5 there too, but y is falling
      // and it becomes 0.
      const long double fromBelow = ideal - below;
      if (fromBelow < 0.5L) b = below;
      else if (fromBelow > 0.5L) b = below + 1;
      else b = b2 > b1 ? below + 1 : below;
    }
    // Swaps the axes back for a steep line, where a ran along y.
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
  // A negative number is odd or even like any other: -1 gives palette 1, although -1 % 2 is -1 in
  // C++.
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
  // 7 is 111 in binary, and its two low bits make colour 3.
  screen.point(100, 50, 7);  // only the two low bits
  // Points just past each edge, since one such as (320, 0) could otherwise turn up at the start of
  // the next row. The comparison of all lit pixels at the end shows that none landed elsewhere.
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
  // The colour state was set to values other than those of a new screen, so a clear() that simply
  // started afresh would fail here.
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
  // The last case is steep and has no ties: x is y / 5, so 0.4 at y = 2 stays at 0 and 0.6 at y =
  // 3 moves to 1.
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
  // All pairs of ends in a square of 7 by 7 make 2401 lines, with every direction, both orders of
  // the ends and single points among them. The square lies away from the edges, so clipping plays
  // no part.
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
  // The visible part must have the pixels of the full line. Cutting the line at the edge and
  // drawing a new one from there could round differently and shift some of them.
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
  // The distance between these ends does not fit in an int, so it has to be computed in a wider
  // type. The expected points are written out directly because idealLine would walk through some
  // four thousand million steps.
  screen.line(INT_MIN, INT_MIN, INT_MAX, INT_MAX, 1);
  Points diagonal;
  for (int k = 0; k < kGraphicsHeight; ++k) diagonal.insert({k, k});
  EXPECT_EQ(litPixels(screen), diagonal);
}

TEST(GraphicsScreenLine, ColourZeroErasesWhatALineDrew) {
  GraphicsScreen screen;
  screen.line(0, 199, 319, 0, 2);
  screen.point(5, 5, 1);
  // Erasing needs the same ends in the same order: with the ends swapped, ties can fall on other
  // pixels and leave some behind.
  screen.line(0, 199, 319, 0, 0);
  EXPECT_EQ(litPixels(screen), (Points{{5, 5}}));
}

TEST(GraphicsScreen, TextPositionsAreCellsOfEightByEightPixels) {
  struct Case {
    int row, column;
    PixelPosition origin;
  };
  // The origin is the top left pixel of the cell, 8 * (column - 1) across and 8 * (row - 1) down:
  // row 23, column 35 gives (272, 176).
  const Case cases[] = {
      {1, 1, {0, 0}}, {1, 40, {312, 0}}, {25, 1, {0, 192}}, {23, 35, {272, 176}}, {25, 40, {312, 192}},
  };
  for (const Case& c : cases) {
    const PixelPosition origin = textPositionOrigin(c.row, c.column);
    EXPECT_EQ(origin, c.origin) << c.row << "," << c.column;
  }
}


// Whether the pixels of text position (row, column) are exactly the glyph of `code`: colour 3
// where it is lit, 0 elsewhere in the cell.
::testing::AssertionResult cellShows(const GraphicsScreen& screen, int row, int column,
                                     unsigned char code) {
  const PixelPosition origin = textPositionOrigin(row, column);
  const GlyphRows& glyph = fontGlyph(code);
  for (int dy = 0; dy < kGraphicsCellPixels; ++dy)
    for (int dx = 0; dx < kGraphicsCellPixels; ++dx) {
      // Bit 7 is the leftmost pixel of a glyph row. The unlit pixels are compared as well, so
      // remains of an earlier drawing in the cell make the check fail.
      const bool lit = ((glyph[static_cast<std::size_t>(dy)] >> (7 - dx)) & 1) != 0;
      const int found = screen.pixel(origin.x + dx, origin.y + dy);
      if (found != (lit ? 3 : 0))
        return ::testing::AssertionFailure() << "pixel " << dx << "," << dy << " of cell " << row
                                             << "," << column << " is " << found;
    }
  return ::testing::AssertionSuccess();
}

// Every lit pixel outside the text positions of row `row`, columns first to last.
Points litOutsideCells(const GraphicsScreen& screen, int row, int first, int last) {
  Points lit;
  for (const auto& [x, y] : litPixels(screen)) {
    // Pixels to 1-based cells: x = 304 is column 39. When first is greater than last, no column is
    // in the range and every lit pixel counts as outside.
    const int column = x / kGraphicsCellPixels + 1;
    if (y / kGraphicsCellPixels + 1 != row || column < first || column > last) lit.insert({x, y});
  }
  return lit;
}

TEST(GraphicsScreenText, PrintPaintsEachGlyphOpaqueOverWhatWasDrawn) {
  GraphicsScreen screen;
  // Lines of every colour through the cells of "M1" on row 3 and past them.
  for (int y = 16; y < 24; ++y) screen.line(0, y, 40, y, 1 + y % 3);
  // Columns 2 and 3 cover x = 8 to 23, so the pixels at 7 and 24 checked below are the nearest
  // ones the text must leave alone.
  screen.print(3, 2, "M1");
  EXPECT_TRUE(cellShows(screen, 3, 2, 'M'));
  EXPECT_TRUE(cellShows(screen, 3, 3, '1'));
  // The line stays untouched beside the text.
  for (int y = 16; y < 24; ++y) {
    EXPECT_EQ(screen.pixel(7, y), 1 + y % 3) << y;
    EXPECT_EQ(screen.pixel(24, y), 1 + y % 3) << y;
  }
  EXPECT_EQ(screen.character(3, 2), 'M');
  EXPECT_EQ(screen.character(3, 3), '1');
}

TEST(GraphicsScreenText, APrintedBlankOrCodeWithoutGlyphClearsItsCell) {
  GraphicsScreen screen;
  screen.print(10, 5, "AB");
  // A code without a glyph is painted as a blank, yet the text layer keeps the code itself.
  screen.print(10, 5, std::string(" \xB0"));
  EXPECT_TRUE(litPixels(screen).empty());
  EXPECT_EQ(screen.character(10, 5), ' ');
  EXPECT_EQ(screen.character(10, 6), 0xB0);
  // character() gives a blank both for a printed blank and for an unused position; only
  // textPrinted() tells them apart.
  EXPECT_TRUE(screen.textPrinted(10, 5));
  EXPECT_TRUE(screen.textPrinted(10, 6));
}

TEST(GraphicsScreenText, TextIsClippedToTheFortyColumnsAndTwentyFiveRows) {
  struct Case {
    int row, column;
    std::string text;
    int firstShown, lastShown;  // columns of row `row`; none when first > last
    std::string shown;
  };
  // Columns are counted from the start of the text before clipping: in "PQRS" from column -1, P
  // and Q fall on -1 and 0, and R is the first one visible.
  const Case cases[] = {
      {1, 38, "ABCDE", 38, 40, "ABC"},   // no wrap to the next row
      {25, 39, "xyz", 39, 40, "xy"},     // the bottom right corner
      {5, -1, "PQRS", 1, 2, "RS"},       // starts left of the screen
      {7, 41, "Q", 1, 0, ""},
      {0, 1, "Help", 1, 0, ""},
      {26, 1, "Help", 1, 0, ""},
      {-3, 10, "eXit", 1, 0, ""},
  };
  for (const Case& c : cases) {
    GraphicsScreen screen;
    screen.print(c.row, c.column, c.text);
    for (std::size_t i = 0; i < c.shown.size(); ++i) {
      const int column = c.firstShown + static_cast<int>(i);
      const auto code = static_cast<unsigned char>(c.shown[i]);
      EXPECT_TRUE(cellShows(screen, c.row, column, code)) << c.text;
      EXPECT_EQ(screen.character(c.row, column), code) << c.text;
    }
    EXPECT_TRUE(litOutsideCells(screen, c.row, c.firstShown, c.lastShown).empty()) << c.text;
    // Counts over all 1000 positions, so a character recorded in a wrong place is found even if it
    // left no lit pixel.
    int printed = 0;
    for (int row = 1; row <= kGraphicsTextRows; ++row)
      for (int column = 1; column <= kGraphicsTextColumns; ++column)
        printed += screen.textPrinted(row, column) ? 1 : 0;
    EXPECT_EQ(printed, static_cast<int>(c.shown.size())) << c.text;
  }
}

TEST(GraphicsScreenText, TheTextLayerAnswersBlankOffTheScreenAndUntilPrinted) {
  GraphicsScreen screen;
  screen.print(1, 1, "A");
  screen.print(25, 40, "Z");
  EXPECT_FALSE(screen.textPrinted(1, 2));
  EXPECT_EQ(screen.character(1, 2), ' ');
  // Positions just past each edge and the limits of int: the range has to be checked before row
  // and column are used to compute an index.
  const std::pair<int, int> offScreen[] = {{0, 1}, {1, 0}, {26, 40}, {25, 41}, {INT_MIN, INT_MAX}};
  for (const auto& [row, column] : offScreen) {
    EXPECT_FALSE(screen.textPrinted(row, column)) << row << "," << column;
    EXPECT_EQ(screen.character(row, column), ' ') << row << "," << column;
  }
  EXPECT_EQ(screen.character(1, 1), 'A');
  EXPECT_EQ(screen.character(25, 40), 'Z');
}

TEST(GraphicsScreenText, ClearForgetsThePrintedText) {
  GraphicsScreen screen;
  screen.print(12, 20, "Quit");
  // Clears the text layer along with the pixels, so the layer never reports text that is no longer
  // on the screen.
  screen.clear();
  EXPECT_TRUE(litPixels(screen).empty());
  for (int column = 20; column < 24; ++column) {
    EXPECT_FALSE(screen.textPrinted(12, column)) << column;
    EXPECT_EQ(screen.character(12, column), ' ') << column;
  }
}

}  // namespace
}  // namespace qk
