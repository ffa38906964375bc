// The lines of the holdings screen: one row per ticker of the portfolio, its latest close from
// its price history, and what the entries add up to on that close's date. Rows of the tickers the
// index lists come in index order, the others after them.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/data/index_format.h"
#include "platform/file_system.h"
#include "portfolio/portfolio_book.h"

namespace qk::portfolio {

// A ticker's latest close: the last slot of its history with a price (no holiday, not empty).
struct LatestClose {
  float close = 0;
  float date = 0;
  float tradeDate = 0;  // of the latest slot, the date the chart shows the holding for
};

// What the screen knows of a ticker apart from the entries.
struct TickerPrice {
  bool listed = false;               // the index lists it
  bool read = false;                 // its history has been looked at
  std::optional<LatestClose> close;  // nothing: no history, or no price in it
};

struct HoldingRow {
  std::string ticker;
  TickerPrice price;
  TickerSummary summary;
  double marketValue = 0;              // with a price
  std::optional<double> annualReturn;  // as a fraction
  std::vector<CashFlow> flows;         // of the annual return

  bool priced() const { return price.close.has_value(); }
  // The holding is that of the latest trade date, as on the chart.
  float asOf() const { return priced() ? price.close->tradeDate : kEveryDate; }
  double unrealized() const { return marketValue - summary.cost; }
};

// The latest close of the history `name`; nothing when it is missing, damaged or holds none.
std::optional<LatestClose> readLatestClose(FileSystem& files, const std::string& name);

// An entry for every ticker of the index; the histories (named by the entry, daily or weekly as
// its historySize says) are read for the tickers of `entries` only.
std::map<std::string, TickerPrice> readPrices(FileSystem& files, const std::string& dataPath,
                                              const std::vector<IndexRecord>& index, const Entries& entries);
// Reads the history of `ticker` when the index lists it and it has not been read yet.
void readPriceOnce(FileSystem& files, const std::string& dataPath, const std::vector<IndexRecord>& index,
                   std::map<std::string, TickerPrice>& prices, const std::string& ticker);

// The row of `ticker` from the entries (those of other tickers are passed over).
HoldingRow holdingRow(const Entries& entries, const std::string& ticker, const TickerPrice& price);
// The rows: the index's tickers that have entries, in index order, then the others in file order.
std::vector<HoldingRow> holdingRows(const Entries& entries, const std::vector<IndexRecord>& index,
                                    const std::map<std::string, TickerPrice>& prices);

struct Totals {
  double marketValue = 0;  // of the priced rows
  double cost = 0;         // of every row's holding
  double unrealized = 0;   // of the priced rows
  double realized = 0;
  double dividends = 0;
  std::optional<double> annualReturn;  // over every row's flows
};
Totals totalsOf(const std::vector<HoldingRow>& rows);

}  // namespace qk::portfolio
