/*
 * Joins the portfolio's entries with the index and the price histories into one row per ticker,
 * and adds the rows up. Prices come first: readPrices makes a map of the index's tickers and reads
 * the closes of those held, and readPriceOnce can fill in a further one later. holdingRows then
 * splits the entries by ticker and builds each row from its own entries and its price in that map.
 * totalsOf works on finished rows alone.
 */
#include "portfolio/holding_rows.h"

#include <algorithm>

#include "common/data/binary_fields.h"
#include "common/data/random_file.h"
#include "common/data/history_format.h"

namespace qk::portfolio {

std::optional<LatestClose> readLatestClose(FileSystem& files, const std::string& name) {
  // The whole file in one read: only its latest slots are looked at.
  RandomFile file(files);
  bool exists = false;
  std::int64_t length = 0;
  if (!file.openExisting(name, exists).ok() || !exists || !file.length(length).ok()) return std::nullopt;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
  if (!file.read(0, bytes).ok()) return std::nullopt;
  file.discard();
  const auto header = checkHistoryFile(bytes);
  if (!header) return std::nullopt;
  // Taken from the latest slot even when that slot has no price: with the last close on day 100
  // and an unpriced slot for day 101, the result has date 100 and tradeDate 101.
  const float tradeDate = historySlotAt(bytes, header->latestSlot).date;
  for (int position = header->slotCount; position >= 1; --position) {
    const HistorySlot slot = historySlotAt(bytes, chronologicalSlot(*header, position));
    if (slot.close > 0 && slot.date > 0) return LatestClose{slot.close, slot.date, tradeDate};
  }
  return std::nullopt;
}

std::map<std::string, TickerPrice> readPrices(FileSystem& files, const std::string& dataPath,
                                              const std::vector<IndexRecord>& index, const Entries& entries) {
  std::map<std::string, TickerPrice> prices;
  for (const IndexRecord& record : index) prices[tickerOf(record.symbol)].listed = true;
  for (const std::string& ticker : tickersOf(entries)) readPriceOnce(files, dataPath, index, prices, ticker);
  return prices;
}

void readPriceOnce(FileSystem& files, const std::string& dataPath, const std::vector<IndexRecord>& index,
                   std::map<std::string, TickerPrice>& prices, const std::string& ticker) {
  const auto price = prices.find(ticker);
  if (price == prices.end() || price->second.read) return;
  // Set before the read, so that a missing or damaged history is not tried again at the next call.
  price->second.read = true;
  for (const IndexRecord& record : index) {
    if (tickerOf(record.symbol) != ticker) continue;
    if (record.historySize != 0) price->second.close = readLatestClose(files, priceFileName(dataPath, record));
    return;
  }
}

HoldingRow holdingRow(const Entries& entries, const std::string& ticker, const TickerPrice& price) {
  HoldingRow row;
  row.ticker = ticker;
  row.price = price;
  // asOf() looks at row.price, so the price has to be in the row before this call.
  row.summary = summarize(entries, ticker, row.asOf());
  if (row.priced()) {
    row.marketValue = row.summary.shares * static_cast<double>(price.close->close);
    row.flows = cashFlows(entries, ticker, row.asOf(), row.marketValue, price.close->date);
    row.annualReturn = annualReturn(row.flows);
  }
  return row;
}

std::vector<HoldingRow> holdingRows(const Entries& entries, const std::vector<IndexRecord>& index,
                                    const std::map<std::string, TickerPrice>& prices) {
  // Each ticker's entries on their own, so that each row reads only its own.
  std::map<std::string, Entries> byTicker;
  Entries* same = nullptr;  // the list of the entry before, which the next one most often shares
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const PortfolioEntry& e = entries[i];
    // A std::map does not move its elements when others are added, so the pointer stays good. It
    // is null only at i = 0, which keeps entries[i - 1] inside the list.
    if (same == nullptr || e.ticker != entries[i - 1].ticker) same = &byTicker[e.ticker];
    same->push_back(e);
  }
  const std::vector<std::string> held = tickersOf(entries);
  std::vector<std::string> ordered;
  for (const IndexRecord& record : index) {
    const std::string ticker = tickerOf(record.symbol);
    const bool isHeld = byTicker.count(ticker) > 0;
    if (isHeld && std::find(ordered.begin(), ordered.end(), ticker) == ordered.end()) ordered.push_back(ticker);
  }
  // With entries for C, B and A, in that order, and an index of A and C, the rows are A, C, B.
  for (const std::string& ticker : held) {
    if (std::find(ordered.begin(), ordered.end(), ticker) == ordered.end()) ordered.push_back(ticker);
  }
  std::vector<HoldingRow> rows;
  rows.reserve(ordered.size());
  for (const std::string& ticker : ordered) {
    const auto price = prices.find(ticker);
    rows.push_back(holdingRow(byTicker[ticker], ticker, price == prices.end() ? TickerPrice{} : price->second));
  }
  return rows;
}

Totals totalsOf(const std::vector<HoldingRow>& rows) {
  Totals t;
  std::vector<CashFlow> flows;
  for (const HoldingRow& row : rows) {
    t.cost += row.summary.cost;
    t.realized += row.summary.realized;
    t.dividends += row.summary.dividends;
    // An unpriced row adds its cost but no value or gain, so the unrealized total need not be
    // market value less cost: a holding of cost 100 worth 120 and an unpriced one of cost 50 give
    // cost 150, value 120 and gain 20, not -30.
    if (!row.priced()) continue;
    t.marketValue += row.marketValue;
    t.unrealized += row.unrealized();
    flows.insert(flows.end(), row.flows.begin(), row.flows.end());
  }
  t.annualReturn = annualReturn(flows);
  return t;
}

}  // namespace qk::portfolio
