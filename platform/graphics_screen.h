// The 320x200 four-colour graphics screen of the chart, as a plain picture in memory: every
// pixel holds a colour number 0-3, shown through the background colour (0) and the palette
// (1-3). Programs draw on it; a GraphicsDisplay shows it; tests read it pixel by pixel.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace qk {

inline constexpr int kGraphicsWidth = 320;
inline constexpr int kGraphicsHeight = 200;
// Text on the graphics screen sits in 40 columns by 25 rows of 8x8-pixel positions.
inline constexpr int kGraphicsTextColumns = 40;
inline constexpr int kGraphicsTextRows = 25;
inline constexpr int kGraphicsCellPixels = 8;

struct PixelPosition {
  int x = 0;  // 0-319, to the right
  int y = 0;  // 0-199, downwards
  bool operator==(const PixelPosition&) const = default;
};

// The top left pixel of text position (row 1-25, column 1-40).
PixelPosition textPositionOrigin(int row, int column);

class GraphicsScreen {
 public:
  // The colour number POINT gives for a position off the screen.
  static constexpr int kOffScreen = -1;

  // Every pixel 0; background 0 (black), palette 1, colour signal on.
  GraphicsScreen();

  // Sets every pixel to 0, so the whole screen shows the background colour, and forgets the
  // text printed. Background, palette and colour signal stay.
  void clear();

  // The background colour, one of the 16 PC colours: the value modulo 16.
  void setBackground(int colour);
  int background() const { return background_; }
  // Palette 0 (green, red, brown) for an even value, palette 1 (cyan, magenta, white) for an odd.
  void setPalette(int palette);
  int palette() const { return palette_; }
  // The colour signal: off, a colour monitor shows the picture in shades of grey.
  void setColourSignal(bool on) { colourSignal_ = on; }
  bool colourSignal() const { return colourSignal_; }

  // Sets the pixel at (x, y) to `colour` (its two low bits); a point off the screen is left out.
  void point(int x, int y, int colour);

  // Draws the integer line from (x1, y1) to (x2, y2), both ends included: one point for each
  // step along the longer axis, the other coordinate rounded to the nearest pixel (exact halves
  // away from the start). The points that fall off the screen are left out, the others are drawn
  // as if the screen were unbounded, so a line that leaves the screen keeps its slope.
  void line(int x1, int y1, int x2, int y2, int colour);

  // The colour number (0-3) at (x, y), or kOffScreen.
  int pixel(int x, int y) const;

  // Prints `text` (PC bytes) from text position (row 1-25, column 1-40) to the right, as PRINT
  // does on the graphics screen: each character's 8x8 glyph in colour 3 on its cell painted in
  // colour 0, so text is opaque. Characters past column 40 or on a row off the screen are left
  // out. The text layer keeps each character, for displays that show text as characters.
  void print(int row, int column, std::string_view text);
  // The character last printed at text position (row, column) since the screen was cleared; a
  // blank where none was printed and for a position off the screen.
  unsigned char character(int row, int column) const;
  // Whether a character (a blank too) was printed at text position (row, column) since the
  // screen was cleared.
  bool textPrinted(int row, int column) const;

 private:
  static bool onScreen(std::int64_t x, std::int64_t y);

  std::array<std::uint8_t, kGraphicsWidth * kGraphicsHeight> pixels_{};
  std::array<unsigned char, kGraphicsTextColumns * kGraphicsTextRows> text_;  // blanks when clear
  std::array<bool, kGraphicsTextColumns * kGraphicsTextRows> printed_{};
  int background_ = 0;
  int palette_ = 1;
  bool colourSignal_ = true;
};

}  // namespace qk
