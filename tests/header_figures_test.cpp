/*
 * Checks the figures computed from a closing price and an index record, and the short texts made
 * from them. headerFigures() does the arithmetic once, and the text functions then choose between
 * a number, NMF and blanks. The P/E and yield texts are four characters wide in each case here.
 */
#include "entry/header_figures.h"

#include <gtest/gtest.h>

namespace qk::entry {
namespace {

IndexRecord values(float dividend, float earnings, float goalLow, float goalHigh) {
  IndexRecord record;
  record.dividend = dividend;
  record.earnings = earnings;
  record.goalLow = goalLow;
  record.goalHigh = goalHigh;
  return record;
}

struct FiguresCase {
  const char* what;
  float close;
  IndexRecord values;
  const char* returns;
  const char* priceEarnings;
  const char* yield;
};

// In the negative row (20/40)^0.2 = 0.871 gives -13 and 40/40 gives 0, with no yield to add. A
// price of 0.125 is exactly 1/8 and is still computed: 10/0.125 is a yield of 8000%, too large for
// either text, whereas the price of 0.1 shows 0.00.
const FiguresCase kFiguresCases[] = {
    // Yield 2/40 = 5%; (60/40)^0.2 = 1.0845 gives 8.45 + 5 = 13; (80/40)^0.2 = 1.1487 gives 20.
    {"both goals", 40, values(2, 4, 60, 80), " 13% TO 20%", "10.0", "5.00"},
    {"a single positive goal stands for both", 40, values(2, 4, 0, 80), " 20% TO 20%", "10.0", "5.00"},
    {"a goal below the price gives a negative return", 40, values(0, 4, 20, 40), "-13% TO 0%", "10.0",
     "0.00"},
    {"no goal", 40, values(2, 4, 0, 0), " NMF", "10.0", "5.00"},
    {"a price below 1/8: no yield, no returns", 0.1F, values(2, 0, 60, 80), " NMF", "NMF ", "0.00"},
    {"a return beyond 999", 0.125F, values(10, 0, 1000, 1000), " NMF", "NMF ", "    "},
    {"earnings below 0.01", 40, values(0, 0.001F, 0, 0), " NMF", "NMF ", "0.00"},
    {"P/E below 9.995", 40, values(0, 5, 0, 0), " NMF", "8.00", "0.00"},
    {"P/E from 99.95", 40, values(0, 0.4F, 0, 0), " NMF", "NMF ", "0.00"},
    {"yield from 99.95", 1, values(2, 4, 0, 0), " NMF", "0.25", "    "},
    {"yield from 9.995", 10, values(1, 4, 0, 0), " NMF", "2.50", "10.0"},
    // 46.125 / 2.5 = 18.45, held as 18.4500008 and shown from its shortest form, an exact half.
    {"a P/E of an exact half rounds up", 46.125F, values(0, 2.5F, 0, 0), " NMF", "18.5", "0.00"},
};

TEST(HeaderFigures, TextsOfRowTwo) {
  for (const FiguresCase& c : kFiguresCases) {
    SCOPED_TRACE(c.what);
    const HeaderFigures figures = headerFigures(c.close, c.values);
    EXPECT_EQ(returnsText(figures), c.returns);
    EXPECT_EQ(priceEarningsText(figures.priceEarnings), c.priceEarnings);
    EXPECT_EQ(yieldText(figures.yield), c.yield);
  }
}

TEST(HeaderFigures, ASingleGoalIsCopiedOnlyWhereReturnsAreComputed) {
  const HeaderFigures priced = headerFigures(40, values(0, 0, 0, 80));
  EXPECT_EQ(priced.goalLow, 80);
  EXPECT_EQ(priced.goalHigh, 80);
  // 0.1 is under 1/8, so no returns are computed and the low goal stays 0; at 40 it took the high
  // goal's 80.
  const HeaderFigures cheap = headerFigures(0.1F, values(0, 0, 0, 80));
  EXPECT_EQ(cheap.goalLow, 0);
  EXPECT_EQ(cheap.goalHigh, 80);
}

TEST(HeaderFigures, ThresholdsOfTheFormats) {
  // With two decimals 9.995 would round to 10.00, one character too wide, so the text changes to
  // one decimal there.
  EXPECT_EQ(priceEarningsText(9.995F), "10.0");
  EXPECT_EQ(priceEarningsText(9.99F), "9.99");
  EXPECT_EQ(priceEarningsText(99.94F), "99.9");
  EXPECT_EQ(yieldText(-1), "    ");
}

}  // namespace
}  // namespace qk::entry
