#include "portfolio/holding_rows.h"

#include <algorithm>

#include "common/binary_fields.h"
#include "common/history_file.h"
#include "common/history_format.h"

namespace qk::portfolio {

std::optional<LatestClose> readLatestClose(FileSystem& files, const std::string& name) {
  PriceHistory history;
  RingReadResult result = RingReadResult::kMissing;
  if (!readHistoryRing(files, name, history, result).ok() || result != RingReadResult::kOk) return std::nullopt;
  const int slots = static_cast<int>(history.slots.size());
  const float tradeDate = slotAt(history, history.header.latestSlot).date;
  for (int position = slots; position >= 1; --position) {
    const HistorySlot& slot = slotAt(history, chronologicalSlot(history.header, position));
    if (slot.close > 0 && slot.date > 0) return LatestClose{slot.close, slot.date, tradeDate};
  }
  return std::nullopt;
}

std::map<std::string, TickerPrice> readPrices(FileSystem& files, const std::string& dataPath,
                                              const std::vector<IndexRecord>& index) {
  std::map<std::string, TickerPrice> prices;
  for (const IndexRecord& record : index) {
    TickerPrice& price = prices[tickerOf(record.symbol)];
    price.listed = true;
    if (record.historySize != 0) price.close = readLatestClose(files, priceFileName(dataPath, record));
  }
  return prices;
}

HoldingRow holdingRow(const Entries& entries, const std::string& ticker, const TickerPrice& price) {
  HoldingRow row;
  row.ticker = ticker;
  row.price = price;
  row.summary = summarize(entries, ticker, row.asOf());
  if (row.priced()) {
    row.marketValue = row.summary.shares * static_cast<double>(price.close->close);
    row.annualReturn = annualReturn(cashFlows(entries, ticker, row.asOf(), row.marketValue, price.close->date));
  }
  return row;
}

std::vector<HoldingRow> holdingRows(const Entries& entries, const std::vector<IndexRecord>& index,
                                    const std::map<std::string, TickerPrice>& prices) {
  const std::vector<std::string> held = tickersOf(entries);
  std::vector<std::string> ordered;
  for (const IndexRecord& record : index) {
    const std::string ticker = tickerOf(record.symbol);
    const bool isHeld = std::find(held.begin(), held.end(), ticker) != held.end();
    if (isHeld && std::find(ordered.begin(), ordered.end(), ticker) == ordered.end()) ordered.push_back(ticker);
  }
  for (const std::string& ticker : held) {
    if (std::find(ordered.begin(), ordered.end(), ticker) == ordered.end()) ordered.push_back(ticker);
  }
  std::vector<HoldingRow> rows;
  rows.reserve(ordered.size());
  for (const std::string& ticker : ordered) {
    const auto price = prices.find(ticker);
    rows.push_back(holdingRow(entries, ticker, price == prices.end() ? TickerPrice{} : price->second));
  }
  return rows;
}

Totals totalsOf(const Entries& entries, const std::vector<HoldingRow>& rows) {
  Totals t;
  std::vector<CashFlow> flows;
  for (const HoldingRow& row : rows) {
    t.cost += row.summary.cost;
    t.realized += row.summary.realized;
    t.dividends += row.summary.dividends;
    if (!row.priced()) continue;
    t.marketValue += row.marketValue;
    t.unrealized += row.unrealized();
    const auto own = cashFlows(entries, row.ticker, row.asOf(), row.marketValue, row.price.close->date);
    flows.insert(flows.end(), own.begin(), own.end());
  }
  t.annualReturn = annualReturn(flows);
  return t;
}

}  // namespace qk::portfolio
