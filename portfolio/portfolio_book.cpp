#include "portfolio/portfolio_book.h"

#include <algorithm>
#include <map>
#include <set>

#include "entry/portfolio_holding.h"

namespace qk::portfolio {

namespace {

// Shares below this are nothing left of a lot.
constexpr double kNoShares = 1e-9;

entry::Transaction sharedFields(const PortfolioEntry& e) {
  return entry::Transaction{e.ticker, e.shares, e.bought, e.cost, e.sold};
}

bool soldBy(const PortfolioEntry& e, float asOf) { return e.isLot() && e.sold > 0 && e.sold <= asOf; }

// The order of a ticker's records: lots by purchase, then dividends and splits by date.
bool before(const PortfolioEntry& a, const PortfolioEntry& b) {
  if (a.isLot() != b.isLot()) return a.isLot();
  return a.when() < b.when();
}

// Lots bought before a split's date and not sold before it take part in the split.
bool takesPartIn(const PortfolioEntry& lot, float date) {
  return lot.isLot() && lot.bought < date && !(lot.sold > 0 && lot.sold < date);
}

bool isSplitOf(const PortfolioEntry& e, std::string_view ticker) {
  return e.kind == EntryKind::kSplit && e.ticker == ticker && e.amount > 0;
}

// The lots that take part in the split on `date` get their shares multiplied by `ratio`, or
// divided by it when the split is taken back.
void scaleLots(Entries& entries, std::string_view ticker, float date, double ratio, bool back) {
  for (PortfolioEntry& e : entries) {
    if (e.ticker != ticker || !takesPartIn(e, date)) continue;
    e.shares = back ? e.shares / ratio : e.shares * ratio;
  }
}

// Puts `e` after the ticker's records that it does not come before, as it is.
std::size_t insertInOrder(Entries& entries, const PortfolioEntry& e) {
  const auto positions = entriesOf(entries, e.ticker);
  std::size_t at = positions.empty() ? entries.size() : positions.back() + 1;
  for (std::size_t i : positions) {
    if (before(e, entries[i])) {
      at = i;
      break;
    }
  }
  entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(at), e);
  return at;
}

// Whether `e` at `position` keeps the order of the ticker's records next to it.
bool fitsAt(const Entries& entries, std::size_t position, const PortfolioEntry& e) {
  const bool afterPrevious = position == 0 || entries[position - 1].ticker != e.ticker ||
                             !before(e, entries[position - 1]);
  const bool beforeNext = position + 1 == entries.size() || entries[position + 1].ticker != e.ticker ||
                          !before(entries[position + 1], e);
  return afterPrevious && beforeNext;
}

}  // namespace

TickerSummary summarize(const Entries& entries, std::string_view ticker, float asOf) {
  TickerSummary s;
  s.ticker = std::string(ticker);
  entry::HoldingTotals totals;
  for (const PortfolioEntry& e : entries) {
    if (e.ticker != ticker) continue;
    entry::addTransaction(totals, sharedFields(e), ticker, asOf);
    if (soldBy(e, asOf)) s.realized += e.proceeds - e.cost;
    if (e.kind == EntryKind::kDividend && e.date <= asOf) s.dividends += e.amount;
  }
  s.shares = totals.totalShares;
  s.cost = totals.totalCost;
  s.lastPurchase = totals.lastPurchase;
  return s;
}

std::vector<CashFlow> cashFlows(const Entries& entries, std::string_view ticker, float asOf, double marketValue,
                                float valueDate) {
  std::vector<CashFlow> flows;
  for (const PortfolioEntry& e : entries) {
    if (e.ticker != ticker) continue;
    if (e.isLot() && e.bought > 0 && e.bought <= asOf) flows.push_back({e.bought, -e.cost});
    if (soldBy(e, asOf)) flows.push_back({e.sold, e.proceeds});
    if (e.kind == EntryKind::kDividend && e.date <= asOf) flows.push_back({e.date, e.amount});
  }
  if (marketValue > 0) flows.push_back({valueDate, marketValue});
  return flows;
}

std::vector<std::string> tickersOf(const Entries& entries) {
  std::vector<std::string> tickers;
  std::set<std::string> seen;
  for (const PortfolioEntry& e : entries) {
    if ((tickers.empty() || tickers.back() != e.ticker) && seen.insert(e.ticker).second) tickers.push_back(e.ticker);
  }
  return tickers;
}

std::vector<std::size_t> entriesOf(const Entries& entries, std::string_view ticker) {
  std::vector<std::size_t> positions;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].ticker == ticker) positions.push_back(i);
  }
  return positions;
}

double splitFactor(const Entries& entries, std::string_view ticker, float date) {
  double factor = 1;
  for (const PortfolioEntry& e : entries) {
    if (isSplitOf(e, ticker) && e.date > date) factor *= e.amount;
  }
  return factor;
}

bool splitBetween(const Entries& entries, std::string_view ticker, float first, float second) {
  return std::any_of(entries.begin(), entries.end(), [&](const PortfolioEntry& e) {
    return isSplitOf(e, ticker) && (first < e.date) != (second < e.date);
  });
}

bool soldThrough(const Entries& entries, std::string_view ticker, float date) {
  return std::any_of(entries.begin(), entries.end(), [&](const PortfolioEntry& e) {
    return e.ticker == ticker && e.sold > 0 && takesPartIn(e, date);
  });
}

std::vector<std::size_t> openLots(const Entries& entries, std::string_view ticker, float date) {
  std::vector<std::size_t> lots;
  for (std::size_t i : entriesOf(entries, ticker)) {
    const PortfolioEntry& e = entries[i];
    if (e.isOpen() && e.bought > 0 && e.bought <= date && e.shares > kNoShares) lots.push_back(i);
  }
  return lots;
}

Entries sharesOn(const Entries& entries, std::string_view ticker, float date) {
  Entries onDate = entries;
  const double factor = splitFactor(entries, ticker, date);
  for (PortfolioEntry& e : onDate) {
    if (e.ticker == ticker && e.isOpen()) e.shares /= factor;
  }
  return onDate;
}

double openShares(const Entries& entries, std::string_view ticker, float date) {
  const double factor = splitFactor(entries, ticker, date);
  double shares = 0;
  for (std::size_t lot : openLots(entries, ticker, date)) shares += entries[lot].shares / factor;
  return shares;
}

void arrangeEntries(Entries& entries) {
  // Each entry's ticker rank is looked up once, and positions are sorted rather than entries, so
  // that the sort neither compares tickers nor moves their strings.
  std::map<std::string, std::size_t> rankOf;
  std::vector<std::size_t> rank(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const bool sameAsBefore = i > 0 && entries[i].ticker == entries[i - 1].ticker;
    rank[i] = sameAsBefore ? rank[i - 1] : rankOf.emplace(entries[i].ticker, rankOf.size()).first->second;
  }
  const auto byWhen = [&](std::size_t a, std::size_t b) { return before(entries[a], entries[b]); };
  // A file this program wrote is in order already: nothing to move.
  bool arranged = true;
  for (std::size_t i = 1; i < entries.size() && arranged; ++i) {
    arranged = rank[i] == rank[i - 1] ? !byWhen(i, i - 1) : rank[i] > rank[i - 1];
  }
  if (arranged) return;
  // The positions of each ticker together in rank order, in file order within it (a counting
  // sort), then each ticker's own in order.
  std::vector<std::size_t> groupStart(rankOf.size() + 1, 0);
  for (const std::size_t r : rank) ++groupStart[r + 1];
  for (std::size_t g = 1; g < groupStart.size(); ++g) groupStart[g] += groupStart[g - 1];
  std::vector<std::size_t> next(groupStart.begin(), groupStart.end() - 1);
  std::vector<std::size_t> order(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) order[next[rank[i]]++] = i;
  for (std::size_t g = 0; g + 1 < groupStart.size(); ++g) {
    const auto first = order.begin() + static_cast<std::ptrdiff_t>(groupStart[g]);
    const auto last = order.begin() + static_cast<std::ptrdiff_t>(groupStart[g + 1]);
    std::stable_sort(first, last, byWhen);
  }
  Entries result;
  result.reserve(entries.size());
  for (const std::size_t i : order) result.push_back(std::move(entries[i]));
  entries = std::move(result);
}

std::size_t placeEntry(Entries& entries, const PortfolioEntry& e) {
  PortfolioEntry placed = e;
  if (placed.isOpen()) placed.shares *= splitFactor(entries, e.ticker, e.bought);
  return insertInOrder(entries, placed);
}

std::optional<std::vector<LotTake>> chooseLots(const Entries& entries, std::string_view ticker, double shares,
                                               float date, LotOrder order) {
  // Refused only when the open lots hold fewer shares than asked, by their total as a sale
  // offers it. Taking them one by one can leave over a rounding of that total's size, more than
  // kNoShares when they hold millions of shares; every lot is then taken whole.
  if (shares - openShares(entries, ticker, date) > kNoShares) return std::nullopt;
  const Entries onDate = sharesOn(entries, ticker, date);
  std::vector<std::size_t> lots = openLots(onDate, ticker, date);
  if (order == LotOrder::kNewestFirst) std::reverse(lots.begin(), lots.end());
  if (order == LotOrder::kHighestCostFirst) {
    std::stable_sort(lots.begin(), lots.end(), [&](std::size_t a, std::size_t b) {
      return onDate[a].cost / onDate[a].shares > onDate[b].cost / onDate[b].shares;
    });
  }
  std::vector<LotTake> takes;
  double left = shares;
  for (std::size_t lot : lots) {
    if (left <= kNoShares) break;
    const double take = std::min(left, onDate[lot].shares);
    takes.push_back({lot, take});
    left -= take;
  }
  return takes;
}

void sellLots(Entries& entries, const std::vector<LotTake>& takes, float date, double proceeds) {
  if (takes.empty()) return;
  const double factor = splitFactor(entries, entries[takes.front().lot].ticker, date);
  double total = 0;
  for (const LotTake& t : takes) total += t.shares;
  // From the last position back, so that inserting a sold part moves no later take.
  std::vector<LotTake> ordered = takes;
  std::sort(ordered.begin(), ordered.end(), [](const LotTake& a, const LotTake& b) { return a.lot > b.lot; });
  for (const LotTake& t : ordered) {
    PortfolioEntry& lot = entries[t.lot];
    // The lot's shares on the sale date: the sold part keeps them, as it is not held through
    // the splits after it.
    const double onDate = lot.shares / factor;
    PortfolioEntry sold = lot;
    sold.shares = t.shares;
    sold.sold = date;
    sold.proceeds = total > 0 ? proceeds * t.shares / total : 0;
    if (onDate - t.shares <= kNoShares) {
      sold.shares = onDate;
      lot = sold;
      continue;
    }
    sold.cost = lot.cost * t.shares / onDate;
    lot.cost -= sold.cost;
    lot.shares -= t.shares * factor;
    entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(t.lot), sold);
  }
}

void splitLots(Entries& entries, std::string_view ticker, float date, double ratio) {
  scaleLots(entries, ticker, date, ratio, false);
  PortfolioEntry split;
  split.kind = EntryKind::kSplit;
  split.ticker = std::string(ticker);
  split.date = date;
  split.amount = ratio;
  insertInOrder(entries, split);
}

Removal removeEntry(Entries& entries, std::size_t position) {
  const PortfolioEntry e = entries[position];
  if (isSplitOf(e, e.ticker) && soldThrough(entries, e.ticker, e.date)) return Removal::kRefused;
  entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(position));
  if (e.isLot() && e.sold > 0) {
    PortfolioEntry held = e;
    held.shares = e.shares * splitFactor(entries, e.ticker, e.sold);
    held.sold = 0;
    held.proceeds = 0;
    insertInOrder(entries, held);
    return Removal::kSaleUndone;
  }
  if (isSplitOf(e, e.ticker)) scaleLots(entries, e.ticker, e.date, e.amount, true);
  return Removal::kDeleted;
}

PortfolioEntry asTyped(const Entries& entries, std::size_t position) {
  PortfolioEntry e = entries[position];
  if (e.isOpen()) e.shares /= splitFactor(entries, e.ticker, e.bought);
  return e;
}

std::size_t replaceEntry(Entries& entries, std::size_t position, const PortfolioEntry& corrected) {
  PortfolioEntry kept = corrected;
  if (kept.isOpen()) {
    const bool sharesKept = corrected.shares == asTyped(entries, position).shares &&
                            !splitBetween(entries, kept.ticker, entries[position].bought, kept.bought);
    kept.shares = sharesKept ? entries[position].shares
                             : corrected.shares * splitFactor(entries, kept.ticker, kept.bought);
  }
  if (fitsAt(entries, position, kept)) {
    entries[position] = kept;
    return position;
  }
  entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(position));
  return insertInOrder(entries, kept);
}

}  // namespace qk::portfolio
