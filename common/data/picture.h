// Numeric picture formats for screen, printer and file names: "#" is a digit position (leading
// positions blank), "." the decimal point, every other character is printed unchanged. The
// value's shortest decimal form, the fewest digits that read back as the value as it is held (a
// float as a float, a double as a double), is rounded to the decimals shown, exact halves away
// from zero, and right-aligned in its digit positions: a float 2.675 (held as 2.67499995...)
// shows 2.68 in "##.##". The position before the point shows 0 for values below 1 ("0.50"); a
// minus sign takes the digit position left of the first digit, and where the sign and that 0 do
// not both fit the 0 is dropped ("-.500" in "#.###"). A value too wide for its field even then
// prints as "%" followed by the number.
#pragma once

#include <concepts>
#include <string>
#include <string_view>

namespace qk {

// Formats `value` into the first numeric field of `picture` (a run of "#" with at most one "."
// inside or at its end); the text before and after the field is copied unchanged. Pass a value
// in the type it is held in: the shortest form of a float widened to a double has more digits
// (1.005F shows 1.01 in "#.##", the double 1.00499999523... shows 1.00).
std::string formatPicture(float value, std::string_view picture);
std::string formatPicture(double value, std::string_view picture);
// Whole numbers print all their digits.
std::string formatPicture(long long value, std::string_view picture);
template <std::integral Whole>
std::string formatPicture(Whole value, std::string_view picture) {
  return formatPicture(static_cast<long long>(value), picture);
}

}  // namespace qk
