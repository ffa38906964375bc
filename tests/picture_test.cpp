/*
 * Checks how formatPicture lays a number into a picture of # places, with an optional point and
 * text around it. Each row formats its number while the table is built, and the loop then compares
 * the finished strings, naming the row that differs.
 */
#include "common/data/picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace qk {
namespace {

// Holds finished text instead of the number because the type passed matters: 1.005F gives 1.01,
// but widened to double it gives 1.00.
struct Case {
  const char* what;
  std::string shown;
  const char* expected;
};

TEST(PictureFormat, RoundsTheShortestFormAlignsAndMarksOverflow) {
  // Rounding works on the shortest decimal form that identifies the value, halves going away from
  // zero: 45.105F is held as 45.10499954 but rounds as 45.105, to 45.11. A minus sign uses up a
  // place and may push out the 0 before the point, but not another digit. When the result needs
  // more places than the picture has, it is written in full after a %: 9.995F rounds to 10.00,
  // five characters for the four of #.##.
  const Case cases[] = {
      {"a typed 45.105, held as 45.10499954", formatPicture(45.105F, "##.##"), "45.11"},
      {"a typed 2.675, held as 2.67499995", formatPicture(2.675F, "##.##"), " 2.68"},
      {"the double 2.675 too", formatPicture(2.675, "##.##"), " 2.68"},
      {"a P/E of 46.125 / 2.5 in single precision", formatPicture(46.125F / 2.5F, "##.#"), "18.5"},
      {"the same in double precision", formatPicture(46.125 / 2.5, "##.#"), "18.5"},
      {"a float 1.005", formatPicture(1.005F, "#.##"), "1.01"},
      {"that float widened to a double has more digits", formatPicture(static_cast<double>(1.005F), "#.##"), "1.00"},
      {"a negative half away from zero", formatPicture(-2.675F, "##.##"), "-2.68"},
      {"a negative whole half", formatPicture(-2.5F, "###"), " -3"},
      {"a negative half below 1", formatPicture(-0.125F, "#.##"), "-.13"},
      {"below a half", formatPicture(0.004F, "#.##"), "0.00"},
      {"the 0 before the point", formatPicture(0.5F, "##.##"), " 0.50"},
      {"a minus and the 0", formatPicture(-0.25F, "##.##"), "-0.25"},
      {"the sign takes the place of the 0", formatPicture(-0.5F, "#.###"), "-.500"},
      {"a small negative", formatPicture(-0.0625F, "#####.###"), "   -0.063"},
      {"rounds to zero: no sign", formatPicture(-0.0004F, "#.###"), "0.000"},
      {"a carry through every digit", formatPicture(0.9996F, "#.###"), "1.000"},
      {"a carry that makes it too wide", formatPicture(9.995F, "#.##"), "%10.00"},
      {"a digit before the point has no place to give", formatPicture(-1.5F, "#.###"), "%-1.500"},
      {"too wide", formatPicture(12345, "####"), "%12345"},
      {"too wide with its sign", formatPicture(-123, "###"), "%-123"},
      {"no digits after the point", formatPicture(0.125F, ".###"), ".125"},
      {"a point ending the field", formatPicture(7.5F, "##."), " 8."},
      {"text around the field", formatPicture(7, "File ###.QKP"), "File   7.QKP"},
      {"a whole number", formatPicture(std::int16_t{120}, "  AT LINE######.  "), "  AT LINE   120.  "},
      {"the largest volume", formatPicture(9994999.0F, "########"), " 9994999"},
      {"past its shortest digits a float shows zeros", formatPicture(1e20F, "#####################"),
       "100000000000000000000"},
      {"the shortest form of that float", formatPicture(123456789.0F, "##########"), " 123456790"},
      {"no number", formatPicture(std::numeric_limits<float>::infinity(), "####"), " inf"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.shown, c.expected) << c.what;
}

}  // namespace
}  // namespace qk
