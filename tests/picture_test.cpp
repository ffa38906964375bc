#include "common/picture.h"

#include <gtest/gtest.h>

namespace qk {
namespace {

TEST(PictureFormat, RoundsAlignsAndMarksOverflow) {
  struct Case {
    double value;
    const char* picture;
    const char* expected;
  };
  const Case cases[] = {
      {71, "####", "  71"},
      {120, "  AT LINE######.  ", "  AT LINE   120.  "},
      {0.5, "##.##", " 0.50"},
      {0.004, "#.##", "0.00"},
      {2.675, "##.##", " 2.68"},
      {-2.5, "###", " -3"},
      {-0.25, "##.##", "-0.25"},
      {-0.5, "#.###", "-.500"},      // the sign takes the place of the 0
      {-0.0625, "#####.###", "   -0.063"},
      {-1.5, "#.###", "%-1.500"},    // a digit before the point has no place to give
      {-0.0004, "#.###", "0.000"},   // rounds to zero: no sign
      {12345, "####", "%12345"},
      {-123, "###", "%-123"},
      {7, "File ###.QKP", "File   7.QKP"},
      {0.125, ".###", ".125"},
  };
  for (const Case& c : cases) EXPECT_EQ(formatPicture(c.value, c.picture), c.expected) << c.picture;
}

}  // namespace
}  // namespace qk
