/*
 * Runs typed dates through the parser, expecting either a day number or the matching error text.
 */
#include "update/update_date.h"

#include <gtest/gtest.h>

#include "common/data/calendar.h"

namespace qk::update {
namespace {

struct DateCase {
  const char* typed;
  std::variant<float, std::string_view> expected;
};

// Two-digit years fall in 1960 to 2059 and are counted from 1920: 60 gives 40, 59 gives 139.
// Non-digits or a wrong length get a different text from impossible dates.
const DateCase kDateCases[] = {
    {"123188", dayNumberOf(68, 12, 31)},
    {"021400", dayNumberOf(80, 2, 14)},
    {"022900", dayNumberOf(80, 2, 29)},  // 2000 is a leap year
    {"010160", dayNumberOf(40, 1, 1)},
    {"123159", dayNumberOf(139, 12, 31)},
    {"123179", dayNumberOf(59, 12, 31)},
    {"023089", kBadDateText},
    {"130189", kBadDateText},
    {"000189", kBadDateText},
    {"12318 ", kSixDigitsText},
    {"12318", kSixDigitsText},
    {"1231a8", kSixDigitsText},
};

TEST(UpdateDate, SixDigitsMonthDayYear) {
  for (const DateCase& c : kDateCases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(parseMmddyy(c.typed), c.expected);
  }
}

}  // namespace
}  // namespace qk::update
