/*
 * Plays scripted keys into the data entry program on a fake machine and checks what the chart
 * leaves on the graphics screen, the text screen and the disk. A test writes the index and history
 * files, queues its keys, calls run() and only then looks at the results. The charts vector and
 * keys().waits() grow together by one entry per key wait, so index n is the display after n keys,
 * and a run that uses up its n keys has n + 1 entries. Running out of keys counts as a hang-up,
 * which ends the program.
 */
#include <gtest/gtest.h>

#include <functional>

#include "entry/chart_draw.h"
#include "entry/chart_view.h"
#include "tests/chart_test_fixture.h"
#include "tests/transactions_fixture.h"

namespace qk {
namespace {

using testing::ChartMachine;
using testing::chartRow;
using testing::entryHistory;
using testing::kChartKeyPrompt;

// The pixels from text row 3 to row 24 (the title, the header figures and row 25 left out).
bool samePlot(const GraphicsScreen& a, const GraphicsScreen& b) {
  // Text rows count from 1, so row 3 begins 2 cells down and the loop stops just above row 25. A
  // difference in the title or the prompt goes unnoticed here; tests that care read those rows
  // with chartRow.
  for (int y = 2 * kGraphicsCellPixels; y < 24 * kGraphicsCellPixels; ++y)
    for (int x = 0; x < kGraphicsWidth; ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) return false;
  return true;
}

// The axes every chart has: the time axis at y = 171, the price axis at x = 275.
bool hasAxes(const GraphicsScreen& screen) {
  // Samples three points in colour 3: the left end of the time axis, the corner where the axes
  // meet and the top of the price axis.
  return screen.pixel(0, 171) == 3 && screen.pixel(275, 171) == 3 && screen.pixel(275, 16) == 3;
}

// Being a ChartMachine itself, the fixture lets a test call keys(), run() and shownAt() directly.
// Tests that loop over cases build a new ChartMachine per case instead, so that waits and beeps
// start from nothing.
class ChartKeys : public ::testing::Test, public ChartMachine {
 protected:
  void start(const PriceHistory& history = entryHistory(40, 40)) {
    writeIndex({ibm()});
    writeHistory(history);
  }
};

TEST_F(ChartKeys, GShowsTheChartInGraphicsModeWithTheKeyPrompt) {
  start();
  keys().type("g");
  run();
  ASSERT_EQ(charts.size(), 2u);
  EXPECT_FALSE(charts[0].graphicsMode);
  ASSERT_TRUE(charts[1].graphicsMode);
  const GraphicsScreen& chart = shownAt(1);
  EXPECT_EQ(chartRow(chart, 1), "INTL BUSINESS MACHINES         IBM(NYSE)");
  EXPECT_EQ(chartRow(chart, 25), kChartKeyPrompt);
  // The prompt is 39 characters long. chartRow drops trailing blanks, so only this check tells an
  // untouched column 40 from a printed blank.
  EXPECT_FALSE(chart.textPrinted(25, 40));
  EXPECT_TRUE(hasAxes(chart));
  // Scheme 1: black background, palette 1, the colour signal on.
  EXPECT_EQ(chart.background(), 0);
  EXPECT_EQ(chart.palette(), 1);
  EXPECT_TRUE(chart.colourSignal());
  // The text screen behind the chart was cleared.
  EXPECT_EQ(f.rowAt(keys().waits()[1], 1), "");
  EXPECT_EQ(f.machine.graphics.timesEntered(), 1);
}

TEST_F(ChartKeys, TheGraphicsSchemeSetsTheChartsColours) {
  struct Case {
    char scheme;
    int background;
    int palette;
    bool signal;
  };
  // With run('G') the chart comes up before any key is read, so it is found at wait 0 and not at
  // wait 1.
  for (const Case& c : {Case{'0', 0, 1, false}, Case{'2', 0, 0, true}, Case{'4', 1, 0, true}, Case{'7', 0, 1, false}}) {
    SCOPED_TRACE(c.scheme);
    ChartMachine m;
    m.graphicsScheme = c.scheme;
    m.writeIndex({m.ibm()});
    m.writeHistory(entryHistory(40, 40));
    m.run('G');
    const GraphicsScreen& chart = m.shownAt(0);
    EXPECT_EQ(chart.background(), c.background);
    EXPECT_EQ(chart.palette(), c.palette);
    EXPECT_EQ(chart.colourSignal(), c.signal);
  }
}

TEST_F(ChartKeys, TheGStartShowsTheChartFirstAndEBringsTheEntryScreenInTextMode) {
  // The latest date lies in slot 13 of the 40-slot ring, yet it must still appear on row 17,
  // because rows follow the dates and not the slot numbers.
  start(entryHistory(40, 13));
  keys().type("e");
  run('G');
  ASSERT_EQ(charts.size(), 2u);
  EXPECT_TRUE(charts[0].graphicsMode);
  EXPECT_TRUE(hasAxes(shownAt(0)));
  EXPECT_FALSE(charts[1].graphicsMode);
  EXPECT_FALSE(f.machine.graphics.inGraphicsMode());
  EXPECT_EQ(row(1), "INTL BUSINESS MACHINES      IBM(NYSE)          DATA ENTRY SCREEN - RELEASE 2.54");
  EXPECT_EQ(row(17), "       12-18-26     100    59.500    58.500    59.000");
  EXPECT_EQ(row(24), "Press appropriate key for required function:");
  EXPECT_EQ(last().cell(17, 16).attribute, makeAttribute(0, 7));
}

TEST_F(ChartKeys, EReturnsToTheLatestSlotsVolumeWhereverTheSelectorWas) {
  start();
  keys().pressExtended(scan::kUp).pressExtended(scan::kUp).pressExtended(scan::kRight).type("g").type("e");
  run();
  ASSERT_EQ(charts.size(), 6u);
  // Wait 3 is the display after Up, Up, Right: from the volume in row 17, column 16 to the high in
  // row 15, column 25. Attribute (0, 7) marks the selected cell and (7, 0) an ordinary one.
  EXPECT_EQ(keys().waits()[3].cell(15, 25).attribute, makeAttribute(0, 7)) << "high of two slots up";
  EXPECT_TRUE(charts[4].graphicsMode);
  const TextScreen& back = keys().waits()[5];
  EXPECT_EQ(back.cell(17, 16).attribute, makeAttribute(0, 7));
  EXPECT_EQ(back.cell(15, 25).attribute, makeAttribute(7, 0));
  EXPECT_EQ(f.rowAt(back, 5), "         DATE     (100s)    HIGH      LOW       CLOSE");
  EXPECT_EQ(f.rowAt(back, 25), "");
}

// What the chart keys do to the view, told by the picture: each case's keys after G against the
// same steps taken on a view of our own, drawn the same way.
TEST_F(ChartKeys, DigitsPlusAndMinusChangeTheViewOrBeep) {
  using Step = std::function<bool(entry::ChartView&, const PriceHistory&)>;
  // A Step returns true when it changed the view and false when it refused, which is the case
  // where the program beeps.
  const auto spacing = [](int d) { return Step([d](entry::ChartView& v, const PriceHistory& h) { return entry::changeSpacing(v, h, d); }); };
  const Step later = [](entry::ChartView& v, const PriceHistory& h) { return entry::showLaterDates(v, h); };
  const Step earlier = [](entry::ChartView& v, const PriceHistory& h) { return entry::showEarlierDates(v, h); };
  struct Case {
    const char* what;
    std::string keys;
    std::vector<Step> steps;
    int beeps;
  };
  // 200 slots: New chart shows the latest 90 at spacing 3. One step for each key that changes
  // the view; a step that refuses is a beep.
  const std::vector<Step> nineEarlier(9, earlier);
  // At spacing 9 the view holds 30 of the 200 slots, leaving 170 earlier ones. Seven steps of 24
  // cover 168 and the eighth the last 2, so the ninth is refused.
  std::vector<Step> toTheOldest{spacing(9)};
  toTheOldest.insert(toTheOldest.end(), nineEarlier.begin(), nineEarlier.end());
  const Case cases[] = {
      {"9: 30 slots", "9", {spacing(9)}, 0},
      {"0: spacing 10", "0", {spacing(10)}, 0},
      {"1: the whole ring", "1", {spacing(1)}, 0},
      {"3, the present spacing, beeps", "3", {spacing(3)}, 1},
      {"+ at the latest dates beeps", "+", {later}, 1},
      {"- moves to earlier dates", "-", {earlier}, 0},
      {"-, -, then +", "--+", {earlier, earlier, later}, 0},
      {"eight steps of 24 reach the oldest slot, the ninth beeps", "9---------", toTheOldest, 1},
      {"1 then -: the whole ring fits, a beep", "1-", {spacing(1), earlier}, 1},
      {"other keys beep", "zA*\r", {}, 4},
  };
  const PriceHistory history = entryHistory(200, 200);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ChartMachine m;
    m.writeIndex({m.ibm()});
    m.writeHistory(history);
    m.keys().type("g").type(c.keys);
    m.keys().pressExtended(scan::kUp);  // an extended key beeps as well
    m.run();
    // The keys are G, the case's own and the extended Up, and one more wait follows the last of
    // them: size + 3. So last - 1 is the display after the case's keys and last the one after Up.
    ASSERT_EQ(m.charts.size(), c.keys.size() + 3);

    entry::EntryScreen s;
    s.history = history;
    s.selected.record = m.ibm();
    entry::ChartView view = entry::newChartView(history);
    GraphicsScreen expected;
    const entry::ChartColours colours = entry::chartColours('1');
    entry::drawChart(expected, s, view, colours, std::nullopt);
    // A refused step is not drawn. Accepted ones are drawn one by one on the same screen and view,
    // so whatever a drawing leaves behind carries over into the next, as it would in the program.
    for (const Step& step : c.steps) {
      if (step(view, history)) entry::drawChart(expected, s, view, colours, std::nullopt);
    }
    // Guards the table: a case lists one step per key, or none when its keys are not chart keys.
    ASSERT_TRUE(c.steps.empty() || c.steps.size() == c.keys.size());
    const std::size_t last = m.charts.size() - 1;
    EXPECT_TRUE(samePlot(m.shownAt(last - 1), expected));
    EXPECT_EQ(m.charts[last - 1].beeps, c.beeps);
    EXPECT_EQ(m.charts[last].beeps, c.beeps + 1);
    EXPECT_TRUE(samePlot(m.shownAt(last), expected));
    EXPECT_EQ(chartRow(m.shownAt(last), 25), kChartKeyPrompt);
  }
}

TEST_F(ChartKeys, TheScaleChosenWithLIsTheChartsScale) {
  PriceHistory history = entryHistory(40, 40);
  // Volumes rise from 100 to 4000, a range wide enough for the linear and logarithmic pictures to
  // differ.
  for (int position = 1; position <= 40; ++position) testing::atPosition(history, position).volume = 100.0F * static_cast<float>(position);
  start(history);
  // Nine keys in all; the charts come after the first, fifth and ninth, hence the waits 1, 5 and 9
  // below.
  keys().type("g").type("e").type("ln").type("g").type("e").type("ll").type("g");
  run();
  ASSERT_EQ(charts.size(), 10u);
  // The same history drawn with each option.
  const auto drawn = [&](const char* option) {
    entry::EntryScreen s;
    s.history = history;
    s.history.header.optionField = option;
    s.selected.record = ibm();
    entry::ChartView view = entry::newChartView(s.history);
    GraphicsScreen screen;
    entry::drawChart(screen, s, view, entry::chartColours('1'), std::nullopt);
    return screen;
  };
  const GraphicsScreen linear = drawn("    ");
  const GraphicsScreen log = drawn("   N");
  // If both options gave the same picture, the three comparisons that follow would pass whatever
  // scale the program used.
  ASSERT_FALSE(samePlot(linear, log));
  EXPECT_TRUE(samePlot(shownAt(1), linear));
  EXPECT_TRUE(samePlot(shownAt(5), log));
  EXPECT_TRUE(samePlot(shownAt(9), linear));
}

TEST_F(ChartKeys, XWritesTheChangesAndHandsOverToTheStockSelectProgram) {
  start();
  // L and N change the option field in memory first, so finding "   N" on disk afterwards proves
  // that leaving through the chart wrote the history.
  keys().type("ln").type("g").type("x");
  run();
  EXPECT_EQ(f.machine.programs.started(), "QKADDEL2");
  EXPECT_EQ(letterOnDisk(), 'A');
  EXPECT_EQ(historyOnDisk().header.optionField, "   N");
  EXPECT_FALSE(f.machine.graphics.inGraphicsMode());
}

TEST_F(ChartKeys, QWritesTheChangesAndEndsTheProgram) {
  start();
  keys().type("ln").type("g").type("q");
  run();
  ASSERT_TRUE(f.end.has_value());
  EXPECT_EQ(f.end->exitCode, 0);
  EXPECT_EQ(f.machine.programs.started(), "");
  EXPECT_EQ(historyOnDisk().header.optionField, "   N");
  EXPECT_FALSE(f.machine.graphics.inGraphicsMode());
}

TEST_F(ChartKeys, HShowsTheChartHelpAndThenANewChart) {
  start();
  f.machine.writeFile("QKGRAPH2.HLP", "The chart's help.\r\nSecond line.\r\n");
  keys().type("g").type("9").type("h").esc();
  run();
  // The waits are the entry screen, the new chart, the chart at spacing 9, the help page and the
  // chart after Esc.
  ASSERT_EQ(charts.size(), 5u);
  EXPECT_FALSE(charts[3].graphicsMode);
  const TextScreen& help = keys().waits()[3];
  EXPECT_EQ(f.rowAt(help, 1), "The chart's help.");
  EXPECT_EQ(f.rowAt(help, 2), "Second line.");
  EXPECT_EQ(f.rowAt(help, 24).substr(0, 17), "Finished - press ");
  // After help the default view again, not the 30 slots of spacing 9.
  ASSERT_TRUE(charts[4].graphicsMode);
  EXPECT_TRUE(samePlot(shownAt(4), shownAt(1)));
  // Shows that the 9 had really changed the picture; otherwise equality with wait 1 would say
  // nothing about the view being reset.
  EXPECT_FALSE(samePlot(shownAt(4), shownAt(2)));
}

TEST_F(ChartKeys, AHangUpInTheChartWritesTheChangesAndLeavesGraphicsMode) {
  start();
  keys().type("ln").type("g").type("9");
  run();
  ASSERT_EQ(charts.size(), 5u);
  // The hang-up arrives while the chart is still shown, so leaving graphics mode is the work of
  // the program's ending and not of a key.
  EXPECT_TRUE(charts.back().graphicsMode);
  EXPECT_FALSE(f.machine.graphics.inGraphicsMode());
  EXPECT_EQ(historyOnDisk().header.optionField, "   N");
  ASSERT_TRUE(f.end.has_value());
  EXPECT_EQ(f.end->exitCode, 1);
}

TEST_F(ChartKeys, AGraphicsScreenThatCannotBeEnteredKeepsTheEntryScreen) {
  start();
  f.machine.graphics.setUnavailable(true);
  keys().pressExtended(scan::kUp).type("g");
  run();
  ASSERT_EQ(charts.size(), 3u);
  EXPECT_FALSE(charts[2].graphicsMode);
  EXPECT_EQ(f.rowAt(keys().waits()[2], 25), "CGA (graphics adapter) not available.");
  EXPECT_EQ(f.rowAt(keys().waits()[2], 1).substr(0, 22), "INTL BUSINESS MACHINES");
  // The selector block stayed where it was.
  EXPECT_EQ(keys().waits()[2].cell(16, 16).attribute, makeAttribute(0, 7));
}

TEST_F(ChartKeys, AGraphicsScreenLostAfterHelpBringsTheEntryScreenBack) {
  start();
  // Help is shown in text mode, so going back to the chart means entering graphics mode again, and
  // that second entry is the one that fails.
  atWait = [this](std::size_t index) {
    if (index == 2) f.machine.graphics.setUnavailable(true);  // at the help page
  };
  f.machine.writeFile("QKGRAPH2.HLP", "Help.\r\n");
  keys().type("g").type("h").esc();
  run();
  ASSERT_EQ(charts.size(), 4u);
  EXPECT_FALSE(charts[3].graphicsMode);
  const TextScreen& back = keys().waits()[3];
  EXPECT_EQ(f.rowAt(back, 25), "CGA (graphics adapter) not available.");
  EXPECT_EQ(f.rowAt(back, 1).substr(0, 22), "INTL BUSINESS MACHINES");
  EXPECT_EQ(f.rowAt(back, 24), "Press appropriate key for required function:");
  EXPECT_EQ(back.cell(17, 16).attribute, makeAttribute(0, 7));
}

// Two purchases of IBM before the latest date, Friday 12-18-26.
std::string twoPurchases() {
  // Costs of 1000 and 1500 for 100 shares each make 2500 / 200 = 12.50 a share. Day 310 of 2026 is
  // November 6, the later purchase, whose date the chart prints.
  return testing::transactionFile({{"IBM", 100, dayNumberOf(YearDay{106, 300}), 1000, 0},
                                   {"IBM", 100, dayNumberOf(YearDay{106, 310}), 1500, 0}});
}

TEST_F(ChartKeys, TheHoldingStandsOnChartsThatEndAtTheLatestDateAndIsReadOnce) {
  optionLetter = 'M';
  // The ring needs more than the 90 slots a new chart shows, or the minus key would have no
  // earlier dates to move to.
  start(entryHistory(200, 200));
  f.machine.writeFile("TRANSACT.POR", twoPurchases());
  // Meanwhile the file is changed: the chart keeps what it read first.
  atWait = [this](std::size_t index) {
    if (index == 2) f.machine.writeFile("TRANSACT.POR", testing::transactionFile({}));
  };
  keys().type("g").type("-").type("+");
  run();
  ASSERT_EQ(charts.size(), 4u);
  EXPECT_EQ(chartRow(shownAt(1), 3).substr(0, 12), "200 @ 12.50 ");
  EXPECT_EQ(chartRow(shownAt(1), 4), "11-06-26");
  EXPECT_FALSE(shownAt(2).textPrinted(3, 1)) << "earlier dates: no holding";
  EXPECT_FALSE(shownAt(2).textPrinted(4, 1));
  EXPECT_EQ(chartRow(shownAt(3), 3).substr(0, 12), "200 @ 12.50 ");
  EXPECT_EQ(chartRow(shownAt(3), 4), "11-06-26");
}

TEST(ChartHolding, OnlyThePortfolioOptionOpensTheTransactionsFile) {
  for (char option : {'M', 'V', 'm'}) {
    SCOPED_TRACE(option);
    ChartMachine m;
    m.optionLetter = option;
    m.writeIndex({m.ibm()});
    m.writeHistory(entryHistory(40, 40));
    m.f.machine.writeFile("TRANSACT.POR", twoPurchases());
    // An open of the file fails, so that every attempt is counted.
    m.f.machine.faults.add({FileOperation::kOpenRandom, 71, 1, true, "TRANSACT"});
    // G and the return from help each bring up a new chart, so a program that opened the file per
    // chart would be counted twice.
    m.keys().type("g").type("h").esc();
    m.run();
    EXPECT_EQ(m.f.machine.faults.fired(), option == 'M' ? 1 : 0) << "once in the run, if at all";
    // The failed open costs only the holding line: the chart still comes up, and comes up again
    // after help.
    EXPECT_FALSE(m.shownAt(1).textPrinted(3, 1));
    EXPECT_EQ(chartRow(m.shownAt(3), 25), kChartKeyPrompt);
  }
}

}  // namespace
}  // namespace qk
