/*
 * Converts dates between calendar fields, year and day-of-year pairs, float day numbers and text,
 * and steps them over weekends. A float day number enters through yearDayOf, which checks it; the
 * arithmetic then runs on YearDay values, and dayNumberOf turns a result back. Weekday and
 * leap-year rules rest on the floor helpers, so they hold for years at or below 0 too. The
 * functions share no mutable state.
 */
#include "common/data/calendar.h"

#include <array>
#include <cmath>

namespace qk {

namespace {

constexpr std::array<int, 12> kMonthLengths{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr int kTextLength = 8;

int floorDiv(long long value, long long divisor) {
  long long quotient = value / divisor;
  // C++ division truncates toward zero, so an inexact negative quotient is lowered by one: -1461 /
  // 4 gives -365, corrected to -366.
  if ((value % divisor != 0) && ((value < 0) != (divisor < 0))) --quotient;
  return static_cast<int>(quotient);
}

int floorMod(long long value, int divisor) {
  const long long remainder = value % divisor;
  return static_cast<int>(remainder < 0 ? remainder + divisor : remainder);
}

// The day of the year of (Y, month, day).
int dayOfYear(int year, int month, int day) {
  int days = day;
  for (int m = 1; m < month && m <= 12; ++m) days += monthLength(year, m);
  return days;
}

void putTwoDigits(std::string& text, std::size_t at, int value) {
  text[at] = static_cast<char>('0' + value / 10 % 10);
  text[at + 1] = static_cast<char>('0' + value % 10);
}

}  // namespace

bool isLeapYear(int year) { return floorMod(year, 4) == 0; }

int yearLength(int year) { return isLeapYear(year) ? 366 : 365; }

int monthLength(int year, int month) {
  if (month < 1 || month > 12) return 0;
  if (month == 2) return isLeapYear(year) ? 29 : 28;
  return kMonthLengths[static_cast<std::size_t>(month - 1)];
}

Today todayFrom(const CalendarDate& date) {
  Today today;
  // For December 18, 2026 the year is 106, the day of the year 352, the day number 106352 and the
  // weekday 5.
  today.year = date.year - 1920;
  today.month = date.month;
  today.day = date.day;
  today.dayOfYear = dayOfYear(today.year, date.month, date.day);
  today.dayNumber = dayNumberOf(YearDay{today.year, today.dayOfYear});
  today.weekday = weekday(YearDay{today.year, today.dayOfYear});
  return today;
}

float dayNumberOf(int year, int month, int day) {
  return dayNumberOf(YearDay{year, dayOfYear(year, month, day)});
}

float dayNumberOf(YearDay date) {
  // A float holds whole numbers exactly up to 16777216, far above the largest valid day number, so
  // no day is lost.
  return static_cast<float>(static_cast<long long>(date.year) * 1000 + date.day);
}

std::optional<YearDay> yearDayOf(float dayNumber) {
  // The range test first keeps the conversion to an integer defined (NaN fails it too).
  if (!(dayNumber >= 1.0F && dayNumber <= kLastYear * 1000.0F + 366.0F)) return std::nullopt;
  if (dayNumber != std::floor(dayNumber)) return std::nullopt;
  const auto whole = static_cast<int>(dayNumber);
  // Y is the day number / 1000 rounded to the nearest integer (d never exceeds 366), d what
  // remains.
  const int year = (whole + 500) / 1000;
  // 60366 gives year 60 and day 366; 59999 also rounds to year 60 but leaves day -1, which the
  // next test refuses.
  const int day = whole - 1000 * year;
  if (year < kFirstYear || year > kLastYear || day < 1 || day > yearLength(year)) {
    return std::nullopt;
  }
  return YearDay{year, day};
}

bool isDate(float dayNumber) { return yearDayOf(dayNumber).has_value(); }

MonthDay monthDayOf(YearDay date) {
  int month = 1;
  int day = date.day;
  // Day 60 leaves 29 after January: February 29 in leap year 60, but March 1 in year 61. Stopping
  // at month 12 leaves any excess days in December.
  while (month < 12 && monthLength(date.year, month) < day) {
    day -= monthLength(date.year, month);
    ++month;
  }
  return {month, day};
}

std::string dateText(float dayNumber) {
  std::string text(kTextLength, ' ');
  const std::optional<YearDay> date = yearDayOf(dayNumber);
  if (!date) return text;
  // The calendar year mod 100; it is divisible by 4 exactly when Y is, so February follows Y.
  const int shortYear = (date->year + 20) % 100;
  const MonthDay monthDay = monthDayOf(*date);
  putTwoDigits(text, 0, monthDay.month);
  text[2] = '-';
  putTwoDigits(text, 3, monthDay.day);
  text[5] = '-';
  putTwoDigits(text, 6, shortYear);
  return text;
}

int weekday(YearDay date) {
  // INT((Y - 1) x 365.25) = floor((Y - 1) x 1461 / 4), exact in integers.
  const long long yearDays = floorDiv((static_cast<long long>(date.year) - 1) * 1461, 4);
  // For day 1 of year 60: 59 x 1461 / 4 rounds down to 21549, plus 6 is 21555, remainder 2, a
  // Tuesday.
  const int w = floorMod(yearDays + date.day + 5, 7);
  return w == 0 ? 7 : w;
}

YearDay stepBack(YearDay date, int days) {
  date.day -= days;
  while (date.day <= 0) {
    // The year drops first, since the days added are those of the year being entered: 3 days back
    // from day 1 of year 61 is -2 + 366 = day 364 of year 60.
    --date.year;
    date.day += yearLength(date.year);
  }
  return date;
}

YearDay stepForward(YearDay date, int days) {
  date.day += days;
  while (date.day > yearLength(date.year)) {
    // Here the length belongs to the year being left, so it is subtracted before the year
    // advances.
    date.day -= yearLength(date.year);
    ++date.year;
  }
  return date;
}

YearDay lastTradingDay(YearDay date) {
  const int w = weekday(date);
  // Saturday (6) goes back 1 day and Sunday (7) goes back 2.
  return w >= kSaturday ? stepBack(date, w - 5) : date;
}

YearDay nextTradingDay(YearDay date) {
  const int w = weekday(date);
  return w >= kSaturday ? stepForward(date, 8 - w) : date;
}

std::optional<float> nextTradingDate(float dayNumber, int periodDays) {
  const std::optional<YearDay> date = yearDayOf(dayNumber);
  if (!date) return std::nullopt;
  // The weekend test follows the step: one day after Friday 106352 is a Saturday, which moves on
  // to Monday 106355.
  return dayNumberOf(nextTradingDay(stepForward(*date, periodDays)));
}

YearDay lastTradingDayBeforeToday(const Today& today, HistoryKind kind) {
  const int w = today.weekday;
  int back = 0;
  if (w >= kSaturday) {
    back = w - 5;  // the Friday of this week
  } else if (kind == HistoryKind::kWeekly) {
    // Monday (1) goes back 3 days and Friday (5) goes back 7, so a Friday never yields itself.
    back = w + 2;  // the Friday of the week before
  } else {
    back = (w == 1) ? 3 : 1;  // Monday: the Friday before; else yesterday
  }
  return stepBack(YearDay{today.year, today.dayOfYear}, back);
}

}  // namespace qk
