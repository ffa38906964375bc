// Day numbers and the calendar of the suite.
//
// A date is a year offset Y (the calendar year minus 1920) and a day of the year d (1 = January
// 1). Its day number is Y x 1000 + d, held as a single-precision value (January 1, 1980 is
// 60001); day numbers order like their dates but are not consecutive. A day number of 0 or
// less means no date.
//
// The calendar has a leap year whenever Y is divisible by 4 (no century rule: 2000 is a leap
// year and so would 2100 be). Weekdays run 1 = Monday to 7 = Sunday; trading days are Monday to
// Friday.
//
// A day number stands for a date only when it is a whole number whose Y lies in 1..179 (1921 to
// 2099) and whose d lies within the length of year Y. Any other value prints as 8 blanks and gets
// no calendar step: yearDayOf refuses it. The steps themselves work on any (Y, d) and
// take remainders non-negative, so a step past the ends of the range gives a date that
// yearDayOf refuses, never a fault.
#pragma once

#include <optional>
#include <string>

#include "platform/machine.h"

namespace qk {

struct YearDay {
  int year = 0;  // offset Y: calendar year - 1920
  int day = 0;   // day of the year d, from 1
  bool operator==(const YearDay&) const = default;
};

struct MonthDay {
  int month = 1;  // 1-12
  int day = 1;    // 1-31
  bool operator==(const MonthDay&) const = default;
};

// Today's date as every program computes it once at start.
struct Today {
  int year = 0;  // offset Y
  int month = 1;
  int day = 1;          // day of the month
  int dayOfYear = 1;    // d
  float dayNumber = 0;  // Y x 1000 + d
  int weekday = 1;      // 1 = Monday .. 7 = Sunday
};

enum class HistoryKind { kDaily, kWeekly };

inline constexpr int kFirstYear = 1;   // 1921
inline constexpr int kLastYear = 179;  // 2099
inline constexpr int kSaturday = 6;
inline constexpr int kSunday = 7;

bool isLeapYear(int year);
// 365, or 366 in a leap year.
int yearLength(int year);
// The length of `month` (1-12) in `year`: February has 29 days in a leap year. A month outside
// 1..12 has length 0.
int monthLength(int year, int month);

// Today's fields from the machine's local calendar date.
Today todayFrom(const CalendarDate& date);

// Day number of (Y, month, day). A month outside 1..12 counts only the months of the year
// before it.
float dayNumberOf(int year, int month, int day);
float dayNumberOf(YearDay date);
// Y and d of a day number, or nothing when the value is not a date (see above).
std::optional<YearDay> yearDayOf(float dayNumber);
bool isDate(float dayNumber);

// Month and day of the month of d in year Y: d equal to a month's length stays in that month.
MonthDay monthDayOf(YearDay date);

// The 8-character text mm-dd-yy (02-14-89), or 8 blanks when the value is not a date.
std::string dateText(float dayNumber);

// (INT((Y - 1) x 365.25) + d + 5) mod 7, and 7 for 0. INT rounds down; the sum is computed in
// full width and the remainder taken non-negative.
int weekday(YearDay date);

// d - n (n >= 0), moving into the previous year (adding its length) while d is 0 or less.
YearDay stepBack(YearDay date, int days);
// d + n (n >= 0), moving into the next year while d exceeds the length of year Y.
YearDay stepForward(YearDay date, int days);

// A Saturday or Sunday moves back to the Friday before; other days stay.
YearDay lastTradingDay(YearDay date);
// A Saturday or Sunday moves forward to the Monday after; other days stay.
YearDay nextTradingDay(YearDay date);

// The date proposed for the slot after one dated `dayNumber` in a history of `periodDays` (1 or
// 7): that many days on, then on to the Monday when it falls on a Saturday or Sunday. Nothing
// when `dayNumber` is not a date.
std::optional<float> nextTradingDate(float dayNumber, int periodDays);

// The date of the latest slot of a new price history file made today: for a daily history the
// previous weekday (the Friday of this week on Saturday and Sunday); for a weekly one the Friday
// of the week before (of this week on Saturday and Sunday).
YearDay lastTradingDayBeforeToday(const Today& today, HistoryKind kind);

}  // namespace qk
