#include "common/data/calendar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <optional>
#include <string>

namespace qk {
namespace {

struct KnownDate {
  CalendarDate date;
  float dayNumber;
  const char* text;
  int weekday;
};

const KnownDate kKnownDates[] = {
    {{1921, 1, 1}, 1001, "01-01-21", 6},     // the first year: a Saturday
    {{1924, 2, 29}, 4060, "02-29-24", 5},
    {{1980, 1, 1}, 60001, "01-01-80", 2},
    {{1980, 12, 31}, 60366, "12-31-80", 3},  // day 366 of a leap year
    {{1989, 2, 14}, 69045, "02-14-89", 2},
    {{2000, 1, 1}, 80001, "01-01-00", 6},
    {{2000, 2, 29}, 80060, "02-29-00", 2},   // 2000 is a leap year
    {{2000, 3, 1}, 80061, "03-01-00", 3},    // March 1 of a leap year is day 61
    {{2010, 12, 31}, 90365, "12-31-10", 5},  // the weekday sum is beyond 16 bits
    {{2026, 12, 18}, 106352, "12-18-26", 5},
    {{2099, 12, 31}, 179365, "12-31-99", 4},
};

TEST(Calendar, KnownDatesGiveTheirDayNumberTextAndWeekday) {
  for (const KnownDate& known : kKnownDates) {
    SCOPED_TRACE(known.text);
    const Today today = todayFrom(known.date);
    EXPECT_EQ(today.year, known.date.year - 1920);
    EXPECT_EQ(today.month, known.date.month);
    EXPECT_EQ(today.day, known.date.day);
    EXPECT_EQ(today.dayNumber, known.dayNumber);
    EXPECT_EQ(today.dayOfYear, static_cast<int>(known.dayNumber) % 1000);
    EXPECT_EQ(today.weekday, known.weekday);
    EXPECT_EQ(dayNumberOf(today.year, known.date.month, known.date.day), known.dayNumber);
    EXPECT_EQ(dateText(known.dayNumber), known.text);
    const std::optional<YearDay> date = yearDayOf(known.dayNumber);
    ASSERT_TRUE(date.has_value());
    EXPECT_EQ(monthDayOf(*date), (MonthDay{known.date.month, known.date.day}));
  }
}

TEST(Calendar, OnlyWholeDayNumbersOfRealDatesInTheRangeAreDates) {
  struct Case {
    float dayNumber;
    std::optional<YearDay> date;
  };
  const Case cases[] = {
      {60001, YearDay{60, 1}},
      {1001, YearDay{1, 1}},
      {179365, YearDay{179, 365}},
      {60366, YearDay{60, 366}},
      {0, std::nullopt},         // an empty slot
      {-1, std::nullopt},
      {-60001, std::nullopt},
      {60001.5F, std::nullopt},  // not whole
      {60000, std::nullopt},     // day 0
      {61366, std::nullopt},     // day 366 of a year that is not a leap year
      {60367, std::nullopt},
      {60499, std::nullopt},
      {60500, std::nullopt},     // halfway: neither year has such a day
      {60999, std::nullopt},     // rounds to year 61 with day -1
      {366, std::nullopt},       // year 1920, before the range
      {1000, std::nullopt},
      {179366, std::nullopt},    // 2099 is not a leap year
      {180001, std::nullopt},    // 2100
      {1e30F, std::nullopt},
      {std::numeric_limits<float>::infinity(), std::nullopt},
      {std::numeric_limits<float>::quiet_NaN(), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dayNumber);
    EXPECT_EQ(yearDayOf(c.dayNumber), c.date);
    EXPECT_EQ(isDate(c.dayNumber), c.date.has_value());
    if (!c.date) {
      EXPECT_EQ(dateText(c.dayNumber), "        ");
    }
  }
}

TEST(Calendar, MonthAndDayKeepAMonthsLastDayInThatMonth) {
  EXPECT_EQ(monthDayOf({61, 31}), (MonthDay{1, 31}));
  EXPECT_EQ(monthDayOf({61, 32}), (MonthDay{2, 1}));
  EXPECT_EQ(monthDayOf({61, 59}), (MonthDay{2, 28}));
  EXPECT_EQ(monthDayOf({61, 60}), (MonthDay{3, 1}));
  EXPECT_EQ(monthDayOf({60, 60}), (MonthDay{2, 29}));
  EXPECT_EQ(monthDayOf({60, 366}), (MonthDay{12, 31}));
}

TEST(Calendar, StepsCrossTheYearWithTheRightYearLength) {
  struct Case {
    YearDay from;
    int days;
    YearDay back;
    YearDay forward;
  };
  const Case cases[] = {
      {{61, 1}, 1, {60, 366}, {61, 2}},    // back from January 1 after a leap year
      {{60, 366}, 1, {60, 365}, {61, 1}},  // forward from day 366
      {{62, 365}, 1, {62, 364}, {63, 1}},
      {{62, 3}, 7, {61, 361}, {62, 10}},
      {{63, 360}, 7, {63, 353}, {64, 2}},
      {{64, 100}, 0, {64, 100}, {64, 100}},
      {{1, 1}, 1, {0, 366}, {1, 2}},       // past the start of the range: a date no more
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from.year << "/" << c.from.day << " by " << c.days);
    EXPECT_EQ(stepBack(c.from, c.days), c.back);
    EXPECT_EQ(stepForward(c.from, c.days), c.forward);
  }
  EXPECT_FALSE(isDate(dayNumberOf(stepBack({1, 1}, 1))));
  EXPECT_FALSE(isDate(dayNumberOf(stepForward({179, 365}, 1))));
}

TEST(Calendar, WeekendsMoveToTheTradingDayBeforeOrAfter) {
  struct Case {
    YearDay date;
    YearDay last;
    YearDay next;
  };
  // December 14, 2026 is a Monday, day 348.
  const Case cases[] = {
      {{106, 348}, {106, 348}, {106, 348}},  // Monday stays
      {{106, 352}, {106, 352}, {106, 352}},  // Friday stays
      {{106, 353}, {106, 352}, {106, 355}},  // Saturday
      {{106, 354}, {106, 352}, {106, 355}},  // Sunday
      {{63, 1}, {62, 365}, {63, 3}},         // Saturday January 1, 1983
      {{80, 365}, {80, 364}, {81, 1}},       // Saturday December 30, 2000 (day 365 of 366)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.date.year << "/" << c.date.day);
    EXPECT_EQ(lastTradingDay(c.date), c.last);
    EXPECT_EQ(nextTradingDay(c.date), c.next);
  }
  EXPECT_EQ(weekday({106, 353}), kSaturday);
  EXPECT_EQ(weekday({106, 354}), kSunday);
}

struct NextDateCase {
  const char* from;
  float dayNumber;
  int periodDays;
  std::optional<float> expected;
};

const NextDateCase kNextDateCases[] = {
    {"Thursday 12-17-26, daily", 106351, 1, 106352},
    {"Friday 12-18-26, daily: the Monday after", 106352, 1, 106355},
    {"Friday 12-31-27, daily: over the new year's weekend", 107365, 1, 108003},
    {"Friday 12-25-26, weekly: into the next year", 106359, 7, 107001},
    {"Thursday 12-31-26, daily: day 365 to January 1", 106365, 1, 107001},
    {"Tuesday 12-31-24, day 366 of a leap year, daily", 104366, 1, 105001},
    {"not a date", 0, 1, std::nullopt},
    {"a day past the year's end is not a date", 106366, 1, std::nullopt},
};

TEST(Calendar, NextTradingDateStepsOnePeriodAndSkipsTheWeekend) {
  for (const NextDateCase& c : kNextDateCases) {
    SCOPED_TRACE(c.from);
    EXPECT_EQ(nextTradingDate(c.dayNumber, c.periodDays), c.expected);
  }
}

TEST(Calendar, LastTradingDayBeforeTodayForDailyAndWeeklyHistories) {
  struct Case {
    CalendarDate today;
    YearDay daily;
    YearDay weekly;
  };
  // The week of Monday December 14, 2026 (day 348) to Sunday December 20.
  const Case cases[] = {
      {{2026, 12, 14}, {106, 345}, {106, 345}},  // Monday: the Friday before
      {{2026, 12, 15}, {106, 348}, {106, 345}},
      {{2026, 12, 17}, {106, 350}, {106, 345}},
      {{2026, 12, 18}, {106, 351}, {106, 345}},  // Friday: weekly takes the week before's
      {{2026, 12, 19}, {106, 352}, {106, 352}},  // Saturday: this week's Friday
      {{2026, 12, 20}, {106, 352}, {106, 352}},  // Sunday
      {{2024, 1, 1}, {103, 363}, {103, 363}},    // Monday January 1: into the year before
      {{2024, 1, 2}, {104, 1}, {103, 363}},
      {{2021, 1, 1}, {100, 366}, {100, 360}},    // Friday after a leap year
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.today.month << "-" << c.today.day << "-" << c.today.year);
    const Today today = todayFrom(c.today);
    EXPECT_EQ(lastTradingDayBeforeToday(today, HistoryKind::kDaily), c.daily);
    EXPECT_EQ(lastTradingDayBeforeToday(today, HistoryKind::kWeekly), c.weekly);
    EXPECT_NE(weekday(lastTradingDayBeforeToday(today, HistoryKind::kDaily)), kSaturday);
    EXPECT_EQ(weekday(lastTradingDayBeforeToday(today, HistoryKind::kWeekly)), 5);
  }
}

// Walks every day from January 1, 1921 to December 31, 2099 one step at a time and compares
// it with the C library's calendar: day of the year, month and day, weekday and date text.
TEST(Calendar, EveryDayFrom1921To2099AgreesWithTheCLibrary) {
  YearDay date{kFirstYear, 1};
  int days = 0;
  while (date.year <= kLastYear) {
    std::tm tm{};
    tm.tm_year = 21;  // 1921
    tm.tm_mon = 0;
    tm.tm_mday = 1 + days;
    tm.tm_hour = 12;
    tm.tm_isdst = -1;
    ASSERT_NE(std::mktime(&tm), static_cast<std::time_t>(-1));
    ASSERT_EQ(date.year, tm.tm_year - 20) << "after " << days << " days";
    ASSERT_EQ(date.day, tm.tm_yday + 1) << "in " << 1900 + tm.tm_year;

    const MonthDay monthDay = monthDayOf(date);
    ASSERT_EQ(monthDay, (MonthDay{tm.tm_mon + 1, tm.tm_mday})) << date.year << "/" << date.day;
    ASSERT_EQ(weekday(date), tm.tm_wday == 0 ? 7 : tm.tm_wday) << date.year << "/" << date.day;

    const float dayNumber = dayNumberOf(date);
    ASSERT_EQ(dayNumberOf(date.year, monthDay.month, monthDay.day), dayNumber);
    ASSERT_EQ(yearDayOf(dayNumber), date);
    char text[40];
    std::snprintf(text, sizeof text, "%02d-%02d-%02d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year % 100);
    ASSERT_EQ(dateText(dayNumber), text);

    const YearDay next = stepForward(date, 1);
    ASSERT_EQ(stepBack(next, 1), date);
    date = next;
    ++days;
  }
  EXPECT_EQ(days, 179 * 365 + 44);  // 44 leap years from 1924 to 2096
}

}  // namespace
}  // namespace qk
