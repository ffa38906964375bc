// Numeric picture formats for screen, printer and file names: "#" is a digit position (leading
// positions blank), "." the decimal point, every other character is printed unchanged. The
// value is rounded to the decimals shown (exact halves away from zero) and right-aligned in its
// digit positions; the position before the point shows 0 for values below 1 ("0.50"); a minus
// sign takes the digit position left of the first digit. A value too wide for its field prints
// as "%" followed by the number.
#pragma once

#include <string>
#include <string_view>

namespace qk {

// Formats `value` into the first numeric field of `picture` (a run of "#" with at most one "."
// inside or at its end); the text before and after the field is copied unchanged.
std::string formatPicture(double value, std::string_view picture);

}  // namespace qk
