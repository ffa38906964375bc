/*
 * Exercises the portfolio's list of transaction records: placing and arranging them, selling lots,
 * entering splits, undoing and correcting. A sale takes two steps, chooseLots to pick the shares
 * and sellLots to record them, and summarize then gives the totals expected. Many tests also
 * encode the records as a transaction file and read it back through the chart's own reader, so
 * that both sides must agree on what is held. The Book tests share one set of starting lots; the
 * last tests work out the money-weighted yearly return from dated cash flows.
 */
#include "portfolio/portfolio_book.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "common/data/calendar.h"
#include "entry/portfolio_holding.h"
#include "platform/fake/memory_file_system.h"
#include "portfolio/annual_return.h"
#include "portfolio/transaction_format.h"

namespace qk::portfolio {
namespace {

// dayNumberOf is given the year counted from 1920, so 2024 goes in as 104. Dates are whole day
// numbers held in floats, which is why the tests can write feb - 1 or apr + 1 for a neighbouring
// day.
float day(int year, int month, int dayOfMonth) { return dayNumberOf(year - 1920, month, dayOfMonth); }

// The cost is for the whole lot, not per share. The kind and the sale date keep their defaults,
// which make the record a purchase that is still open.
PortfolioEntry lot(const char* ticker, float bought, double shares, double cost) {
  PortfolioEntry e;
  e.ticker = tickerOf(ticker);
  e.bought = bought;
  e.shares = shares;
  e.cost = cost;
  return e;
}

// A dividend (its dollars) or a split (its new shares per old share) on a date.
PortfolioEntry dated(EntryKind kind, const char* ticker, float date, double amount) {
  PortfolioEntry e;
  e.kind = kind;
  e.ticker = tickerOf(ticker);
  e.date = date;
  e.amount = amount;
  return e;
}

PortfolioEntry dividend(const char* ticker, float date, double amount) {
  return dated(EntryKind::kDividend, ticker, date, amount);
}
// Builds the split record only and multiplies no lot. A list that uses it must already hold its
// lots in the shares after the split; splitLots is what enters a split and adjusts the lots
// together.
PortfolioEntry split(const char* ticker, float date, double ratio) { return dated(EntryKind::kSplit, ticker, date, ratio); }

// What the chart shows of `symbol` on `latest` for the file this program would write.
entry::HoldingTotals chartReads(const Entries& entries, const char* symbol, float latest) {
  // Going through the encoded bytes and an in-memory file tests the file format as well as the
  // totals, without touching the disk.
  const auto bytes = encodeTransactions(entries);
  EXPECT_TRUE(bytes.has_value());
  MemoryFileSystem files;
  files.put("TRANSACT.POR", std::string(bytes->begin(), bytes->end()));
  return entry::readHolding(files, "TRANSACT.POR", symbol, latest);
}

// Each test starts with 300 open IBM shares that cost 6,000 and 50 XON shares that cost 500. The
// IBM lots differ in price, so the cost of a sale shows which lots it took.
class Book : public ::testing::Test {
 protected:
  const float jan = day(2024, 1, 10), feb = day(2024, 2, 12), mar = day(2024, 3, 11), apr = day(2024, 4, 15);
  // Later than every record the Book tests enter, so totals up to this date leave nothing out.
  const float latest = day(2024, 6, 28);
  Entries entries;

  // Only adds records. A test that runs several cases must clear the entries before calling this
  // again, or the lots would pile up.
  void SetUp() override {
    placeEntry(entries, lot("IBM", jan, 100, 1000));  // 10.00 a share
    placeEntry(entries, lot("XON", jan, 50, 500));
    placeEntry(entries, lot("IBM", mar, 100, 3000));  // 30.00 a share
    placeEntry(entries, lot("IBM", feb, 100, 2000));  // 20.00 a share, placed between the two
  }

  // The proceeds are for the whole sale, not per share. A refused sale fails the test and returns
  // before sellLots, leaving the entries as they were.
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
  // The dividend is dated before the mar lot yet goes after it: within a ticker the lots come
  // first, whatever the dates of the other records.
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
    // The dividend must show up in the dividends alone. If it leaked into the shares, the cost or
    // the realized gain, the figures below would not hold.
    placeEntry(entries, dividend("IBM", mar, 75));
    sell(c.shares, c.order);
    const TickerSummary shown = summarize(entries, tickerOf("IBM"), latest);
    EXPECT_DOUBLE_EQ(shown.shares, c.heldShares);
    EXPECT_NEAR(shown.cost, c.heldCost, 1e-9);
    EXPECT_NEAR(shown.realized, c.realized, 1e-9);
    EXPECT_DOUBLE_EQ(shown.dividends, 75);
    const entry::HoldingTotals chart = chartReads(entries, "   IBM", latest);
    // Compared exactly, unlike the cost and the gain above: writing the file and reading it back
    // may not shift a total even by a rounding.
    EXPECT_EQ(chart.totalShares, shown.shares);
    EXPECT_EQ(chart.totalCost, shown.cost);
    EXPECT_EQ(chart.lastPurchase, shown.lastPurchase);
    // The chart's count is of the ticker's records, sold ones included, and not of its open lots.
    // It therefore grows when a partial sale turns one lot into two records.
    EXPECT_EQ(chart.count, static_cast<int>(entriesOf(entries, tickerOf("IBM")).size()));
    EXPECT_EQ(chartReads(entries, "   XON", latest).totalShares, 50);
  }
}

TEST_F(Book, APartialSaleSplitsTheLotWithTheCostInProportion) {
  // 40 of the 100 shares take 40% of the 1,000 cost, so 400 goes with the sold part and 600 stays.
  // The sold part comes first, and both parts keep the purchase date.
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
  // The shares of the lots and the amounts of the dividends are the numbers 1 to 8, each used
  // once, so a number identifies its record and shows where it went.
  std::vector<std::pair<std::string, double>> arranged;
  for (const PortfolioEntry& e : handMade) arranged.emplace_back(e.ticker, e.isLot() ? e.shares : e.amount);
  const std::vector<std::pair<std::string, double>> expected{
      {tickerOf("XON"), 8}, {tickerOf("XON"), 1}, {tickerOf("XON"), 5}, {tickerOf("XON"), 3},
      {tickerOf("XON"), 7}, {tickerOf("IBM"), 4}, {tickerOf("IBM"), 6}, {tickerOf("IBM"), 2}};
  EXPECT_EQ(arranged, expected);
}

TEST_F(Book, ASaleOfMoreThanTheOpenLotsHoldIsRefused) {
  // The three lots hold 300 shares. Half a share too many gives no selection at all, not a
  // selection of what there is.
  EXPECT_FALSE(chooseLots(entries, tickerOf("IBM"), 300.5, apr, LotOrder::kOldestFirst).has_value());
  // The day before feb only the jan lot of 100 shares is open, so 150 cannot be met although 300
  // are held later.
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
    // The case rests on this exact match: the shares asked for equal the sum of the lots to the
    // last bit, so any shortfall found later can come only from the subtraction.
    ASSERT_EQ(openShares(entries, tickerOf("IBM"), apr), held);
    const auto takes = chooseLots(entries, tickerOf("IBM"), held, apr, order);
    ASSERT_TRUE(takes.has_value());
    sellLots(entries, *takes, apr, 1000);
    // Exactly zero, with no tolerance: a sliver of a lot left open by rounding would show here.
    EXPECT_EQ(summarize(entries, tickerOf("IBM"), kEveryDate).shares, 0) << "every lot sold whole";
  }
}

TEST_F(Book, ASplitMultipliesTheSharesHeldBeforeItAndFifoStaysRight) {
  // Only the jan lot was bought before the split date, so it alone grows from 100 to 150 shares.
  // The feb lot, bought on that date, stays at 100, and no cost changes.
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
  // The sale was typed in the shares after the split: the split stays while the sale does.
  const std::size_t splitAt = entriesOf(entries, tickerOf("IBM")).back();
  const Entries before = entries;
  // A refusal must leave the list untouched, which the comparison with the copy checks.
  EXPECT_EQ(removeEntry(entries, splitAt), Removal::kRefused);
  EXPECT_TRUE(entries == before);
  // With the sale undone, deleting the split gives the lot it touched its shares back.
  EXPECT_EQ(removeEntry(entries, 0), Removal::kSaleUndone);
  EXPECT_EQ(removeEntry(entries, entriesOf(entries, tickerOf("IBM")).back()), Removal::kDeleted);
  EXPECT_DOUBLE_EQ(summarize(entries, tickerOf("IBM"), latest).shares, 300);
  EXPECT_DOUBLE_EQ(entries[0].shares, 100);
}

// The shares of a transaction are typed in the units of its own date, before or after the
// splits already entered.
TEST_F(Book, ABuyOrASaleDatedBeforeASplitIsTypedInTheSharesOfItsDate) {
  splitLots(entries, tickerOf("IBM"), mar, 2);  // the jan and feb lots: 200 shares each
  // Typed as 10 shares, it is stored as 20 because the split on mar is already in the list. Its
  // date puts it at index 2, between the feb and mar lots.
  placeEntry(entries, lot("IBM", feb + 1, 10, 150));
  EXPECT_DOUBLE_EQ(entries[2].shares, 20) << "10 shares bought before the split are 20 now";
  EXPECT_DOUBLE_EQ(summarize(entries, tickerOf("IBM"), latest).shares, 200 + 200 + 20 + 100);
  // A sale on feb + 2 is offered the lots in the shares of that date.
  EXPECT_DOUBLE_EQ(openShares(entries, tickerOf("IBM"), feb + 2), 100 + 100 + 10);
  EXPECT_DOUBLE_EQ(sharesOn(entries, tickerOf("IBM"), feb + 2)[0].shares, 100);
  // The 60 shares are in the units of feb + 2, before the split. They come from the jan lot, which
  // was 100 shares then, so the cost is 600 and the gain 900 - 600 = 300.
  const auto takes = chooseLots(entries, tickerOf("IBM"), 60, feb + 2, LotOrder::kOldestFirst);
  ASSERT_TRUE(takes.has_value());
  sellLots(entries, *takes, feb + 2, 900);
  const PortfolioEntry& sold = entries[0];
  const PortfolioEntry& kept = entries[1];
  EXPECT_DOUBLE_EQ(sold.shares, 60) << "not held through the split: the shares of the sale date";
  EXPECT_DOUBLE_EQ(sold.cost, 600);
  EXPECT_DOUBLE_EQ(kept.shares, 80) << "the 40 kept, split";
  EXPECT_DOUBLE_EQ(kept.cost, 400);
  const TickerSummary s = summarize(entries, tickerOf("IBM"), latest);
  EXPECT_DOUBLE_EQ(s.shares, 80 + 200 + 20 + 100);
  EXPECT_DOUBLE_EQ(s.realized, 300);
  EXPECT_EQ(chartReads(entries, "   IBM", latest).totalShares, s.shares);
  // Deleting the split gives every lot the shares it was bought with, less the sale.
  EXPECT_EQ(removeEntry(entries, entriesOf(entries, tickerOf("IBM")).back()), Removal::kDeleted);
  EXPECT_DOUBLE_EQ(entries[0].shares, 60);
  EXPECT_DOUBLE_EQ(entries[1].shares, 40);
  EXPECT_DOUBLE_EQ(entries[3].shares, 10);
}

TEST_F(Book, UndoingASaleGivesBackTheSharesAndTheCostOfBeforeIt) {
  struct Case {
    const char* what;
    double shares;
    float saleDate;
    std::optional<float> splitDate;  // a 3 for 2 split entered before the sale
  };
  const Case cases[] = {
      {"part of a lot", 40, apr, std::nullopt},
      {"a whole lot", 100, apr, std::nullopt},
      {"a lot and part of the next", 150, apr, std::nullopt},
      {"part of a lot sold before a split", 40, feb, mar},
      {"a whole lot sold before a split", 100, feb, mar},
      {"part of a lot sold after a split", 60, apr, feb},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    entries.clear();
    SetUp();
    // Entered before the sale, so a sale dated before the split has to be converted. Selling 40 of
    // the jan lot on feb leaves 60, stored as 90; undoing it must bring back 150.
    if (c.splitDate) splitLots(entries, tickerOf("IBM"), *c.splitDate, 1.5);
    const TickerSummary before = summarize(entries, tickerOf("IBM"), latest);
    const auto takes = chooseLots(entries, tickerOf("IBM"), c.shares, c.saleDate, LotOrder::kOldestFirst);
    ASSERT_TRUE(takes.has_value());
    sellLots(entries, *takes, c.saleDate, 5000);
    // A sale across two lots leaves two sold records, each undone by itself. An undo may change
    // the list, so the search starts from the beginning every time.
    for (;;) {
      const auto sold = std::find_if(entries.begin(), entries.end(), [](const PortfolioEntry& e) { return e.sold > 0; });
      if (sold == entries.end()) break;
      ASSERT_EQ(removeEntry(entries, static_cast<std::size_t>(sold - entries.begin())), Removal::kSaleUndone);
    }
    const TickerSummary after = summarize(entries, tickerOf("IBM"), latest);
    // Exact on purpose: undoing must restore the very same numbers, not ones that are merely
    // close.
    EXPECT_EQ(after.shares, before.shares);
    EXPECT_EQ(after.cost, before.cost);
    EXPECT_EQ(after.realized, 0);
    const entry::HoldingTotals chart = chartReads(entries, "   IBM", latest);
    EXPECT_EQ(chart.totalShares, before.shares);
    EXPECT_EQ(chart.totalCost, before.cost);
    // Arranging a copy that is already in order changes nothing, so equality proves the order
    // without spelling it out.
    Entries arranged = entries;
    arrangeEntries(arranged);
    EXPECT_TRUE(arranged == entries) << "the lots held again are in purchase order";
  }
}

// soldThrough asks whether a lot was bought before the given date and sold on or after it. With a
// lot bought on jan and sold on apr, that holds from the day after jan up to and including apr.
TEST_F(Book, ASplitThatASaleWasTypedAfterIsRefused) {
  sell(40, LotOrder::kOldestFirst);  // of the jan lot, on apr
  const std::string ibm = tickerOf("IBM");
  EXPECT_TRUE(soldThrough(entries, ibm, feb)) << "bought before, sold after";
  EXPECT_TRUE(soldThrough(entries, ibm, apr)) << "sold on the split's date, in the shares after it";
  EXPECT_FALSE(soldThrough(entries, ibm, apr + 1)) << "sold before the split";
  EXPECT_FALSE(soldThrough(entries, ibm, jan)) << "bought on the split's date";
  EXPECT_FALSE(soldThrough(entries, tickerOf("XON"), feb));
}

TEST_F(Book, ACorrectionStaysInPlaceAndKeepsTheSharesNotTyped) {
  sell(40, LotOrder::kOldestFirst, 800);  // the sold part, then the part kept, both bought on jan
  // A correction starts from asTyped, which gives the record in the shares of its purchase date.
  // The edited copy goes to replaceEntry, which returns the index where the record ends up.
  PortfolioEntry corrected = asTyped(entries, 0);
  corrected.proceeds = 900;
  EXPECT_EQ(replaceEntry(entries, 0, corrected), 0u);
  EXPECT_EQ(entries[0].sold, apr) << "the sold part stays before the part kept";
  EXPECT_DOUBLE_EQ(entries[0].proceeds, 900);
  // A new purchase date takes the lot to its place.
  corrected = asTyped(entries, 1);
  corrected.bought = mar + 1;
  // The kept part leaves index 1, the feb and mar lots move up by one, and the new date puts it
  // after both, at index 3.
  EXPECT_EQ(replaceEntry(entries, 1, corrected), 3u);
  EXPECT_EQ(entries[3].bought, mar + 1);
  EXPECT_DOUBLE_EQ(entries[3].shares, 60);

  // A lot held through a 3 for 2 split is shown in the shares of its purchase date; kept as
  // shown they stay exactly as they were, typed anew they are split again.
  Entries held{lot("IBM", jan, 0.0017, 10), split("IBM", feb, 1.5)};
  ASSERT_NE(held[0].shares / 1.5 * 1.5, held[0].shares) << "a value that the way back would change";
  EXPECT_DOUBLE_EQ(asTyped(held, 0).shares, 0.0017 / 1.5);
  corrected = asTyped(held, 0);
  corrected.cost = 20;
  replaceEntry(held, 0, corrected);
  EXPECT_EQ(held[0].shares, 0.0017);
  EXPECT_EQ(held[0].cost, 20);
  // A changed share count is taken as typed on the purchase date, so the split applies to it: 2 *
  // 1.5 = 3.
  corrected.shares = 2;
  replaceEntry(held, 0, corrected);
  EXPECT_EQ(held[0].shares, 3);
  EXPECT_TRUE(splitBetween(held, tickerOf("IBM"), jan, feb)) << "a lot bought on the split's date is not split";
  // The first date is left out of the range and the second is included: a split on feb counts from
  // jan to feb, but not from feb to mar.
  EXPECT_FALSE(splitBetween(held, tickerOf("IBM"), jan, feb - 1));
  EXPECT_FALSE(splitBetween(held, tickerOf("IBM"), feb, mar));
}

TEST(AnnualReturn, MoneyWeightedReturnOfDatedFlows) {
  // Money paid in is negative and money received positive. No value means that no return can be
  // worked out; an infinity means that there is one, but outside the range of rates.
  struct Case {
    const char* what;
    std::vector<CashFlow> flows;
    std::optional<double> percent;  // rounded to hundredths
  };
  // Time is counted in years of 365 days. Over the 366 days of 2020, 1.1 to the power 365/366 is
  // about 1.0997, hence 9.97 and not 10.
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
      // The rate is a fraction, so 0.3734 becomes 37.34. An infinity passes through the rounding
      // unchanged and can be compared in the same way.
      EXPECT_DOUBLE_EQ(std::round(*rate * 10000) / 100, *c.percent);
    }
  }
}

TEST(AnnualReturn, CashFlowsOfATickerUpToItsValuationDate) {
  Entries entries;
  placeEntry(entries, lot("IBM", day(2008, 1, 1), 100, 10000));
  // The first pair spells out its type so that the others can be plain braces.
  for (const auto& [date, amount] : {std::pair{day(2008, 3, 1), 2750.0}, {day(2008, 10, 30), 4250.0},
                                     {day(2009, 2, 15), 3250.0}, {day(2009, 6, 1), 999.0}}) {
    placeEntry(entries, dividend("IBM", date, amount));
  }
  // Builds the flows of the first case in the table above, with the 2,750 market value as the last
  // one. The purchase, three dividends and that value make five; the 999 dividend of June comes
  // too late.
  const auto flows = cashFlows(entries, tickerOf("IBM"), day(2009, 4, 1), 2750, day(2009, 4, 1));
  ASSERT_EQ(flows.size(), 5u) << "the dividend after the valuation date is left out";
  EXPECT_NEAR(*annualReturn(flows), 0.3734, 0.00005);
  // The summary stops at the same date: 2,750 + 4,250 + 3,250 = 10,250, without the 999.
  EXPECT_DOUBLE_EQ(summarize(entries, tickerOf("IBM"), day(2009, 4, 1)).dividends, 10250);
}

}  // namespace
}  // namespace qk::portfolio
