#include "export/csv_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

#include "common/calendar.h"
#include "platform/cp437.h"

namespace qk::exporter {

namespace {

template <typename Number>
void appendShortestOf(std::string& out, Number value) {
  // A fixed form holds at most a sign, 39 digits before the point (a float) or 309 (a double)
  // and the digits after it.
  std::array<char, 400> digits{};
  const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::fixed);
  out.append(digits.data(), result.ptr);
}

}  // namespace

void appendShortest(std::string& out, float value) { appendShortestOf(out, value); }
void appendShortest(std::string& out, double value) { appendShortestOf(out, value); }

void appendShares(std::string& out, float hundreds) {
  std::string digits;
  appendShortest(digits, hundreds);
  if (!digits.empty() && digits.front() == '-') {
    out += '-';
    digits.erase(0, 1);
  }
  std::size_t point = digits.find('.');
  if (point == std::string::npos) point = digits.size();
  std::string whole = digits.substr(0, point);
  std::string decimals = point < digits.size() ? digits.substr(point + 1) : std::string();
  decimals.resize(std::max<std::size_t>(decimals.size(), 2), '0');
  whole += decimals.substr(0, 2);
  decimals.erase(0, 2);
  const std::size_t firstDigit = whole.find_first_not_of('0');
  whole.erase(0, firstDigit == std::string::npos ? whole.size() - 1 : firstDigit);
  out += whole;
  if (!decimals.empty()) out += '.' + decimals;
}

void appendIsoDate(std::string& out, float dayNumber) {
  const std::optional<YearDay> date = yearDayOf(dayNumber);
  if (!date) return;
  const MonthDay monthDay = monthDayOf(*date);
  const int year = date->year + 1920;
  std::array<char, 10> text{};
  text[0] = static_cast<char>('0' + year / 1000);
  text[1] = static_cast<char>('0' + year / 100 % 10);
  text[2] = static_cast<char>('0' + year / 10 % 10);
  text[3] = static_cast<char>('0' + year % 10);
  text[4] = '-';
  text[5] = static_cast<char>('0' + monthDay.month / 10);
  text[6] = static_cast<char>('0' + monthDay.month % 10);
  text[7] = '-';
  text[8] = static_cast<char>('0' + monthDay.day / 10);
  text[9] = static_cast<char>('0' + monthDay.day % 10);
  out.append(text.data(), text.size());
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
