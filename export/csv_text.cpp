#include "export/csv_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <optional>

#include "common/data/calendar.h"
#include "platform/cp437.h"

namespace qk::exporter {

char* putShortest(char* p, float value) {
  // Whole values (zeros above all: empty slots, averages not kept) are common; their shortest
  // form is their digits, which the integer conversion gives far faster. The MBF files hold no
  // negative zero, and -0 reads as the same 0.
  constexpr float kWholeLimit = 16777216.0F;  // 2^24: every whole single below it is exact
  if (value > -kWholeLimit && value < kWholeLimit) {
    const auto whole = static_cast<std::int32_t>(value);
    if (static_cast<float>(whole) == value) return std::to_chars(p, p + kMostFieldChars, whole).ptr;
  }
  // kMostFieldChars holds the fixed form of every single: a sign, 39 digits before the point, or
  // 45 zeros after it and 9 digits.
  return std::to_chars(p, p + kMostFieldChars, value, std::chars_format::fixed).ptr;
}

char* putShares(char* p, float hundreds) {
  char digits[kMostFieldChars];
  const char* q = digits;
  const char* const end = putShortest(digits, hundreds);
  if (q != end && *q == '-') {
    *p++ = '-';
    ++q;
  }
  const char* const point = std::find(q, end, '.');
  const char* decimals = point == end ? end : point + 1;
  // The whole part and the first two decimals (0 where there are fewer), without leading zeros.
  char shifted[kMostFieldChars + 2];
  char* shiftedEnd = std::copy(q, point, shifted);
  for (int i = 0; i < 2; ++i) *shiftedEnd++ = decimals != end ? *decimals++ : '0';
  const char* first = shifted;
  while (first + 1 < shiftedEnd && *first == '0') ++first;
  p = std::copy(first, static_cast<const char*>(shiftedEnd), p);
  if (decimals != end) {
    *p++ = '.';
    p = std::copy(decimals, end, p);
  }
  return p;
}

char* putIsoDate(char* p, float dayNumber) {
  const std::optional<YearDay> date = yearDayOf(dayNumber);
  if (!date) return p;
  const MonthDay monthDay = monthDayOf(*date);
  const int year = date->year + 1920;
  const auto two = [&p](int value) {
    *p++ = static_cast<char>('0' + value / 10);
    *p++ = static_cast<char>('0' + value % 10);
  };
  two(year / 100);
  two(year % 100);
  *p++ = '-';
  two(monthDay.month);
  *p++ = '-';
  two(monthDay.day);
  return p;
}

void appendShortest(std::string& out, float value) {
  char text[kMostFieldChars];
  out.append(text, putShortest(text, value));
}

void appendShortest(std::string& out, double value) {
  char text[400];  // the fixed form of any double
  out.append(text, std::to_chars(text, text + sizeof text, value, std::chars_format::fixed).ptr);
}

void appendShares(std::string& out, float hundreds) {
  char text[kMostFieldChars + 3];
  out.append(text, putShares(text, hundreds));
}

void appendIsoDate(std::string& out, float dayNumber) {
  char text[10];
  out.append(text, putIsoDate(text, dayNumber));
}

void appendTextField(std::string& out, std::string_view pcText) {
  const std::size_t end = pcText.find_last_not_of(' ');
  const std::string text = cp437::toUtf8(pcText.substr(0, end == std::string_view::npos ? 0 : end + 1));
  if (text.find_first_of(",\"\r\n") == std::string::npos) {
    out += text;
    return;
  }
  out += '"';
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

}  // namespace qk::exporter
