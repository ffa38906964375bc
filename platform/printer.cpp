/*
 * Holds the parts of printing that touch no device: line end conversion, chart picture names and
 * numbers, and two failure results. Only the line ends keep state, one flag that carries over
 * between translate calls until reset. The search for a free number relies on the name parser,
 * where 0 means no number.
 */
#include "platform/printer.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace qk {

namespace {

constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';

char upperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool startsWithIgnoringCase(std::string_view text, std::string_view upperPrefix) {
  if (text.size() < upperPrefix.size()) return false;
  for (std::size_t i = 0; i < upperPrefix.size(); ++i)
    if (upperAscii(text[i]) != upperPrefix[i]) return false;
  return true;
}

}  // namespace

std::string PrinterLineEnds::translate(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size() + text.size() / 8);
  for (const char c : text) {
    // After "a\r" in one call and "\nb" in the next, the flag is still set, so no second CR is
    // added.
    if (c == kLineFeed && !afterCarriageReturn_) bytes += kCarriageReturn;
    bytes += c;
    afterCarriageReturn_ = (c == kCarriageReturn);
  }
  return bytes;
}

std::string chartPictureName(int number) {
  char name[16];
  std::snprintf(name, sizeof name, "CHART%03d.PNG", number);
  return name;
}

int chartPictureNumber(std::string_view name) {
  constexpr std::string_view kPrefix = "CHART";
  constexpr std::string_view kSuffix = ".PNG";
  constexpr std::size_t kDigits = 3;
  // Exactly 5 + 3 + 4 = 12 characters, which keeps both substr calls in range.
  if (name.size() != kPrefix.size() + kDigits + kSuffix.size()) return 0;
  if (!startsWithIgnoringCase(name, kPrefix)) return 0;
  if (!startsWithIgnoringCase(name.substr(kPrefix.size() + kDigits), kSuffix)) return 0;
  int number = 0;
  for (const char digit : name.substr(kPrefix.size(), kDigits)) {
    if (digit < '0' || digit > '9') return 0;
    number = number * 10 + (digit - '0');
  }
  return number;
}

int nextChartPictureNumber(const std::vector<std::string>& existingNames, int from) {
  std::array<bool, kLastChartPictureNumber + 1> taken{};
  // Names of other files give 0 and mark slot 0, which the search never reads; three digits keep
  // the index at 999 or below.
  for (const std::string& name : existingNames) taken[static_cast<std::size_t>(chartPictureNumber(name))] = true;
  // With 1, 2 and 4 taken, starting from 1 gives 3 and starting from 4 gives 5.
  int number = std::max(from, 1);
  while (number <= kLastChartPictureNumber && taken[static_cast<std::size_t>(number)]) ++number;
  return number;
}

Status printerNotOpen(std::string_view printerName) {
  return Status::failure(error::kDeviceFault,
                         "print on " + std::string(printerName) + ": the printer is not open");
}

Status noChartPictureNumberLeft(std::string_view folder) {
  return Status::failure(error::kDeviceFault, "print chart picture in " + std::string(folder) +
                                                  ": every number up to " +
                                                  chartPictureName(kLastChartPictureNumber) + " is taken");
}

}  // namespace qk
