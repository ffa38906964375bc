#include "common/data/picture.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace qk {

namespace {

// A number as decimal digits: the value is 0.d1d2d3... x 10^pointAt, so that `pointAt` digits
// stand before the point (none when it is 0 or less, more than there are digits when it is
// beyond them).
struct Decimal {
  bool negative = false;
  std::string digits;
  int pointAt = 0;
};

// The shortest digits that read back as `magnitude` (a float or a double, not negative).
template <typename Real>
Decimal shortestDecimal(Real magnitude, bool negative) {
  char buffer[64];
  const std::to_chars_result written =
      std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
  const std::string_view text(buffer, static_cast<std::size_t>(written.ptr - buffer));
  const std::size_t e = text.find('e');
  const std::size_t exponentAt = e + (text[e + 1] == '+' ? 2 : 1);
  int exponent = 0;
  std::from_chars(text.data() + exponentAt, text.data() + text.size(), exponent);
  Decimal decimal{negative, {}, 1 + exponent};
  for (const char c : text.substr(0, e)) {
    if (c != '.') decimal.digits += c;
  }
  return decimal;
}

// The digits of `decimal` rounded to `decimals` places, exact halves away from zero: the whole
// part without leading zeros ("0" for none), then the point and the decimals when there are any.
std::string roundedText(const Decimal& decimal, int decimals) {
  const int size = static_cast<int>(decimal.digits.size());
  std::string all;
  if (decimal.pointAt < 0) all.assign(static_cast<std::size_t>(-decimal.pointAt), '0');
  all += decimal.digits;
  if (decimal.pointAt > size) all.append(static_cast<std::size_t>(decimal.pointAt - size), '0');
  std::size_t wholeLength = static_cast<std::size_t>(std::max(decimal.pointAt, 0));
  std::size_t kept = wholeLength + static_cast<std::size_t>(decimals);
  if (all.size() > kept) {
    const bool up = all[kept] >= '5';
    all.resize(kept);
    if (up) {
      std::size_t i = kept;
      while (i > 0 && all[i - 1] == '9') all[--i] = '0';
      if (i == 0) {
        all.insert(all.begin(), '1');
        ++wholeLength;
        ++kept;
      } else {
        ++all[i - 1];
      }
    }
  }
  all.resize(kept, '0');
  std::string_view whole = std::string_view(all).substr(0, wholeLength);
  while (!whole.empty() && whole.front() == '0') whole.remove_prefix(1);
  std::string text = whole.empty() ? "0" : std::string(whole);
  if (decimals > 0) text += "." + all.substr(wholeLength);
  return text;
}

// The numeric field of `picture`: where it starts and ends, its digit positions before the
// point and its decimals.
struct Field {
  std::size_t start = 0;
  std::size_t end = 0;
  int integerPositions = 0;
  int decimals = 0;
  bool point = false;
};

Field fieldOf(std::string_view picture, std::size_t start) {
  if (start > 0 && picture[start - 1] == '.') --start;  // ".##": the field starts at the point
  Field field{start, start};
  while (field.end < picture.size() && (picture[field.end] == '#' || (picture[field.end] == '.' && !field.point))) {
    if (picture[field.end] == '.')
      field.point = true;
    else if (field.point)
      ++field.decimals;
    else
      ++field.integerPositions;
    ++field.end;
  }
  return field;
}

std::string placed(std::string_view picture, const Field& field, const std::string& text) {
  const std::size_t width = field.end - field.start;
  const std::string shown = text.size() > width ? "%" + text : std::string(width - text.size(), ' ') + text;
  return std::string(picture.substr(0, field.start)) + shown + std::string(picture.substr(field.end));
}

std::string formatDecimal(const Decimal& decimal, std::string_view picture) {
  const std::size_t start = picture.find('#');
  if (start == std::string_view::npos) return std::string(picture);
  const Field field = fieldOf(picture, start);
  std::string digits = roundedText(decimal, field.decimals);
  const bool isZero = digits.find_first_not_of("0.") == std::string::npos;
  if (digits.rfind("0.", 0) == 0 && field.integerPositions == 0) digits.erase(0, 1);  // ".50"
  if (field.point && field.decimals == 0) digits += '.';
  if (decimal.negative && !isZero) {
    // The sign takes the position of the 0 before the point when there is no other: "-.500".
    if (digits.size() + 1 > field.end - field.start && digits.rfind("0.", 0) == 0) digits.erase(0, 1);
    digits.insert(digits.begin(), '-');
  }
  return placed(picture, field, digits);
}

// An infinity or a NaN, which no field holds.
template <typename Real>
std::string formatNotFinite(Real value, std::string_view picture) {
  const std::size_t start = picture.find('#');
  if (start == std::string_view::npos) return std::string(picture);
  char buffer[16];
  const std::to_chars_result written = std::to_chars(buffer, buffer + sizeof buffer, value);
  return placed(picture, fieldOf(picture, start), std::string(buffer, written.ptr));
}

template <typename Real>
std::string formatReal(Real value, std::string_view picture) {
  if (!std::isfinite(value)) return formatNotFinite(value, picture);
  return formatDecimal(shortestDecimal(std::fabs(value), std::signbit(value)), picture);
}

}  // namespace

std::string formatPicture(float value, std::string_view picture) { return formatReal(value, picture); }

std::string formatPicture(double value, std::string_view picture) { return formatReal(value, picture); }

std::string formatPicture(long long value, std::string_view picture) {
  const unsigned long long magnitude =
      value < 0 ? 0 - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  char buffer[32];
  const std::to_chars_result written = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
  Decimal decimal{value < 0, std::string(buffer, written.ptr), 0};
  decimal.pointAt = static_cast<int>(decimal.digits.size());
  return formatDecimal(decimal, picture);
}

}  // namespace qk
