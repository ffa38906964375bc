/*
 * Checks a typed mmddyy date and turns it into a day number, or gives the message to show instead.
 */
#include "update/update_date.h"

#include "common/data/calendar.h"

namespace qk::update {

std::variant<float, std::string_view> parseMmddyy(std::string_view typed) {
  if (typed.size() < 6) return kSixDigitsText;
  for (std::size_t i = 0; i < 6; ++i) {
    if (typed[i] < '0' || typed[i] > '9') return kSixDigitsText;
  }
  const auto two = [&](std::size_t at) { return (typed[at] - '0') * 10 + (typed[at + 1] - '0'); };
  const int month = two(0);
  const int day = two(2);
  const int yy = two(4);
  // Years count from 1920: 60 becomes 40 (1960), 00 becomes 80 (2000) and 59 becomes 139 (2059).
  const int year = yy >= 60 ? yy - 20 : yy + 80;
  if (month < 1 || month > 12 || day < 1 || day > monthLength(year, month)) return kBadDateText;
  return dayNumberOf(year, month, day);
}

}  // namespace qk::update
