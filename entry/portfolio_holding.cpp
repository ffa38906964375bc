/*
 * Sums one ticker's transactions and formats the result for the chart. chartHolding decides
 * whether a holding is wanted and calls readHolding on first need; that passes each decoded record
 * to addTransaction until it returns false, and holdingLines turns the totals into text or
 * nothing. The totals stay in the EntryScreen, and empty ones count as read, so a missing file is
 * not tried again.
 */
#include "entry/portfolio_holding.h"

#include <array>
#include <cmath>

#include "common/data/binary_fields.h"
#include "common/data/calendar.h"
#include "common/data/mbf.h"
#include "common/data/picture.h"
#include "common/data/random_file.h"

namespace qk::entry {

namespace {

constexpr std::size_t kTickerLength = 6;

// The MBF double at byte `position` (counted from 1) of a record.
double mbfDoubleAt(TransactionRecordView record, std::size_t position) {
  // Position 9 becomes offset 8 and covers bytes 9-16.
  return decodeMbfDouble(record.subspan(position - 1).first<kMbfDoubleBytes>());
}

// Whether the transaction's shares were held on `latestDate`.
bool heldOn(const Transaction& t, float latestDate) {
  if (!(t.purchaseDate > 0 && t.purchaseDate <= latestDate)) return false;
  const bool sold = t.saleDate > 0;
  // A sale on the latest date itself already counts as sold: with latest date 200, a sale on 200
  // is out and one on 201 is still held.
  return !sold || (t.saleDate >= t.purchaseDate && t.saleDate > latestDate);
}

// The picture of the average cost: as many digits before the point as the value needs, 2 to 4.
std::string_view averagePicture(double average) {
  // Each limit lies half a cent below the next power of ten, so 9.996, which rounds to 10.00, gets
  // the wider picture.
  if (average < 9.995) return " @##.##";
  if (average < 99.995) return " @###.##";
  return " @####.##";
}

}  // namespace

std::int16_t transactionCount(TransactionRecordView header) { return getInt16(header, 9); }

Transaction decodeTransaction(TransactionRecordView record) {
  return Transaction{getText(record, 2, kTickerLength), mbfDoubleAt(record, 9), getMbfSingle(record, 17),
                     mbfDoubleAt(record, 29), getMbfSingle(record, 45)};
}

std::string transactionTicker(std::string_view symbol) {
  std::string ticker(withoutLeadingBlanks(symbol).substr(0, kTickerLength));
  // addTransaction compares whole strings, so a short symbol needs its trailing blanks to match
  // the six characters of a record.
  ticker.resize(kTickerLength, ' ');
  return ticker;
}

bool addTransaction(HoldingTotals& totals, const Transaction& transaction, std::string_view ticker,
                    float latestDate) {
  // A count of 0 means the ticker's run has not begun. Looking for B in A, B, B, C passes over A
  // and stops at C.
  if (transaction.ticker != ticker) return totals.count == 0;
  // Sold transactions count too, because the count also marks that the run has begun.
  ++totals.count;
  if (heldOn(transaction, latestDate)) {
    totals.totalShares += transaction.shares;
    totals.totalCost += transaction.cost;
    totals.lastPurchase = transaction.purchaseDate;
  }
  return true;
}

HoldingTotals readHolding(FileSystem& files, std::string_view name, std::string_view symbol, float latestDate) {
  RandomFile file(files);
  bool exists = false;
  if (!file.openExisting(name, exists).ok() || !exists) return {};
  std::int64_t bytes = 0;
  if (!file.length(bytes).ok()) return {};
  // The division drops a partial record at the end: 150 bytes make 2 whole records, the header and
  // one transaction.
  const std::int64_t wholeRecords = bytes / static_cast<std::int64_t>(kTransactionRecordLength);
  std::array<std::uint8_t, kTransactionRecordLength> record{};
  if (wholeRecords < 1 || !file.read(0, record).ok()) return {};
  // A negative announced count stays negative here, and the loop then does not run.
  const std::int64_t count = std::min<std::int64_t>(transactionCount(record), wholeRecords - 1);
  const std::string ticker = transactionTicker(symbol);
  HoldingTotals totals;
  for (std::int64_t n = 1; n <= count; ++n) {
    // A failed read discards what was summed so far, so a partial holding is not shown.
    if (!file.read(n * static_cast<std::int64_t>(kTransactionRecordLength), record).ok()) return {};
    if (!addTransaction(totals, decodeTransaction(record), ticker, latestDate)) break;
  }
  // Only read: closing writes nothing.
  file.discard();
  return totals;
}

std::optional<HoldingLines> holdingLines(const HoldingTotals& totals) {
  // Records may have been counted with none still held; the last purchase is then still 0.
  if (totals.count == 0 || !(totals.lastPurchase > 0)) return std::nullopt;
  const double shares = totals.totalShares;
  if (!(shares >= 1 && shares < 99999.995)) return std::nullopt;
  const double average = totals.totalCost / shares;
  if (!(average >= 0.005 && average < 999.995)) return std::nullopt;
  // Only the printed share count loses its fraction; the average uses the exact shares. 100.5
  // shares costing 1005 print as "100 @ 10.00".
  const auto wholeShares = static_cast<long>(std::floor(shares));
  return HoldingLines{std::to_string(wholeShares) + formatPicture(average, averagePicture(average)),
                      dateText(totals.lastPurchase)};
}

std::optional<HoldingLines> chartHolding(Program& p, EntryScreen& s, const ChartView& view) {
  if (p.settings.optionLetter() != 'M' || view.rightEnd != s.latestSlot()) return std::nullopt;
  if (!s.holding) {
    const std::string name = p.settings.dataPath() + kTransactionFileName;
    s.holding = readHolding(p.platform.files, name, s.security().symbol, s.slot(s.latestSlot()).date);
  }
  return holdingLines(*s.holding);
}

}  // namespace qk::entry
