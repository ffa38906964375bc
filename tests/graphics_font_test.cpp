/*
 * Checks the 8 by 8 pixel font by its bit patterns: a few glyphs against drawn pictures, then
 * rules that hold for the whole table of 256 codes. A glyph is eight rows of one byte each, and an
 * all-zero glyph means that the code has no picture.
 */
#include "platform/graphics_font.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>

namespace qk {
namespace {

// A glyph's rows as pictures, '#' for a lit pixel, the leftmost pixel first.
std::array<std::string, 8> pictureOf(const GlyphRows& rows) {
  std::array<std::string, 8> picture;
  // Bit 7 is the leftmost pixel, hence the shift by 7 - column: a row of 0x10 has bit 4 set and
  // gives "...#....".
  for (std::size_t row = 0; row < rows.size(); ++row)
    for (int column = 0; column < 8; ++column)
      picture[row] += ((rows[row] >> (7 - column)) & 1) != 0 ? '#' : '.';
  return picture;
}

TEST(GraphicsFont, GlyphsOfTheChartsLabelsHaveTheirShapes) {
  struct Case {
    unsigned char code;
    std::array<std::string, 8> rows;
  };
  const Case cases[] = {
      {'1', {"...#....", "..##....", ".#.#....", "...#....", "...#....", "...#....", ".#####..",
             "........"}},
      {'0', {"..###...", ".#...#..", ".#..##..", ".#.#.#..", ".##..#..", ".#...#..", "..###...",
             "........"}},
      {'M', {".#...#..", ".##.##..", ".#.#.#..", ".#.#.#..", ".#...#..", ".#...#..", ".#...#..",
             "........"}},
      {'.', {"........", "........", "........", "........", "........", "..##....", "..##....",
             "........"}},
      {'@', {"..###...", ".#...#..", ".#.###..", ".#.#.#..", ".#.###..", ".#......", "..####..",
             "........"}},
      {'g', {"........", "........", "..####..", ".#...#..", "..####..", ".....#..", "..###...",
             "........"}},
      {'_', {"........", "........", "........", "........", "........", "........", "#######.",
             "........"}},
  };
  for (const Case& c : cases) EXPECT_EQ(pictureOf(fontGlyph(c.code)), c.rows) << c.code;
}

TEST(GraphicsFont, EveryGlyphLeavesTheLastRowAndColumnOfItsCellBlank) {
  // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
  // never end.
  for (int code = 0; code < 256; ++code) {
    const GlyphRows& rows = fontGlyph(static_cast<unsigned char>(code));
    EXPECT_EQ(rows[7], 0) << code;
    // Bit 0 is the rightmost pixel. With it and row 7 blank, characters in neighbouring cells
    // never touch.
    for (std::size_t row = 0; row < rows.size(); ++row) EXPECT_EQ(rows[row] & 1, 0) << code;
  }
}

// A glyph drawn blank or the same as another is a slip in the font's table.
TEST(GraphicsFont, EveryVisibleAsciiCharacterAndPcSymbolHasAGlyphOfItsOwn) {
  for (int code = '!'; code <= '~'; ++code)
    EXPECT_NE(fontGlyph(static_cast<unsigned char>(code)), GlyphRows{}) << static_cast<char>(code);
  for (const int code : {0x18, 0x19, 0x1A, 0x1B, 0xF1, 0xF8, 0xFA, 0xFE})
    EXPECT_NE(fontGlyph(static_cast<unsigned char>(code)), GlyphRows{}) << code;
  std::map<GlyphRows, int> firstWithGlyph;
  for (int code = 0; code < 256; ++code) {
    const GlyphRows& rows = fontGlyph(static_cast<unsigned char>(code));
    // Many codes may share the blank glyph, so blanks are left out of the search for duplicates.
    if (rows == GlyphRows{}) continue;
    // emplace keeps the entry already there, so on a clash found->second is the lower code with
    // the same picture.
    const auto [found, isNew] = firstWithGlyph.emplace(rows, code);
    EXPECT_TRUE(isNew) << code << " looks like " << found->second;
  }
}

TEST(GraphicsFont, TheBlankAndCodesWithoutAGlyphAreBlank) {
  // The cast gives all the values in the braces one type, without which the loop would not
  // compile.
  for (const int code : {0, static_cast<int>(' '), 1, 31, 127, 0xFF})
    EXPECT_EQ(fontGlyph(static_cast<unsigned char>(code)), GlyphRows{}) << code;
}

}  // namespace
}  // namespace qk
