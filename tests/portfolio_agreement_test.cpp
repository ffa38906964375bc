// A portfolio built by a few hundred random operations, each made as the screens make it, and
// checked after every one: the file written reads back as the same entries, each ticker's
// records lie in one run in the order the book keeps, the chart reads from that file exactly
// the holding this program shows on any latest date, and the records add up to what the buys,
// sales, dividends and splits put in. The operations come in random date order (buys and sales
// dated before splits already entered, splits dated before buys already entered), and a model
// in real shares, the operations replayed in date order, gives the holding on every date that
// no split of the ticker follows.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "common/data/calendar.h"
#include "entry/portfolio_holding.h"
#include "platform/fake/memory_file_system.h"
#include "portfolio/portfolio_book.h"
#include "portfolio/transaction_format.h"
#include "portfolio/value_entry.h"

namespace qk::portfolio {
namespace {

// The index symbols, as the chart is given them.
constexpr std::array<std::string_view, 4> kSymbols{"   IBM", "XON", "BRK B", "ABCDEF"};
// Split ratios as typed: 3 for 2, 2 for 1, 1 for 2, 3 for 1, 1 for 4, 5 for 4.
constexpr std::array<double, 6> kRatios{1.5, 2, 0.5, 3, 0.25, 1.25};
// The choices of the lots a sale takes; the last one, lot by lot, has no order.
constexpr std::array<LotOrder, 3> kOrders{LotOrder::kOldestFirst, LotOrder::kNewestFirst, LotOrder::kHighestCostFirst};
constexpr std::array<std::string_view, 4> kChoiceNames{"oldest first", "newest first", "highest cost first",
                                                       "lot by lot"};
constexpr YearDay kFirstDay{100, 1};  // 01-01-2020
constexpr int kDays = 400;  // a year boundary, and many records on one day

// A sum, and the sum of the sizes of its terms, which bounds its rounding.
struct Sum {
  double value = 0;
  double size = 0;
  void add(double term) {
    value += term;
    size += std::abs(term);
  }
};

// What a ticker's records add up to: the shares held now, the cost of every lot held or sold,
// the proceeds of the lots sold and the dividends.
struct Ledger {
  Sum shares, cost, proceeds, dividends;
};

// Adds the record to the ledger (sign 1) or takes it out (sign -1).
void count(Ledger& l, const PortfolioEntry& e, double sign) {
  if (e.kind == EntryKind::kDividend) l.dividends.add(sign * e.amount);
  if (!e.isLot()) return;
  l.cost.add(sign * e.cost);
  if (e.isOpen()) {
    l.shares.add(sign * e.shares);
  } else {
    l.proceeds.add(sign * e.proceeds);
  }
}

Ledger ledgerOf(const Entries& entries, const std::string& ticker) {
  Ledger l;
  for (const PortfolioEntry& e : entries) {
    if (e.ticker == ticker) count(l, e, 1);
  }
  return l;
}

// The shares held now of the ticker's lots bought before `date`: those a split on it multiplies.
double heldBefore(const Entries& entries, const std::string& ticker, float date) {
  double shares = 0;
  for (const PortfolioEntry& e : entries) {
    if (e.ticker == ticker && e.isOpen() && e.bought < date) shares += e.shares;
  }
  return shares;
}

// The ticker's operations in the shares of their own dates: buys and sales as amounts of shares
// on a date, and the splits.
struct RealShares {
  std::vector<std::pair<float, double>> flows;   // date, shares (a sale's negative)
  std::vector<std::pair<float, double>> splits;  // date, ratio

  // The product of the ratios of the splits after `from` up to and with `to`.
  double ratioBetween(float from, float to) const {
    double ratio = 1;
    for (const auto& [date, r] : splits) {
      if (date > from && date <= to) ratio *= r;
    }
    return ratio;
  }
  double ratioAfter(float date) const { return ratioBetween(date, kEveryDate); }
  float lastSplit() const {
    float last = 0;
    for (const auto& split : splits) last = std::max(last, split.first);
    return last;
  }
  // The shares held at the end of each day with an operation: the operations replayed in date
  // order, a day's splits first (they take in the lots bought before that day), each split
  // multiplying what is held.
  std::vector<std::pair<float, Sum>> replay() const {
    struct Event {
      float date;
      bool isSplit;
      double value;
    };
    std::vector<Event> events;
    for (const auto& [date, shares] : flows) events.push_back({date, false, shares});
    for (const auto& [date, ratio] : splits) events.push_back({date, true, ratio});
    std::sort(events.begin(), events.end(),
              [](const Event& a, const Event& b) { return a.date != b.date ? a.date < b.date : a.isSplit > b.isSplit; });
    std::vector<std::pair<float, Sum>> days;
    Sum held;
    for (const Event& e : events) {
      if (e.isSplit) {
        held.value *= e.value;
        held.size *= e.value;
      } else {
        held.add(e.value);
      }
      if (days.empty() || days.back().first != e.date) days.emplace_back(e.date, held);
      days.back().second = held;
    }
    return days;
  }

  // A record's part in the holding, as typed: an open lot a buy of its shares on its purchase
  // date; a sold record a buy and a sale of the shares sold (`sign` -1 takes it out).
  void count(const PortfolioEntry& typed, double sign) {
    if (!typed.isLot()) return;
    if (typed.isOpen()) {
      flows.emplace_back(typed.bought, sign * typed.shares);
      return;
    }
    flows.emplace_back(typed.bought, sign * typed.shares / ratioBetween(typed.bought, typed.sold));
    flows.emplace_back(typed.sold, -sign * typed.shares);
  }
  // The record as it was typed, by the splits of this model: an open lot's shares in the units
  // of its purchase date, a sold one's as kept.
  PortfolioEntry typed(PortfolioEntry e) const {
    if (e.isOpen()) e.shares /= ratioAfter(e.bought);
    return e;
  }
  // The record as the book keeps it: an open lot's shares in today's units.
  PortfolioEntry kept(PortfolioEntry typed) const {
    if (typed.isOpen()) typed.shares *= ratioAfter(typed.bought);
    return typed;
  }
};

// The shares held on `date` by a replay.
Sum heldOn(const std::vector<std::pair<float, Sum>>& days, float date) {
  const auto after = std::upper_bound(days.begin(), days.end(), date,
                                      [](float d, const std::pair<float, Sum>& day) { return d < day.first; });
  return after == days.begin() ? Sum{} : std::prev(after)->second;
}

bool holdsAValueBeyondTheLimit(const Entries& entries) {
  return std::any_of(entries.begin(), entries.end(), [](const PortfolioEntry& e) {
    return std::max({std::abs(e.shares), std::abs(e.amount), std::abs(e.cost), std::abs(e.proceeds)}) >= kValueLimit;
  });
}

// One operation: what it was, for the trace, and the date it was about.
struct Step {
  std::string what;
  float date = 0;
};

// The cases of dates out of order and of the refusals that the operations are to reach.
enum class Seen {
  kBuyBeforeASplit,
  kSaleBeforeASplit,
  kSplitBeforeABuy,
  kSplitRefusedForSales,
  kSplitDeleteRefused,
  kSaleUndone,
  kCorrectionUnchanged,
  kCount
};

// The book and the ledgers of what each operation put in. Each operation is made with the
// values a user could type (shares in ten-thousandths, dollars in cents, dates up to the last
// day) and is refused where its screen refuses it; a change the file cannot hold is not made,
// as the program does not write it.
class RandomPortfolio {
 public:
  explicit RandomPortfolio(unsigned seed) : random_(seed) {
    for (int n = 0; n <= kDays; ++n) days_.push_back(dayNumberOf(stepForward(kFirstDay, n)));
  }

  const Entries& entries() const { return entries_; }
  Ledger& ledger(const std::string& ticker) { return ledgers_[ticker]; }
  RealShares& real(const std::string& ticker) { return real_[ticker]; }
  const std::array<bool, static_cast<std::size_t>(Seen::kCount)>& seen() const { return seen_; }
  float firstDay() const { return days_.front(); }
  float lastDay() const { return days_.back(); }
  float anyDay() { return dateFrom(firstDay()); }

  Step step() {
    const int pick = std::uniform_int_distribution<int>(0, 99)(random_);
    if (pick < 30) return buy();
    if (pick < 55) return sell();
    if (pick < 65) return payDividend();
    if (pick < 73) return split();
    if (pick < 88) return remove();
    return correct();
  }

 private:
  std::mt19937 random_;
  std::vector<float> days_;
  Entries entries_;
  std::map<std::string, Ledger> ledgers_;
  std::map<std::string, RealShares> real_;
  std::array<bool, static_cast<std::size_t>(Seen::kCount)> seen_{};

  void see(Seen what) { seen_[static_cast<std::size_t>(what)] = true; }

  bool chance(int percent) { return std::uniform_int_distribution<int>(0, 99)(random_) < percent; }
  std::size_t anyOf(std::size_t count) { return std::uniform_int_distribution<std::size_t>(0, count - 1)(random_); }
  std::string anyTicker() { return tickerOf(kSymbols[anyOf(kSymbols.size())]); }
  float dateFrom(float earliest) {
    const auto from = std::lower_bound(days_.begin(), days_.end(), earliest);
    return *(from + static_cast<std::ptrdiff_t>(anyOf(static_cast<std::size_t>(days_.end() - from))));
  }
  // A value of 1 / `scale` up to `most`, spread over its orders of magnitude, rounded as the
  // dialogues round what is typed.
  double anyValue(double scale, double most) {
    const double exponent = std::uniform_real_distribution<double>(std::log(1 / scale), std::log(most))(random_);
    return std::clamp(std::round(std::exp(exponent) * scale) / scale, 1 / scale, most);
  }
  double anyShares() { return anyValue(10000, kMostShares); }
  double anyDollars() { return anyValue(100, kMostDollars); }
  // Ten-thousandths of a share, up to `most`, as a user types them; all of it as often as not.
  double sharesUpTo(double most) {
    const auto units = static_cast<long long>(std::floor(most * 10000));
    if (units < 1) return 0;
    const long long typed = chance(40) ? units : std::uniform_int_distribution<long long>(1, units)(random_);
    return static_cast<double>(typed) / 10000;
  }

  // Keeps `changed` when the file can hold it.
  bool commit(const Entries& changed) {
    if (!encodeTransactions(changed)) {
      EXPECT_TRUE(holdsAValueBeyondTheLimit(changed)) << "a book the file can hold was refused";
      return false;
    }
    entries_ = changed;
    return true;
  }

  // A new record put in its place, as B and V do; a lot's shares as typed on its date.
  Step add(const PortfolioEntry& e, const std::string& what) {
    Entries changed = entries_;
    placeEntry(changed, e);
    if (commit(changed)) {
      count(ledger(e.ticker), real(e.ticker).kept(e), 1);
      real(e.ticker).count(e, 1);
      if (e.isLot() && real(e.ticker).lastSplit() > e.bought) see(Seen::kBuyBeforeASplit);
    }
    return {what + " of " + e.ticker, e.when()};
  }

  Step buy() {
    PortfolioEntry lot;
    lot.ticker = anyTicker();
    lot.bought = anyDay();
    lot.shares = anyShares();
    lot.cost = anyDollars();
    return add(lot, "buy");
  }

  // The shares of each open lot that the user chooses, asked lot by lot in the units of the
  // sale date.
  std::vector<LotTake> lotByLot(const std::string& ticker, float date) {
    const Entries onDate = sharesOn(entries_, ticker, date);
    std::vector<LotTake> takes;
    for (std::size_t lot : openLots(onDate, ticker, date)) {
      const double shares = chance(50) ? sharesUpTo(onDate[lot].shares) : 0;
      if (shares > 0) takes.push_back({lot, shares});
    }
    return takes;
  }

  Step sell() {
    const std::string ticker = anyTicker();
    const auto held = openLots(entries_, ticker, kEveryDate);
    if (held.empty()) return {"sale refused: nothing held", 0};
    const float date = dateFrom(entries_[held.front()].bought);
    const double open = openShares(entries_, ticker, date);
    const std::size_t choice = anyOf(kChoiceNames.size());
    std::vector<LotTake> takes;
    if (choice < kOrders.size()) {
      const double shares = sharesUpTo(open);
      if (!(shares > 0 && shares <= open)) return {"sale refused: no shares to type", date};
      const auto chosen = chooseLots(entries_, ticker, shares, date, kOrders[choice]);
      EXPECT_TRUE(chosen.has_value()) << shares << " of the " << open << " open shares cannot be chosen";
      if (!chosen) return {"sale refused", date};
      takes = *chosen;
    } else {
      takes = lotByLot(ticker, date);
      if (takes.empty()) return {"sale refused: no shares chosen", date};
    }
    double sold = 0;
    for (const LotTake& t : takes) sold += t.shares;
    const double proceeds = anyDollars();
    Entries changed = entries_;
    sellLots(changed, takes, date, proceeds);
    if (commit(changed)) {
      ledger(ticker).shares.add(-sold * real(ticker).ratioAfter(date));
      ledger(ticker).proceeds.add(proceeds);
      real(ticker).flows.emplace_back(date, -sold);
      if (real(ticker).lastSplit() > date) see(Seen::kSaleBeforeASplit);
    }
    return {"sale " + std::string(kChoiceNames[choice]) + " of " + ticker, date};
  }

  Step payDividend() {
    PortfolioEntry dividend;
    dividend.kind = EntryKind::kDividend;
    dividend.ticker = anyTicker();
    dividend.date = anyDay();
    dividend.amount = anyDollars();
    return add(dividend, "dividend");
  }

  Step split() {
    const std::string ticker = anyTicker();
    const float date = anyDay();
    const double before = heldBefore(entries_, ticker, date);
    if (!(before > 0)) return {"split refused: no lots held", date};
    if (soldThrough(entries_, ticker, date)) {
      see(Seen::kSplitRefusedForSales);
      return {"split refused: sales after it", date};
    }
    const double ratio = kRatios[anyOf(kRatios.size())];
    Entries changed = entries_;
    splitLots(changed, ticker, date, ratio);
    if (commit(changed)) {
      ledger(ticker).shares.add((ratio - 1) * before);
      real(ticker).splits.emplace_back(date, ratio);
      const bool boughtAfter = std::any_of(entries_.begin(), entries_.end(), [&](const PortfolioEntry& e) {
        return e.ticker == ticker && e.isLot() && e.bought >= date;
      });
      if (boughtAfter) see(Seen::kSplitBeforeABuy);
    }
    return {"split " + std::to_string(ratio) + " of " + ticker, date};
  }

  // As the transactions list's D does: a split refused while sales take part in it, a sold
  // record's sale undone, any other record deleted.
  Step remove() {
    if (entries_.empty()) return {"delete refused: no records", 0};
    const std::size_t position = anyOf(entries_.size());
    const PortfolioEntry e = entries_[position];
    const bool isSplit = e.kind == EntryKind::kSplit;
    const double before = isSplit ? heldBefore(entries_, e.ticker, e.date) : 0;
    Entries changed = entries_;
    const Removal removal = removeEntry(changed, position);
    if (removal == Removal::kRefused) {
      EXPECT_TRUE(isSplit && soldThrough(entries_, e.ticker, e.date)) << "only a split that sales take part in";
      EXPECT_TRUE(changed == entries_) << "a refused delete changed the book";
      see(Seen::kSplitDeleteRefused);
      return {"delete refused: sales after the split", e.date};
    }
    EXPECT_EQ(removal == Removal::kSaleUndone, e.isLot() && e.sold > 0);
    if (!commit(changed)) return {"delete not written", e.when()};
    RealShares& r = real(e.ticker);
    if (removal == Removal::kSaleUndone) {
      // The shares sold are held again: the sale is taken back, the purchase stays.
      ledger(e.ticker).shares.add(e.shares * r.ratioAfter(e.sold));
      ledger(e.ticker).proceeds.add(-e.proceeds);
      r.flows.emplace_back(e.sold, e.shares);
      see(Seen::kSaleUndone);
      return {"undo of a sale of " + e.ticker, e.sold};
    }
    count(ledger(e.ticker), e, -1);
    r.count(r.typed(e), -1);
    if (isSplit) {
      // A split taken out divides what it multiplied.
      ledger(e.ticker).shares.add(before / e.amount - before);
      r.splits.erase(std::find(r.splits.begin(), r.splits.end(), std::pair{e.date, e.amount}));
    }
    return {"delete of " + e.ticker, e.when()};
  }

  // A date typed again: one that moves across a split is refused, and the user types the one
  // it had.
  float correctedDate(const PortfolioEntry& e, float kept, float typed) const {
    return splitBetween(entries_, e.ticker, kept, typed) ? kept : typed;
  }

  PortfolioEntry correctedLot(const PortfolioEntry& typed) {
    PortfolioEntry e = typed;
    if (chance(50)) e.bought = correctedDate(e, typed.bought, anyDay());
    if (chance(50)) e.shares = anyShares();
    if (chance(50)) e.cost = anyDollars();
    if (!(e.sold > 0)) return e;
    if (e.sold < e.bought || chance(50)) e.sold = correctedDate(e, typed.sold, dateFrom(e.bought));
    if (e.sold < e.bought) {
      e.bought = typed.bought;
      e.sold = typed.sold;
    }
    if (chance(50)) e.proceeds = anyDollars();
    return e;
  }

  PortfolioEntry correctedDividend(PortfolioEntry e) {
    if (chance(50)) e.date = anyDay();
    if (chance(50)) e.amount = anyDollars();
    return e;
  }

  // As the transactions list's C does: the record as typed, its values typed again or kept;
  // nothing written when every one was kept.
  Step correct() {
    if (entries_.empty()) return {"correction refused: no records", 0};
    const std::size_t position = anyOf(entries_.size());
    const PortfolioEntry e = entries_[position];
    if (e.kind == EntryKind::kSplit) return {"correction refused: a split", e.date};
    const PortfolioEntry typed = asTyped(entries_, position);
    const PortfolioEntry corrected = e.isLot() ? correctedLot(typed) : correctedDividend(typed);
    if (corrected == typed) {
      see(Seen::kCorrectionUnchanged);
      return {"correction: nothing changed", e.when()};
    }
    Entries changed = entries_;
    replaceEntry(changed, position, corrected);
    if (commit(changed)) {
      RealShares& r = real(e.ticker);
      count(ledger(e.ticker), e, -1);
      count(ledger(e.ticker), r.kept(corrected), 1);
      r.count(r.typed(e), -1);
      r.count(corrected, 1);
    }
    return {"correction of " + e.ticker, corrected.when()};
  }
};

void expectAddsUp(const Sum& actual, const Sum& expected, const char* what) {
  EXPECT_NEAR(actual.value, expected.value, 1e-6 + 1e-12 * expected.size) << what;
}

// The file of the book, the order of its records, and what the chart reads from it on dates
// before, on, around and after the step's date.
void checkBook(RandomPortfolio& book, const Step& step) {
  const Entries& entries = book.entries();
  const auto bytes = encodeTransactions(entries);
  ASSERT_TRUE(bytes.has_value());
  ASSERT_TRUE(decodeTransactions(*bytes) == entries) << "the file does not read back as the book";
  Entries arranged = entries;
  arrangeEntries(arranged);
  ASSERT_TRUE(arranged == entries) << "the records are not in the order of the book";
  for (const PortfolioEntry& e : entries) ASSERT_GE(e.shares, 0) << e.ticker;

  MemoryFileSystem files;
  files.put(entry::kTransactionFileName, std::string(bytes->begin(), bytes->end()));
  for (std::string_view symbol : kSymbols) {
    const std::string ticker = tickerOf(symbol);
    SCOPED_TRACE(ticker);
    const RealShares& real = book.real(ticker);
    const auto days = real.replay();
    // Nothing is held on any date before the first day: those dates are read as one.
    std::vector<float> dates{book.firstDay() - 1, step.date - 1, step.date, step.date + 1, book.anyDay(),
                             real.lastSplit(), book.lastDay() + 1};
    for (float& date : dates) date = std::max(date, book.firstDay() - 1);
    std::sort(dates.begin(), dates.end());
    dates.erase(std::unique(dates.begin(), dates.end()), dates.end());
    const auto positions = entriesOf(entries, ticker);
    ASSERT_TRUE(positions.empty() || positions.back() - positions.front() + 1 == positions.size())
        << "the ticker's records are not in one run";
    for (float date : dates) {
      SCOPED_TRACE(date);
      const TickerSummary shown = summarize(entries, ticker, date);
      const entry::HoldingTotals chart = entry::readHolding(files, entry::kTransactionFileName, symbol, date);
      EXPECT_EQ(chart.count, static_cast<int>(positions.size()));
      EXPECT_EQ(chart.totalShares, shown.shares);
      EXPECT_EQ(chart.totalCost, shown.cost);
      EXPECT_EQ(chart.lastPurchase, shown.lastPurchase);
      EXPECT_GE(shown.shares, 0);
      // On a date that no split follows, as every latest trade date is, the shares kept are
      // real shares of that date.
      if (date < real.lastSplit()) continue;
      const Sum held = heldOn(days, date);
      EXPECT_NEAR(shown.shares, held.value, 1e-6 + 1e-12 * held.size) << "the holding in real shares";
      EXPECT_NEAR(chart.totalShares, held.value, 1e-6 + 1e-12 * held.size) << "the chart's holding in real shares";
    }
    const Ledger actual = ledgerOf(entries, ticker);
    const Ledger& expected = book.ledger(ticker);
    expectAddsUp(actual.shares, expected.shares, "shares held: the buys and splits less the sales");
    expectAddsUp(actual.cost, expected.cost, "cost of the lots held and sold: the buys");
    expectAddsUp(actual.proceeds, expected.proceeds, "proceeds: the sales");
    expectAddsUp(actual.dividends, expected.dividends, "dividends");
  }
}

TEST(PortfolioAgreement, TheChartReadsWhatTheBookShowsAfterEveryOperation) {
  std::array<bool, static_cast<std::size_t>(Seen::kCount)> seen{};
  for (unsigned seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    RandomPortfolio book(seed);
    for (int n = 1; n <= 300; ++n) {
      SCOPED_TRACE("step " + std::to_string(n));
      const Step step = book.step();
      SCOPED_TRACE(step.what);
      checkBook(book, step);
      if (::testing::Test::HasFailure()) return;
    }
    for (std::size_t k = 0; k < seen.size(); ++k) seen[k] = seen[k] || book.seen()[k];
  }
  for (std::size_t k = 0; k < seen.size(); ++k) EXPECT_TRUE(seen[k]) << "case " << k << " never reached";
}

}  // namespace
}  // namespace qk::portfolio
