// The portfolio in memory: the entries of TRANSACT.POR in file order, and what is done with them
// (buy, sell chosen lots, dividends, splits, corrections, deletions) and summed from them (the
// holding, the gains, the cash flows of the annual return). The records of one ticker lie
// together: its lots in purchase order, then its dividends and splits in date order.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "portfolio/annual_return.h"
#include "portfolio/transaction_format.h"

namespace qk::portfolio {

using Entries = std::vector<PortfolioEntry>;

// A date later than every date: the holding "now" of a ticker that has no price.
inline constexpr float kEveryDate = 999999;

// Which open lots a sale takes first.
enum class LotOrder { kOldestFirst, kNewestFirst, kHighestCostFirst };

// What a ticker adds up to on `asOf` (its latest close's date, or kEveryDate).
struct TickerSummary {
  std::string ticker;
  // The lots held on asOf, counted as the chart counts them.
  double shares = 0;
  double cost = 0;
  float lastPurchase = 0;
  double realized = 0;   // proceeds less cost of the lots sold on or before asOf
  double dividends = 0;  // received on or before asOf
};

TickerSummary summarize(const Entries& entries, std::string_view ticker, float asOf);
// The ticker's purchases, sales and dividends up to asOf, and `marketValue` on `valueDate`.
std::vector<CashFlow> cashFlows(const Entries& entries, std::string_view ticker, float asOf, double marketValue,
                                float valueDate);

// The tickers of the entries, each once, in file order.
std::vector<std::string> tickersOf(const Entries& entries);
// The positions (into entries) of the ticker's records, in file order.
std::vector<std::size_t> entriesOf(const Entries& entries, std::string_view ticker);
// The positions of the ticker's lots open on `date` (bought on or before it), in purchase order.
std::vector<std::size_t> openLots(const Entries& entries, std::string_view ticker, float date);
// The shares of those lots, summed in purchase order: what a sale on `date` can take.
double openShares(const Entries& entries, std::string_view ticker, float date);

// Puts the records in the order above (the tickers in the order of their first records), so
// that a file made by hand with a ticker's records apart is written with them together.
void arrangeEntries(Entries& entries);

// Puts `e` in its place among the records of its ticker (a new ticker's go at the end) and
// returns its position.
std::size_t placeEntry(Entries& entries, const PortfolioEntry& e);

// Shares of one open lot (by position) that a sale takes.
struct LotTake {
  std::size_t lot = 0;
  double shares = 0;
};

// The takes of `shares` from the open lots on `date` in `order`; nothing when they hold fewer.
std::optional<std::vector<LotTake>> chooseLots(const Entries& entries, std::string_view ticker, double shares,
                                               float date, LotOrder order);
// Sells the takes on `date` for `proceeds` in all, shared by the shares of each take. A take of
// part of a lot splits it: the sold part (with the sale date and its proceeds) and the part
// kept, the cost shared in proportion.
void sellLots(Entries& entries, const std::vector<LotTake>& takes, float date, double proceeds);

// A split of `ratio` new shares per old share on `date`: the ticker's lots bought before it and
// not sold before it have their shares multiplied (the cost unchanged), and the split's record
// is placed.
void splitLots(Entries& entries, std::string_view ticker, float date, double ratio);
// Takes the record at `position` out; a split's lots get their shares back.
void removeEntry(Entries& entries, std::size_t position);

}  // namespace qk::portfolio
