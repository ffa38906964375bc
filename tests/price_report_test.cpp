/*
 * Builds price histories with known dates and prices and checks the printed price report made from
 * them: how slots are split into pages, the page headers and the single slot lines. The history is
 * a ring, so the tests reach a slot through its chronological position, 1 for the oldest, and not
 * through its place in the vector. Expected header and slot lines are spelled out in full, since
 * the columns must line up on paper.
 */
#include "entry/price_report.h"

#include <gtest/gtest.h>

namespace qk::entry {
namespace {

// A daily ring of `n` slots dated on consecutive trading days up to Friday 12-18-26, the oldest
// at slot `oldest`, with closes in the newest `withData` slots.
PriceHistory dailyRing(int n, int withData, int oldest = 1) {
  PriceHistory history;
  history.header.slotCount = static_cast<std::int16_t>(n);
  // The latest slot is the one just before the oldest, going round the ring: with 150 slots and
  // the oldest at 37 it is slot 36, and with the oldest at 1 it is slot 150.
  history.header.latestSlot = static_cast<std::int16_t>(oldest == 1 ? n : oldest - 1);
  // The zero in the middle is an average that is not in use; the report has no column for it.
  history.header.averagePeriods = {10, 0, 50};
  history.slots.resize(static_cast<std::size_t>(n));
  // Day 352 of a 365-day year is December 18; year 106 prints as 26.
  YearDay date{106, 352};
  for (int position = n; position >= 1; --position) {
    // chronologicalSlot() counts slots from 1, the vector from 0.
    HistorySlot& slot = history.slots[static_cast<std::size_t>(chronologicalSlot(history.header, position) - 1)];
    slot.date = dayNumberOf(date);
    // For 150 slots with data in 100, positions 51 to 150 get prices and 1 to 50 only a date.
    if (position > n - withData) {
      slot.volume = 1234;
      slot.high = 21.5F;
      slot.low = 20.25F;
      slot.close = 21;
    }
    date = lastTradingDay(stepBack(date, 1));
  }
  return history;
}

IndexRecord security() {
  IndexRecord record;
  record.securityName = "INTL BUSINESS MACHINES  ";
  record.symbol = "   IBM";
  record.exchange = "NYSE";
  record.dividend = 2;
  record.earnings = 4;
  record.goalLow = 60;
  record.goalHigh = 80;
  return record;
}

TEST(PriceReport, AHundredDataSlotsFillTwoPages) {
  // Starting at 37, the newest 100 slots run from 87 to 150 and on from 1 to 36, so the report has
  // to cross the end of the ring.
  for (int oldest : {1, 37}) {
    SCOPED_TRACE(oldest);
    const PriceHistory history = dailyRing(150, 100, oldest);
    const std::vector<ReportPage> pages = priceReportPages(history, security(), headerFigures(21, security()));
    ASSERT_EQ(pages.size(), 2u);
    // Both pages come to 56 lines: 7 of header and 49 slots, then 5 and 51, together the 100 slots
    // with data.
    EXPECT_EQ(pages[0].header.size() + pages[0].lines.size(), 56u);
    EXPECT_EQ(pages[0].lines.size(), 49u);
    EXPECT_EQ(pages[1].header.size(), 5u);
    EXPECT_EQ(pages[1].lines.size(), 51u);
    EXPECT_EQ(pages[0].lines.front().substr(4, 8), "12-18-26") << "the latest slot first";
    EXPECT_EQ(pages[1].lines.back(), reportLine(history.slots[static_cast<std::size_t>(
                                          chronologicalSlot(history.header, 51) - 1)]))
        << "the oldest slot with data last";
  }
}

TEST(PriceReport, NoDataPrintsTheLatestSlotOnly) {
  const PriceHistory history = dailyRing(40, 0);
  // With no prices anywhere the report still needs one line, so the search for the oldest slot
  // falls back on the latest.
  EXPECT_EQ(oldestReportedSlot(history), history.header.latestSlot);
  const std::vector<ReportPage> pages = priceReportPages(history, security(), headerFigures(0, security()));
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].lines.size(), 1u);
}

TEST(PriceReport, FirstPageHeader) {
  PriceHistory history = dailyRing(40, 40);
  IndexRecord record = security();
  record.goalLow = 0;  // a single goal stands for both
  const std::vector<std::string> header = reportHeader(history.header, record, headerFigures(40, record), true);
  ASSERT_EQ(header.size(), 7u);
  EXPECT_EQ(header[0], "    INTL BUSINESS MACHINES      IBM (NYSE)           ANNUAL EARNINGS =  4.00");
  EXPECT_EQ(header[1], "    3-5 YEAR PRICE GOAL 80 - 80      20% TO  20%     ANNUAL DIVIDEND =  2.00");
  // At a price of 40, earnings of 4 give a P/E of 10.0 and a dividend of 2 gives a yield of 5.00
  // percent.
  EXPECT_EQ(header[2], std::string(53, ' ') + "P/E = 10.0  YLD =  5.00");
  EXPECT_EQ(header[3], "    " + std::string(72, '-'));
  EXPECT_EQ(header[4], std::string(15, ' ') + "VOLUME" + std::string(39, ' ') + "MOVING AVERAGES");
  EXPECT_EQ(header[5], "      DATE      100's       HIGH       LOW       CLOSE     10-DAY     50-DAY");
  history.header.period = kWeeklyPeriod;
  const std::vector<std::string> later = reportHeader(history.header, record, headerFigures(40, record), false);
  // Later pages leave out the two lines with the goal, dividend, P/E and yield, so the column
  // titles move from index 5 to 3.
  ASSERT_EQ(later.size(), 5u);
  EXPECT_EQ(later[0], "    INTL BUSINESS MACHINES      IBM (NYSE)");
  EXPECT_EQ(later[3], "      DATE      100's       HIGH       LOW       CLOSE    10-WEEK    50-WEEK");
}

TEST(PriceReport, PaperThresholdsAndMissingGoals) {
  const PriceHistory history = dailyRing(40, 40);
  IndexRecord record = security();
  record.earnings = 0.2F;  // P/E 99.7: NMF on paper
  record.goalLow = record.goalHigh = 0;
  record.exchange = "    ";
  const std::vector<std::string> header = reportHeader(history.header, record, headerFigures(19.94F, record), true);
  // A blank exchange drops the brackets as well.
  EXPECT_EQ(header[0].substr(0, 36), "    INTL BUSINESS MACHINES      IBM ");
  EXPECT_EQ(header[0].size(), 53u + std::string("ANNUAL EARNINGS =  0.20").size());
  EXPECT_EQ(header[1], std::string(53, ' ') + "ANNUAL DIVIDEND =  2.00");
  // 2 / 19.94 is 10.03 percent; from 10 up the yield shows one decimal, which keeps it four
  // characters wide.
  EXPECT_EQ(header[2].substr(53), "P/E = NMF   YLD =  10.0");
}

TEST(PriceReport, SlotLines) {
  // The unused second average is skipped without a gap, matching the titles, and 19.0625 rounds up
  // to 19.063.
  EXPECT_EQ(reportLine({106352, 1234, 21.5F, 20.25F, 21, 20.5F, 0, 19.0625F}),
            "    12-18-26     1234     21.500     20.250     21.000     20.500     19.063");
  // A close of -1 marks a holiday: the word replaces the prices, while date and volume still
  // print. A zero date, as in the next line, leaves the date blank.
  EXPECT_EQ(reportLine({106351, 0, 0, 0, -1, 0, 0, 0}), "    12-17-26        0" + std::string(26, ' ') + "holiday");
  EXPECT_EQ(reportLine({0, 0, 0, 0, 0, 0, 0, 0}), "                    0      0.000      0.000      0.000");
}

}  // namespace
}  // namespace qk::entry
