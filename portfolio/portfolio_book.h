// The portfolio in memory: the entries of TRANSACT.POR in file order, and what is done with them
// (buy, sell chosen lots, dividends, splits, corrections, deletions) and summed from them (the
// holding, the gains, the cash flows of the annual return). The records of one ticker lie
// together: its lots in purchase order, then its dividends and splits in date order.
//
// Shares and splits: a lot's shares are kept in the units after every split of its ticker that
// it is held through (a split on s takes in the lots bought before s and not sold before s), so
// that an open lot holds today's shares and a sold one the shares of its sale date. A user types
// the shares of a transaction in the units of its own date; the functions below take and give
// them in those units and turn them into the kept ones.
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

// The product of the ratios of the ticker's splits dated after `date`: the shares now of one
// share on that date.
double splitFactor(const Entries& entries, std::string_view ticker, float date);
// Whether a split of the ticker lies between the two dates: a lot dated on one of them would
// take part in it and one dated on the other not.
bool splitBetween(const Entries& entries, std::string_view ticker, float first, float second);
// Whether a sold record of the ticker takes part in a split on `date` (bought before it, sold on
// or after it): its shares were typed in the units that such a split changes.
bool soldThrough(const Entries& entries, std::string_view ticker, float date);

// The positions of the ticker's lots open on `date` (bought on or before it), in purchase order.
std::vector<std::size_t> openLots(const Entries& entries, std::string_view ticker, float date);
// The entries with the shares of the ticker's open lots in the units of `date`, each at its
// position: the lots as a sale on that date offers them.
Entries sharesOn(const Entries& entries, std::string_view ticker, float date);
// The shares of the open lots on `date` in its units, summed in purchase order: what a sale on
// that date can take.
double openShares(const Entries& entries, std::string_view ticker, float date);

// Puts the records in the order above (the tickers in the order of their first records), so
// that a file made by hand with a ticker's records apart is written with them together.
void arrangeEntries(Entries& entries);

// Puts `e` in its place among the records of its ticker (a new ticker's go at the end) and
// returns its position. An open lot's shares are as typed, in the units of its purchase date:
// the splits after it multiply them.
std::size_t placeEntry(Entries& entries, const PortfolioEntry& e);

// Shares of one open lot (by position) that a sale takes, in the units of the sale date.
struct LotTake {
  std::size_t lot = 0;
  double shares = 0;
};

// The takes of `shares` from the open lots on `date` in `order`; nothing when they hold fewer.
std::optional<std::vector<LotTake>> chooseLots(const Entries& entries, std::string_view ticker, double shares,
                                               float date, LotOrder order);
// Sells the takes on `date` for `proceeds` in all, shared by the shares of each take. A take of
// part of a lot splits it: the sold part (with the sale date, its proceeds and the shares as
// taken) and the part kept, the cost shared in proportion.
void sellLots(Entries& entries, const std::vector<LotTake>& takes, float date, double proceeds);

// A split of `ratio` new shares per old share on `date`: the ticker's lots bought before it and
// not sold before it have their shares multiplied (the cost unchanged), and the split's record
// is placed. Only when no sold record takes part in it (soldThrough).
void splitLots(Entries& entries, std::string_view ticker, float date, double ratio);

// What taking a record out did.
enum class Removal {
  kDeleted,     // the record is gone; a split's lots have their shares back
  kSaleUndone,  // a sold record is an open lot again
  kRefused,     // a split that sold records take part in: nothing changed
};
// Takes the record at `position` out. A sold record's sale is undone instead: it is an open lot
// again (no sale date, no proceeds, its shares in today's units), placed in order.
Removal removeEntry(Entries& entries, std::size_t position);

// The record at `position` with a lot's shares as typed: an open lot's in the units of its
// purchase date, a sold one's as kept (the units of its sale date).
PortfolioEntry asTyped(const Entries& entries, std::size_t position);
// Replaces the record at `position` by `corrected`, given as asTyped gives it, and returns its
// position: the same one while it keeps the order, else its place. Shares kept as typed keep
// their value exactly.
std::size_t replaceEntry(Entries& entries, std::size_t position, const PortfolioEntry& corrected);

}  // namespace qk::portfolio
