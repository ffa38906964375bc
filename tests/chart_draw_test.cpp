/*
 * Checks a drawn price chart by reading back pixels and text cells. A test fills history slots
 * through the fixture, draws with drawNew() or draw(), and compares the rows of one colour in a
 * column, the pixel set of a colour or the printed text with values worked out by hand. Rows grow
 * downwards: prices are scaled between rows 139 and 19, volumes rise from the axis on row 171, and
 * CINT in the notes rounds halves to even. Settings made on the fixture carry over to later
 * drawings in the same test.
 */
#include "entry/chart_draw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "tests/chart_test_fixture.h"

namespace qk::testing {
namespace {

using entry::ChartView;

// Colour values as pixel() returns them. Schemes 1 and 2 share the pair 1 and 2 for the other two
// names, so the test drawn in scheme 2 can use them as well.
constexpr int kBars = 3;         // bars, ticks, axes, grid and text
constexpr int kFirstAverage = 1;  // in scheme 1; also the limit line
constexpr int kLastAverage = 2;   // in scheme 1; also the date ticks

// The rows of the price labels' grid lines: six linear ones, seven logarithmic ones for the
// range 10 to 40 and seven evenly spread when the ratio is not formed.
const std::vector<int> kLinearGrid = {19, 43, 67, 91, 115, 139};
// For 15 the row is 139 − CINT(120 × LN 1.5 ÷ LN 4) = 139 − 35 = 104. Equal price steps crowd
// together towards the top.
const std::vector<int> kTenToFortyGrid = {19, 31, 44, 60, 79, 104, 139};
const std::vector<int> kEvenLogGrid = {19, 39, 59, 79, 99, 119, 139};

// `rows` joined by the grid's rows when column x holds the grid's dots (every sixth).
std::vector<int> withGrid(int x, std::vector<int> rows, const std::vector<int>& grid) {
  // Grid dots have the bars' colour, so a grid column shows both. A bar or tick may lie on a grid
  // row, and that row must be listed once.
  if (x % 6 == 0) rows.insert(rows.end(), grid.begin(), grid.end());
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

// Five slots, the latest at slot 2 so that the view wraps past slot 5. A view of all five at
// spacing 10 puts them at x = 223, 233, 243, 253, 263.
class FiveSlotChart : public ::testing::Test, public ChartFixture {
 public:
  // Position 1 is the oldest slot and position 5 the latest, so positions 1 to 5 are slots 3, 4,
  // 5, 1 and 2.
  FiveSlotChart() : ChartFixture(5, 2) {}
  // None of these five columns is a multiple of six, so the bars miss the grid dots. Of the close
  // ticks one pixel to the right, those of positions 2 and 5 (x 234 and 264) fall on grid columns.
  static int xOf(int position) { return 213 + 10 * position; }
  ChartView endingAt(int position, int count) const {
    // The fields are right end, left end, count and spacing. endingAt(4, 4) covers positions 1 to
    // 4 and so leaves out the latest date.
    return ChartView{slotAt(position), slotAt(position - count + 1), count, 10};
  }
  // Lows 10 and highs 22 everywhere: the linear factor is 120 ÷ 12 = 10 rows a dollar.
  void pricedFrom10To22() {
    for (int position = 1; position <= 5; ++position) priced(position, 10, 22, 16);
  }
};

// The linear scale from 10 to 22: y(p) = 139 − CINT((p − 10) × 10).
TEST_F(FiveSlotChart, LinearBarsCloseTicksAndVolumeBarsStandOnTheirRows) {
  // Volume 100 is the smallest and gives 171 − 0, so this slot shows no volume bar above the axis.
  priced(1, 10, 12, 10.25F, 100);  // close: 139 − CINT(2.5) = 137, the half to even
  holiday(2);
  // 145 lies between the volumes 100 and 160 of the priced slots, so it could not move the volume
  // scale even if it were counted.
  at(2).volume = 145;               // a holiday draws no volume bar, whatever it holds
  priced(3, 13, 16, 15, 130);       // volume: 171 − CINT(30 ÷ 60 × 30) = 156
  at(4).volume = 115;               // an empty slot: 171 − CINT(7.5) = 163, no price bar
  priced(5, 20, 22, 21, 160);
  drawNew();
  // The expected columns assume this spacing and count, so the test stops here if either differs.
  ASSERT_EQ(drawn.spacing, 10);
  ASSERT_EQ(drawn.count, 5);

  EXPECT_EQ(rowsOf(xOf(1), kBars), rowRange(119, 139));
  EXPECT_EQ(rowsOf(xOf(1) + 1, kBars), std::vector<int>{137});
  EXPECT_EQ(rowsOf(xOf(2), kBars), std::vector<int>{});
  EXPECT_EQ(rowsOf(xOf(2) + 1, kBars), kLinearGrid);  // x = 234 holds only the grid's dots
  // Low 13 gives 139 − 30 = 109 and high 16 gives 139 − 60 = 79. The volume bar is a second piece
  // in the same column and ends on 170, just above the axis.
  std::vector<int> third = rowRange(79, 109);
  for (int y : rowRange(156, 170)) third.push_back(y);
  EXPECT_EQ(rowsOf(xOf(3), kBars), third);
  EXPECT_EQ(rowsOf(xOf(3) + 1, kBars), std::vector<int>{89});
  EXPECT_EQ(rowsOf(xOf(4), kBars), rowRange(163, 170));
  EXPECT_EQ(rowsOf(xOf(4) + 1, kBars), std::vector<int>{});
  std::vector<int> fifth = rowRange(19, 39);
  for (int y : rowRange(141, 170)) fifth.push_back(y);
  EXPECT_EQ(rowsOf(xOf(5), kBars), fifth);
  EXPECT_EQ(rowsOf(xOf(5) + 1, kBars), withGrid(264, {29}, kLinearGrid));
}

// Five steps of 2.40 from 10 to 22 lie 24 rows apart. Text cells are 8 pixels high, so a label's
// text row is the whole part of y ÷ 8, plus 1: y 115 gives row 15.
TEST_F(FiveSlotChart, LinearPriceLabelsGridAndTicksStandOnSixEvenRows) {
  pricedFrom10To22();
  drawNew();
  const struct {
    int y;
    int row;
    const char* label;
  } kMarks[] = {{139, 18, "10.00"}, {115, 15, "12.40"}, {91, 12, "14.80"},
                {67, 9, "17.20"},   {43, 6, "19.60"},   {19, 3, "22.00"}};
  for (const auto& mark : kMarks) {
    SCOPED_TRACE(mark.label);
    EXPECT_EQ(text(mark.row, 36, 5), mark.label);
    EXPECT_EQ(screen.pixel(0, mark.y), kBars);
    // Pixel 3 lies between two grid dots, 271 and 273 between the last dot and the tick, which
    // crosses the axis from x 274 to 276.
    EXPECT_EQ(screen.pixel(3, mark.y), 0);
    EXPECT_EQ(screen.pixel(270, mark.y), kBars);
    EXPECT_EQ(screen.pixel(271, mark.y), 0);
    EXPECT_EQ(screen.pixel(273, mark.y), 0);
    EXPECT_EQ(screen.pixel(274, mark.y), kBars);
    EXPECT_EQ(screen.pixel(276, mark.y), kBars);
    EXPECT_EQ(screen.pixel(277, mark.y), 0);
    EXPECT_EQ(screen.pixel(6, mark.y + 1), 0);
  }
  // The axes: row 171 from x 0 to 275 (the date ticks aside), x 275 from row 16 down.
  EXPECT_EQ(screen.pixel(0, 171), kBars);
  EXPECT_EQ(screen.pixel(275, 171), kBars);
  EXPECT_EQ(screen.pixel(276, 171), 0);
  // The wider range 0 to 175 shows where the axis starts and stops.
  EXPECT_EQ(rowsOf(275, kBars, 0, 175), rowRange(16, 171));
}

TEST_F(FiveSlotChart, LogarithmicBarsLabelsAndVolumesFollowTheRatios) {
  logarithmic();
  // Lowest 10, highest 40: y(p) = 139 − CINT(120 × LN(p ÷ 10) ÷ LN 4), so 20 is on row 79.
  priced(1, 10, 20, 20, 100);
  holiday(2);
  priced(3, 20, 40, 40, 200);  // volume: 171 − CINT(30 × LN 2 ÷ LN 8) = 161
  at(4).volume = 400;          // 151
  priced(5, 40, 40, 40, 800);  // both ends on row 19: the bar covers 18 to 20
  drawNew();

  EXPECT_EQ(rowsOf(xOf(1), kBars), rowRange(79, 139));
  EXPECT_EQ(rowsOf(xOf(1) + 1, kBars), std::vector<int>{79});
  EXPECT_EQ(rowsOf(xOf(2), kBars), std::vector<int>{});
  std::vector<int> third = rowRange(19, 79);
  for (int y : rowRange(161, 170)) third.push_back(y);
  EXPECT_EQ(rowsOf(xOf(3), kBars), third);
  EXPECT_EQ(rowsOf(xOf(4), kBars), rowRange(151, 170));
  std::vector<int> fifth = rowRange(18, 20);
  for (int y : rowRange(141, 170)) fifth.push_back(y);
  EXPECT_EQ(rowsOf(xOf(5), kBars), fifth);
  // The close's tick falls on grid row 19, so withGrid() folds the two into one entry.
  EXPECT_EQ(rowsOf(xOf(5) + 1, kBars), withGrid(264, {19}, kTenToFortyGrid));

  // Seven labels at 10, 15, ... 40, each on the row of its price.
  const struct {
    int y;
    int row;
    const char* label;
  } kMarks[] = {{139, 18, "10.00"}, {104, 14, "15.00"}, {79, 10, "20.00"}, {60, 8, "25.00"},
                {44, 6, "30.00"},   {31, 4, "35.00"},   {19, 3, "40.00"}};
  for (const auto& mark : kMarks) {
    SCOPED_TRACE(mark.label);
    EXPECT_EQ(text(mark.row, 36, 5), mark.label);
    EXPECT_EQ(screen.pixel(6, mark.y), kBars);
    EXPECT_EQ(screen.pixel(274, mark.y), kBars);
  }
  // With volumes from 100 to 800 the figures read 10 and 80, padded with blanks to five cells.
  EXPECT_EQ(text(19, 36, 4), "max=");
  EXPECT_EQ(text(20, 36, 5), "80   ");
  EXPECT_EQ(text(21, 36, 4), "min=");
  EXPECT_EQ(text(22, 36, 5), "10   ");
}

// With the lowest and highest price equal, the scale factor would divide by zero. The linear scale
// then puts all prices on row 139, while the logarithmic one draws no prices but keeps its grid
// and labels.
TEST_F(FiveSlotChart, EqualPricesGiveNoRatio) {
  for (int position : {1, 3, 5}) {
    priced(position, 15, 15, 15);
    averages(position, 15, 15);
  }
  SCOPED_TRACE("linear: every bar around row 139, labels all 15.00");
  drawNew();
  for (int position : {1, 3, 5}) {
    const int x = xOf(position);
    // A bar with both ends on row 139 covers 138 to 140, and the first average's dash at x − 1 and
    // x takes the middle pixel.
    EXPECT_EQ(rowsOf(x, kBars), std::vector<int>({138, 140}));  // row 139 holds the dash
    EXPECT_EQ(screen.pixel(x - 1, 139), kFirstAverage);
    EXPECT_EQ(screen.pixel(x, 139), kFirstAverage);
    EXPECT_EQ(rowsOf(x + 1, kBars), withGrid(x + 1, {139}, kLinearGrid));
  }
  for (int row : {18, 15, 12, 9, 6, 3}) EXPECT_EQ(text(row, 36, 5), "15.00");

  // The trace above is still in scope, so a failure from here on shows both texts.
  SCOPED_TRACE("logarithmic: no bars, no averages, labels on even rows");
  logarithmic();
  drawNew();
  for (int position = 1; position <= 5; ++position) {
    EXPECT_EQ(rowsOf(xOf(position), kBars), std::vector<int>{});
    EXPECT_EQ(rowsOf(xOf(position) + 1, kBars), withGrid(xOf(position) + 1, {}, kEvenLogGrid));
  }
  EXPECT_EQ(pixelsOf(kFirstAverage, 16, 170), PixelSet{});
  // Rows 16 to 170 leave out the date ticks on rows 171 to 174, which have this colour too.
  EXPECT_EQ(pixelsOf(kLastAverage, 16, 170), PixelSet{});
  const int kRows[] = {139, 119, 99, 79, 59, 39, 19};
  const int kTextRows[] = {18, 15, 13, 10, 8, 5, 3};
  for (int k = 0; k < 7; ++k) {
    EXPECT_EQ(text(kTextRows[k], 36, 5), "15.00");
    EXPECT_EQ(screen.pixel(0, kRows[k]), kBars);
    EXPECT_EQ(screen.pixel(274, kRows[k]), kBars);
  }
}

// From 10 to 20000 the labels from the fourth on are 9999.5 or more.
TEST_F(FiveSlotChart, PricesWithoutALabelKeepTheirGridLineOnlyOnLogarithmicScales) {
  priced(1, 10, 20, 15);
  priced(5, 10000, 20000, 15000);
  drawNew();
  EXPECT_EQ(text(18, 36, 5), "10.00");
  // The linear step is 19990 ÷ 5 = 3998, giving 10, 4008, 8006 and then 12004, which gets neither
  // a label nor a grid line.
  EXPECT_EQ(text(15, 36, 4), "4008");
  EXPECT_EQ(text(12, 36, 4), "8006");
  for (int row : {9, 6, 3}) EXPECT_FALSE(screen.textPrinted(row, 36)) << row;
  EXPECT_EQ(rowsOf(6, kBars), std::vector<int>({91, 115, 139}));
  EXPECT_EQ(rowsOf(274, kBars), std::vector<int>({91, 115, 139}));

  logarithmic();
  drawNew();
  // 139 − CINT(120 × LN(v ÷ 10) ÷ LN 2000) for v = 10, 3341.67, 6673.33, ... 20000.
  EXPECT_EQ(rowsOf(6, kBars), std::vector<int>({19, 22, 25, 30, 36, 47, 139}));
  EXPECT_EQ(text(18, 36, 5), "10.00");
  EXPECT_EQ(text(6, 36, 4), "3342");
  EXPECT_EQ(text(5, 36, 4), "6673");
  // The logarithmic step is 19990 ÷ 6 = 3331.67. The four prices from 10005 up keep their grid
  // rows 30, 25, 22 and 19, which belong to text rows 4 and 3, but print nothing there.
  EXPECT_FALSE(screen.textPrinted(4, 36));
  EXPECT_FALSE(screen.textPrinted(3, 36));
}

// Averages at 22.3, 22.4, 9.3 and 9.2 fall on rows 16, 15, 146 and 147: only 16 and 146 are
// inside the chart.
TEST_F(FiveSlotChart, AveragesShowOnlyStrictlyBetweenRows15And147) {
  pricedFrom10To22();
  const float first[] = {22.3F, 22.4F, 9.3F, 9.2F, 12};
  const float last[] = {22.3F, 22.4F, 20, 9.3F, 9.2F};
  for (int position = 1; position <= 5; ++position)
    averages(position, first[position - 1], last[position - 1]);
  drawNew();
  // The first average is a separate two-pixel dash for a slot, so a point outside the chart loses
  // its own dash and no other.
  const PixelSet dashes = {{222, 16}, {223, 16}, {242, 146}, {243, 146}, {262, 119}, {263, 119}};
  EXPECT_EQ(pixelsOf(kFirstAverage), dashes);
  // Only the third and fourth points both lie inside.
  EXPECT_EQ(pixelsOf(kLastAverage, 16, 170), linePixels({{{243, 39}, {253, 146}}}));
}

// The line bridges position 2 and is cut at positions 4 and 6. Positions 5 and 7 are left without
// a neighbour to join, so they show nothing.
TEST(ChartAverages, AHolidayKeepsTheLastAverageLineAndAnEmptySlotOrMissingAverageBreaksIt) {
  ChartFixture chart(7, 7);  // x = 203, 213, ... 263
  for (int position = 1; position <= 7; ++position) {
    chart.priced(position, 10, 22, 16);
    chart.averages(position, 0, 16);  // row 79
  }
  chart.holiday(2);
  chart.at(4) = HistorySlot{chart.at(4).date};
  // A zero average counts as missing although the slot keeps its prices.
  chart.averages(6, 0, 0);
  chart.drawNew();
  EXPECT_EQ(chart.pixelsOf(kLastAverage, 16, 170), linePixels({{{203, 79}, {223, 79}}}));
  EXPECT_EQ(chart.rowsOf(213, kBars), std::vector<int>{});
  EXPECT_EQ(chart.rowsOf(233, kBars), std::vector<int>{});
}

// A low of 0 must not become the chart's lowest price either: close 12 stands on 139 − (12 − 10) ×
// 10 = 119 because the scale still starts at 10.
TEST(ChartAverages, ASlotWithoutALowIsDrawnFromItsClose) {
  ChartFixture chart(3, 3);  // x = 243, 253, 263
  chart.priced(1, 10, 22, 16);
  chart.priced(2, 0, 20, 12);  // the bar runs from the close's row 119 to 39
  chart.priced(3, 10, 22, 16);
  chart.drawNew();
  EXPECT_EQ(chart.rowsOf(253, kBars), rowRange(39, 119));
}

TEST_F(FiveSlotChart, TheLimitLineIsDottedOnTheRowOfTheAbsoluteLimit) {
  pricedFrom10To22();
  PixelSet dots;
  // The absolute limit 12.5 lies on 139 − 25 = 114. No averages are set, so nothing else in the
  // chart has this colour.
  for (int x = 0; x <= 272; x += 2) dots.insert({x, 114});
  for (const float limit : {12.5F, -12.5F}) {
    SCOPED_TRACE(limit);
    s.selected.record.limitPrice = limit;
    drawNew();
    EXPECT_EQ(pixelsOf(kFirstAverage), dots);
  }
  // The loop ended with −12.5: the line takes the absolute value, but the header keeps the sign.
  EXPECT_EQ(text(2, 28, 13), "LIMIT=-12.500");

  SCOPED_TRACE("a view before the latest date, a limit off the chart, one below 0.01");
  draw(endingAt(4, 4));
  EXPECT_EQ(pixelsOf(kFirstAverage), PixelSet{});
  s.selected.record.limitPrice = 30;  // row −61
  drawNew();
  EXPECT_EQ(pixelsOf(kFirstAverage), PixelSet{});
  s.selected.record.limitPrice = 0.005F;
  drawNew();
  EXPECT_EQ(pixelsOf(kFirstAverage), PixelSet{});

  SCOPED_TRACE("logarithmic: 20 between 10 and 40 lies on row 79");
  logarithmic();
  // Raises the highest price to 40 while the lowest stays 10, so 20 is halfway up the logarithmic
  // scale.
  priced(5, 10, 40, 20);
  s.selected.record.limitPrice = 20;
  drawNew();
  EXPECT_TRUE(pixelsOf(kFirstAverage).contains({0, 79}));
  EXPECT_TRUE(pixelsOf(kFirstAverage).contains({272, 79}));
  // One dot at each even x from 0 to 272 makes 272 ÷ 2 + 1 = 137.
  EXPECT_EQ(pixelsOf(kFirstAverage).size(), 137U);
}

TEST_F(FiveSlotChart, TitleAndHeaderFigures) {
  pricedFrom10To22();
  priced(5, 10, 40, 40);  // the latest close: P/E 40 ÷ 4, yield 2 ÷ 40
  IndexRecord& security = s.selected.record;
  security.exchange = "NYSE";
  security.earnings = 4;
  security.dividend = 2;
  security.goalLow = 60;
  security.goalHigh = 80;
  security.limitPrice = 12.5F;
  drawNew();
  EXPECT_EQ(text(1, 1, 24), "INTL BUSINESS MACHINES  ");
  EXPECT_EQ(text(1, 29, 12), "   IBM(NYSE)");
  EXPECT_EQ(text(2, 1, 7), "PE=10.0");
  EXPECT_EQ(text(2, 9, 6), "Y=5.00");
  EXPECT_EQ(text(2, 16, 11), " 13% TO 20%");
  EXPECT_EQ(text(2, 29, 12), "LIMIT=12.500");

  SCOPED_TRACE("no exchange, no goals; then a view that ends before the latest date");
  // Four blanks count as no exchange. Zero goals drop the percentage range, while the yield stays.
  security.exchange = "    ";
  security.goalLow = security.goalHigh = 0;
  drawNew();
  EXPECT_EQ(text(1, 35, 6), "   IBM");
  EXPECT_FALSE(screen.textPrinted(1, 34));
  EXPECT_FALSE(screen.textPrinted(2, 16));
  EXPECT_EQ(text(2, 9, 6), "Y=5.00");
  draw(endingAt(4, 4));
  for (int column = 1; column <= 40; ++column) EXPECT_FALSE(screen.textPrinted(2, column)) << column;
  EXPECT_EQ(text(1, 1, 4), "INTL");
}

TEST_F(FiveSlotChart, TheHoldingStandsOnRows3And4OnlyAtTheLatestDate) {
  pricedFrom10To22();
  const entry::HoldingLines holding{"200 @ 12.50", "03-14-26"};
  draw(entry::newChartView(s.history), '1', holding);
  EXPECT_EQ(text(3, 1, 11), "200 @ 12.50");
  EXPECT_EQ(text(4, 1, 8), "03-14-26");
  draw(endingAt(4, 4), '1', holding);
  EXPECT_FALSE(screen.textPrinted(3, 1));
  EXPECT_FALSE(screen.textPrinted(4, 1));
}

TEST_F(FiveSlotChart, DateLabelsStartAtTheFirstCloseOfTheView) {
  at(1).volume = 100;  // no close: moved past
  holiday(2);
  for (int position = 3; position <= 5; ++position) priced(position, 10, 22, 16);
  draw(endingAt(5, 5));
  // drawn is the view after drawing. Its left end has moved past positions 1 and 2, which have no
  // close, and its count has shrunk from 5 to 3.
  EXPECT_EQ(drawn.leftEnd, slotAt(3));
  EXPECT_EQ(drawn.count, 3);
  // 273 − 3 × 10 = 243 leaves room for no label but the right end's.
  EXPECT_EQ(pixelsOf(kLastAverage), PixelSet({{263, 171}, {263, 172}, {263, 173}, {263, 174}}));
  EXPECT_EQ(text(23, 33, 4), "1218");
  EXPECT_EQ(text(24, 34, 2), "26");
  EXPECT_EQ(rowsOf(xOf(3), kBars), rowRange(19, 139));  // the bars keep their places
}

TEST_F(FiveSlotChart, DateLabelsOfAViewWhoseOnlyCloseIsAtTheRightEndStartThere) {
  priced(5, 10, 22, 16);
  draw(endingAt(5, 5));
  // The left end stops at the right end, so the count is 1 and never 0.
  EXPECT_EQ(drawn, (ChartView{slotAt(5), slotAt(5), 1, 10}));
  EXPECT_EQ(pixelsOf(kLastAverage), PixelSet({{263, 171}, {263, 172}, {263, 173}, {263, 174}}));
}

TEST_F(FiveSlotChart, DateLabelsOfAViewWithoutACloseKeepTheView) {
  for (int position = 1; position <= 5; ++position) at(position).volume = 100;
  draw(endingAt(5, 5));
  EXPECT_EQ(drawn, endingAt(5, 5));
  // 273 − 50 = 223: one label at the left end, and the right end's.
  PixelSet ticks;
  for (int x : {223, 263})
    for (int y = 171; y <= 174; ++y) ticks.insert({x, y});
  EXPECT_EQ(pixelsOf(kLastAverage), ticks);
  // The label at x 223 starts in text column 223 ÷ 8 + 1 = 28, with the year one column further
  // on.
  EXPECT_EQ(text(23, 28, 4), "1214");
  EXPECT_EQ(text(24, 29, 2), "26");
  EXPECT_EQ(text(23, 33, 4), "1218");
}

// Ninety slots take 270 pixels, so the first stands at 273 − 270 = 3. Fifteen slots are 45 pixels
// and three trading weeks, as from 08-17 to 09-07.
TEST(ChartDates, NinetySlotsAtSpacing3GetSixSpreadLabelsAndTheRightEnd) {
  ChartFixture chart(100, 100);
  for (int position = 1; position <= 100; ++position) chart.priced(position, 10, 22, 16);
  chart.drawNew('2');
  ASSERT_EQ(chart.drawn.spacing, 3);
  ASSERT_EQ(chart.drawn.count, 90);
  // From x0 = 3: (33 − 0) ÷ 5 = 6 labels, every 15 slots; the right end at 270.
  const struct {
    int x;
    const char* monthDay;
  } kLabels[] = {{3, "0817"},   {48, "0907"},  {93, "0928"}, {138, "1019"},
                 {183, "1109"}, {228, "1130"}, {270, "1218"}};
  PixelSet ticks;
  for (const auto& label : kLabels) {
    SCOPED_TRACE(label.monthDay);
    EXPECT_EQ(chart.text(23, label.x / 8 + 1, 4), label.monthDay);
    EXPECT_EQ(chart.text(24, label.x / 8 + 2, 2), "26");
    for (int y = 171; y <= 174; ++y) ticks.insert({label.x, y});
  }
  EXPECT_EQ(chart.pixelsOf(kLastAverage, 171, 175), ticks);
}

// The characters 5, blank and slash have no scheme of their own and get the colours of 0.
TEST(ChartColours, SchemesByDigitAndTheScreenTakesThem) {
  const struct {
    char digit;
    entry::ChartColours colours;
  } kCases[] = {{'0', {0, 1, 3, 3, false}}, {'1', {0, 1, 1, 2, true}}, {'2', {0, 0, 1, 2, true}},
                {'3', {1, 1, 1, 2, true}},  {'4', {1, 0, 1, 2, true}}, {'5', {0, 1, 3, 3, false}},
                {' ', {0, 1, 3, 3, false}}, {'/', {0, 1, 3, 3, false}}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.digit);
    EXPECT_EQ(entry::chartColours(c.digit), c.colours);
    GraphicsScreen screen;
    // Starts from a background and a signal unlike the expected ones, so that a setting left
    // unapplied shows.
    screen.setBackground(7);
    screen.setColourSignal(!c.colours.colourSignal);
    entry::applyChartColours(screen, c.colours);
    EXPECT_EQ(screen.background(), c.colours.background);
    EXPECT_EQ(screen.palette(), c.colours.palette);
    EXPECT_EQ(screen.colourSignal(), c.colours.colourSignal);
  }
}

// Pixels in the slots' area (x 1..273, rows 16..170) off the dotted grid columns.
int pixelsBesideTheGrid(const GraphicsScreen& screen) {
  // Grid dots can be there without any prices, so their columns are skipped.
  int found = 0;
  for (int y = 16; y <= 170; ++y)
    for (int x = 1; x <= 273; ++x)
      if (x % 6 != 0 && screen.pixel(x, y) != 0) ++found;
  return found;
}

TEST(ChartOddHistories, DrawOnlyWhatTheirValuesAllow) {
  const struct {
    const char* what;
    std::function<void(ChartFixture&, int)> fill;
    // False demands that the slots' area stays empty. True merely lifts that check and does not
    // demand pixels.
    bool anythingInTheSlots;
  } kCases[] = {
      {"only holidays", [](ChartFixture& c, int p) { c.holiday(p); }, false},
      {"only empty slots", [](ChartFixture&, int) {}, false},
      {"tiny values", [](ChartFixture& c, int p) { c.priced(p, 1e-30F, 1e-30F, 1e-30F, 1e-30F); }, false},
      {"huge values", [](ChartFixture& c, int p) { c.priced(p, 1e30F, 1e30F, 1e30F, 1e30F); }, true},
      {"huge highs over small lows",
       [](ChartFixture& c, int p) {
         // 3e38 is close to the largest float, about 3.4e38, so adding two such values in float
         // overflows. Odd and even positions differ so that highs and volumes have a spread.
         c.priced(p, 0.01F, p % 2 ? 1e30F : 3e38F, 1, p % 2 ? 1 : 3e38F);
         c.averages(p, 1e30F, 3e38F);
       },
       true},
      {"negative highs", [](ChartFixture& c, int p) { c.priced(p, 5, -1e30F, 5, -5); }, true},
  };
  for (const auto& c : kCases) {
    for (const bool logarithmic : {false, true}) {
      for (const int spacing : {10, 3, 1}) {
        SCOPED_TRACE(std::string(c.what) + (logarithmic ? " log " : " linear ") + std::to_string(spacing));
        ChartFixture chart(319, 17);
        for (int position = 1; position <= 319; ++position) c.fill(chart, position);
        if (logarithmic) chart.logarithmic();
        // Limit dots stand on even columns, many of them off the grid, so a limit line drawn
        // without prices would be counted by pixelsBesideTheGrid().
        chart.s.selected.record.limitPrice = -9999;
        ChartView view = entry::newChartView(chart.s.history);
        // newChartView() gives a view with a spacing of its own, so the one under test is set
        // afterwards and before drawing.
        entry::changeSpacing(view, chart.s.history, spacing);
        chart.draw(view);
        EXPECT_GE(chart.drawn.count, 1);
        EXPECT_LE(chart.drawn.count, entry::viewCapacity(spacing));
        if (!c.anythingInTheSlots) {
          EXPECT_EQ(pixelsBesideTheGrid(chart.screen), 0);
        }
        // The title and the date of the right end are there whatever the values.
        EXPECT_EQ(chart.text(1, 1, 4), "INTL");
        // The right end stands one spacing left of x 273: spacing 1 gives x 272 and text column
        // 272 ÷ 8 + 1 = 35.
        EXPECT_EQ(chart.text(23, (273 - spacing) / 8 + 1, 4), "1218");
      }
    }
  }
}

}  // namespace
}  // namespace qk::testing
