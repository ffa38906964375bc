#include "portfolio/portfolio_book.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "common/data/calendar.h"
#include "entry/portfolio_holding.h"
#include "platform/fake/memory_file_system.h"
#include "portfolio/annual_return.h"
#include "portfolio/transaction_format.h"

namespace qk::portfolio {
namespace {

float day(int year, int month, int dayOfMonth) { return dayNumberOf(year - 1920, month, dayOfMonth); }

PortfolioEntry lot(const char* ticker, float bought, double shares, double cost) {
  PortfolioEntry e;
  e.ticker = tickerOf(ticker);
  e.bought = bought;
  e.shares = shares;
  e.cost = cost;
  return e;
}

PortfolioEntry dividend(const char* ticker, float date, double amount) {
  PortfolioEntry e;
  e.kind = EntryKind::kDividend;
  e.ticker = tickerOf(ticker);
  e.date = date;
  e.amount = amount;
  return e;
}

// What the chart shows of `symbol` on `latest` for the file this program would write.
entry::HoldingTotals chartReads(const Entries& entries, const char* symbol, float latest) {
  const auto bytes = encodeTransactions(entries);
  EXPECT_TRUE(bytes.has_value());
  MemoryFileSystem files;
  files.put("TRANSACT.POR", std::string(bytes->begin(), bytes->end()));
  return entry::readHolding(files, "TRANSACT.POR", symbol, latest);
}

class Book : public ::testing::Test {
 protected:
  const float jan = day(2024, 1, 10), feb = day(2024, 2, 12), mar = day(2024, 3, 11), apr = day(2024, 4, 15);
  const float latest = day(2024, 6, 28);
  Entries entries;

  void SetUp() override {
    placeEntry(entries, lot("IBM", jan, 100, 1000));  // 10.00 a share
    placeEntry(entries, lot("XON", jan, 50, 500));
    placeEntry(entries, lot("IBM", mar, 100, 3000));  // 30.00 a share
    placeEntry(entries, lot("IBM", feb, 100, 2000));  // 20.00 a share, placed between the two
  }

  void sell(double shares, LotOrder order, double proceeds = 3000) {
    const auto takes = chooseLots(entries, tickerOf("IBM"), shares, apr, order);
    ASSERT_TRUE(takes.has_value());
    sellLots(entries, *takes, apr, proceeds);
  }
};

TEST_F(Book, RecordsOfATickerLieTogetherInPurchaseOrder) {
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].bought, jan);
  EXPECT_EQ(entries[1].bought, feb);
  EXPECT_EQ(entries[2].bought, mar);
  EXPECT_EQ(entries[3].ticker, tickerOf("XON"));
  placeEntry(entries, dividend("IBM", feb, 40));
  EXPECT_EQ(entries[3].kind, EntryKind::kDividend) << "after the ticker's lots, before the next ticker";
}

TEST_F(Book, TheChartReadsTheHoldingThisProgramShowsAfterEachSale) {
  struct Case {
    const char* what;
    LotOrder order;
    double shares;
    double heldShares;
    double heldCost;
    double realized;
  };
  // 150 shares sold for 3,000: oldest first takes the 10.00 lot and half the 20.00 lot, newest
  // first the 30.00 lot and half the 20.00 one, highest cost first the same.
  const Case cases[] = {
      {"oldest first", LotOrder::kOldestFirst, 150, 150, 4000, 3000 - 2000},
      {"newest first", LotOrder::kNewestFirst, 150, 150, 2000, 3000 - 4000},
      {"highest cost first", LotOrder::kHighestCostFirst, 150, 150, 2000, 3000 - 4000},
      {"part of one lot", LotOrder::kOldestFirst, 40, 260, 5600, 3000 - 400},
      {"every share", LotOrder::kOldestFirst, 300, 0, 0, 3000 - 6000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    entries.clear();
    SetUp();
    placeEntry(entries, dividend("IBM", mar, 75));
    sell(c.shares, c.order);
    const TickerSummary shown = summarize(entries, tickerOf("IBM"), latest);
    EXPECT_DOUBLE_EQ(shown.shares, c.heldShares);
    EXPECT_NEAR(shown.cost, c.heldCost, 1e-9);
    EXPECT_NEAR(shown.realized, c.realized, 1e-9);
    EXPECT_DOUBLE_EQ(shown.dividends, 75);
    const entry::HoldingTotals chart = chartReads(entries, "   IBM", latest);
    EXPECT_EQ(chart.totalShares, shown.shares);
    EXPECT_EQ(chart.totalCost, shown.cost);
    EXPECT_EQ(chart.lastPurchase, shown.lastPurchase);
    EXPECT_EQ(chart.count, static_cast<int>(entriesOf(entries, tickerOf("IBM")).size()));
    EXPECT_EQ(chartReads(entries, "   XON", latest).totalShares, 50);
  }
}

TEST_F(Book, APartialSaleSplitsTheLotWithTheCostInProportion) {
  sell(40, LotOrder::kOldestFirst, 800);
  ASSERT_EQ(entriesOf(entries, tickerOf("IBM")).size(), 4u);
  const PortfolioEntry& sold = entries[0];
  const PortfolioEntry& kept = entries[1];
  EXPECT_EQ(sold.bought, jan);
  EXPECT_EQ(sold.sold, apr);
  EXPECT_DOUBLE_EQ(sold.shares, 40);
  EXPECT_DOUBLE_EQ(sold.cost, 400);
  EXPECT_DOUBLE_EQ(sold.proceeds, 800);
  EXPECT_EQ(kept.bought, jan);
  EXPECT_EQ(kept.sold, 0);
  EXPECT_DOUBLE_EQ(kept.shares, 60);
  EXPECT_DOUBLE_EQ(kept.cost, 600);
}

TEST_F(Book, RecordsOfAHandMadeFileAreArrangedByTickerAndPurchase) {
  Entries handMade{lot("IBM", mar, 1, 30), dividend("IBM", jan, 5), lot("XON", jan, 2, 20), lot("IBM", jan, 3, 10)};
  arrangeEntries(handMade);
  ASSERT_EQ(handMade.size(), 4u);
  EXPECT_EQ(handMade[0].bought, jan);
  EXPECT_EQ(handMade[1].bought, mar);
  EXPECT_EQ(handMade[2].kind, EntryKind::kDividend);
  EXPECT_EQ(handMade[3].ticker, tickerOf("XON"));
  EXPECT_EQ(chartReads(handMade, "   IBM", latest).totalShares, 4);
}

// Tickers keep the order of their first record, and records of one ticker on one date keep the
// order of the file.
TEST_F(Book, ArrangingKeepsTheFileOrderOfTickersAndOfRecordsOnOneDate) {
  Entries handMade{lot("XON", mar, 1, 10), lot("IBM", mar, 2, 20), dividend("XON", jan, 3),
                   lot("IBM", jan, 4, 40), lot("XON", mar, 5, 50), lot("IBM", jan, 6, 60),
                   dividend("XON", jan, 7), lot("XON", jan, 8, 80)};
  arrangeEntries(handMade);
  std::vector<std::pair<std::string, double>> arranged;
  for (const PortfolioEntry& e : handMade) arranged.emplace_back(e.ticker, e.isLot() ? e.shares : e.amount);
  const std::vector<std::pair<std::string, double>> expected{
      {tickerOf("XON"), 8}, {tickerOf("XON"), 1}, {tickerOf("XON"), 5}, {tickerOf("XON"), 3},
      {tickerOf("XON"), 7}, {tickerOf("IBM"), 4}, {tickerOf("IBM"), 6}, {tickerOf("IBM"), 2}};
  EXPECT_EQ(arranged, expected);
}

TEST_F(Book, ASaleOfMoreThanTheOpenLotsHoldIsRefused) {
  EXPECT_FALSE(chooseLots(entries, tickerOf("IBM"), 300.5, apr, LotOrder::kOldestFirst).has_value());
  EXPECT_FALSE(chooseLots(entries, tickerOf("IBM"), 150, feb - 1, LotOrder::kOldestFirst).has_value())
      << "lots bought after the sale date are not open on it";
}

// Two lots of over nine million shares: taking them one by one from the total they hold leaves
// a rounding of the total's size, which is no shortfall.
TEST(LargeLots, AllTheSharesHeldAreSoldInEachOrder) {
  const float jan = day(2024, 1, 10), apr = day(2024, 4, 15);
  const double held = 18962054.6832;  // as typed, and as the lots add up
  for (const LotOrder order : {LotOrder::kOldestFirst, LotOrder::kNewestFirst, LotOrder::kHighestCostFirst}) {
    SCOPED_TRACE(static_cast<int>(order));
    Entries entries;
    placeEntry(entries, lot("IBM", jan, 9800191.3062, 49000956.53));
    placeEntry(entries, lot("IBM", jan + 1, 9161863.377, 91618633.77));
    ASSERT_EQ(openShares(entries, tickerOf("IBM"), apr), held);
    const auto takes = chooseLots(entries, tickerOf("IBM"), held, apr, order);
    ASSERT_TRUE(takes.has_value());
    sellLots(entries, *takes, apr, 1000);
    EXPECT_EQ(summarize(entries, tickerOf("IBM"), kEveryDate).shares, 0) << "every lot sold whole";
  }
}

TEST_F(Book, ASplitMultipliesTheSharesHeldBeforeItAndFifoStaysRight) {
  splitLots(entries, tickerOf("IBM"), feb, 1.5);  // 3 for 2 between the first two purchases
  TickerSummary s = summarize(entries, tickerOf("IBM"), latest);
  EXPECT_DOUBLE_EQ(s.shares, 150 + 100 + 100);
  EXPECT_DOUBLE_EQ(s.cost, 6000);
  EXPECT_EQ(chartReads(entries, "   IBM", latest).totalShares, s.shares);
  // Oldest first now takes the 150 shares of the first lot, which cost 1,000.
  sell(150, LotOrder::kOldestFirst, 1500);
  s = summarize(entries, tickerOf("IBM"), latest);
  EXPECT_DOUBLE_EQ(s.shares, 200);
  EXPECT_DOUBLE_EQ(s.realized, 500);
  EXPECT_EQ(chartReads(entries, "   IBM", latest).totalShares, 200);
  // Deleting the split gives the lot it touched its shares back.
  const auto positions = entriesOf(entries, tickerOf("IBM"));
  removeEntry(entries, positions.back());
  EXPECT_DOUBLE_EQ(summarize(entries, tickerOf("IBM"), latest).shares, 200);
  EXPECT_DOUBLE_EQ(entries[0].shares, 100) << "the sold lot had been split too";
}

TEST(AnnualReturn, MoneyWeightedReturnOfDatedFlows) {
  struct Case {
    const char* what;
    std::vector<CashFlow> flows;
    std::optional<double> percent;  // rounded to hundredths
  };
  const Case cases[] = {
      {"a buy, three dividends and the market value",
       {{day(2008, 1, 1), -10000}, {day(2008, 3, 1), 2750}, {day(2008, 10, 30), 4250},
        {day(2009, 2, 15), 3250}, {day(2009, 4, 1), 2750}},
       37.34},
      {"the same flows in another order",
       {{day(2009, 2, 15), 3250}, {day(2009, 4, 1), 2750}, {day(2008, 10, 30), 4250},
        {day(2008, 1, 1), -10000}, {day(2008, 3, 1), 2750}},
       37.34},
      {"doubled in one year of 365 days", {{day(2021, 1, 1), -1000}, {day(2022, 1, 1), 2000}}, 100.00},
      {"two buys on one day, the first listed last",
       {{day(2022, 1, 1), 2000}, {day(2021, 1, 1), -600}, {day(2021, 1, 1), -400}},
       100.00},
      {"halved in one year", {{day(2021, 1, 1), -1000}, {day(2022, 1, 1), 500}}, -50.00},
      {"a leap year has 366 days", {{day(2020, 1, 1), -1000}, {day(2021, 1, 1), 1100}}, 9.97},
      {"tenfold in a week: above any rate in range",
       {{day(2021, 1, 1), -1000}, {day(2021, 1, 8), 10000}},
       std::numeric_limits<double>::infinity()},
      {"all but lost in a day: below -99.99%",
       {{day(2021, 1, 1), -1000}, {day(2021, 1, 2), 0.0001}},
       -std::numeric_limits<double>::infinity()},
      {"nothing back", {{day(2021, 1, 1), -1000}}, std::nullopt},
      {"nothing paid", {{day(2021, 1, 1), 1000}}, std::nullopt},
      {"a date that is no date", {{0, -1000}, {day(2022, 1, 1), 2000}}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto rate = annualReturn(c.flows);
    ASSERT_EQ(rate.has_value(), c.percent.has_value());
    if (rate) {
      EXPECT_DOUBLE_EQ(std::round(*rate * 10000) / 100, *c.percent);
    }
  }
}

TEST(AnnualReturn, CashFlowsOfATickerUpToItsValuationDate) {
  Entries entries;
  placeEntry(entries, lot("IBM", day(2008, 1, 1), 100, 10000));
  for (const auto& [date, amount] : {std::pair{day(2008, 3, 1), 2750.0}, {day(2008, 10, 30), 4250.0},
                                     {day(2009, 2, 15), 3250.0}, {day(2009, 6, 1), 999.0}}) {
    placeEntry(entries, dividend("IBM", date, amount));
  }
  const auto flows = cashFlows(entries, tickerOf("IBM"), day(2009, 4, 1), 2750, day(2009, 4, 1));
  ASSERT_EQ(flows.size(), 5u) << "the dividend after the valuation date is left out";
  EXPECT_NEAR(*annualReturn(flows), 0.3734, 0.00005);
  EXPECT_DOUBLE_EQ(summarize(entries, tickerOf("IBM"), day(2009, 4, 1)).dividends, 10250);
}

}  // namespace
}  // namespace qk::portfolio
