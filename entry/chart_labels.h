// The texts of the chart's labels: the price labels beside the price axis, the volume labels
// below them and the limit price on row 2.
#pragma once

#include <optional>
#include <string>

namespace qk::entry {

// A price label: "####" from 999.95, "###.#" from 99.995, "##.##" from 9.9995, "#.###" from
// 0.99995, ".####" above 0 and "0" for 0. Nothing for a value below 0, of 9999.5 and more, or
// not a number.
std::optional<std::string> priceLabel(double price);

// A volume label, the volume `hundreds` shown in thousands: below 9999.95 hundreds the number
// ÷ 10 as BASIC prints a single (seven digits at most, no leading blank or 0) cut to 5
// characters ("123.4" for 1234.5); below 999995 the whole thousands, rounded ("12345"); up to
// 9994999 the millions, rounded, followed by "M" ("999M"); empty above.
std::string volumeLabel(double hundreds);

// The limit price on row 2: the text and the column it starts at.
struct LimitLabel {
  int column = 0;
  std::string text;
  bool operator==(const LimitLabel&) const = default;
};

// "LIMIT=####.##" at column 28 from 999.994 (or down from −99.994), "LIMIT=###.###" at 28
// from 99.9995 (−9.9995), "LIMIT=##.###" at 29 from 9.9995 (−0.9995), else "LIMIT=#.###" at
// 30. Nothing for a limit of 0, of 9999.994 or more, of −999.9949 or less, or not a number.
std::optional<LimitLabel> limitLabel(float limit);

}  // namespace qk::entry
