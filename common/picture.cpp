#include "common/picture.h"

#include <cmath>
#include <cstdio>

namespace qk {

namespace {

// Rounds |value| to `decimals` places, halves away from zero, and prints it without sign.
std::string roundedDigits(double magnitude, int decimals) {
  const double scale = std::pow(10.0, decimals);
  // A small relative nudge keeps values like 2.675 (stored as 2.67499...) rounding as written.
  const double scaled = std::floor(magnitude * scale * (1 + 1e-12) + 0.5);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, scaled / scale);
  return buffer;
}

}  // namespace

std::string formatPicture(double value, std::string_view picture) {
  auto start = picture.find_first_of("#");
  if (start == std::string_view::npos) return std::string(picture);
  if (start > 0 && picture[start - 1] == '.') --start;  // ".##": the field starts at the point
  std::size_t end = start;
  int integerPositions = 0;
  int decimals = 0;
  bool point = false;
  while (end < picture.size() && (picture[end] == '#' || (picture[end] == '.' && !point))) {
    if (picture[end] == '.')
      point = true;
    else if (point)
      ++decimals;
    else
      ++integerPositions;
    ++end;
  }
  const bool negative = value < 0;
  std::string digits = roundedDigits(std::fabs(value), decimals);
  const bool isZero = digits.find_first_not_of("0.") == std::string::npos;
  if (digits.rfind("0.", 0) == 0 && integerPositions == 0) digits.erase(0, 1);  // ".50"
  if (point && decimals == 0) digits += '.';
  const std::size_t width = end - start;
  if (negative && !isZero) {
    // The sign takes the position of the 0 before the point when there is no other: "-.500".
    if (digits.size() + 1 > width && digits.rfind("0.", 0) == 0) digits.erase(0, 1);
    digits.insert(digits.begin(), '-');
  }
  std::string field;
  if (digits.size() > width)
    field = "%" + digits;
  else
    field = std::string(width - digits.size(), ' ') + digits;
  return std::string(picture.substr(0, start)) + field + std::string(picture.substr(end));
}

}  // namespace qk
