// Arbitrary bytes as the portfolio program's transactions file. Reading never faults; it never
// counts more records than the file holds whole or than its header announces; a holding that
// is shown has whole shares, an average cost in its picture and a date (or blanks for a
// purchase date that is no day number).
#include <algorithm>
#include <cstdint>
#include <string>

#include "common/data/binary_fields.h"
#include "common/data/calendar.h"
#include "entry/portfolio_holding.h"
#include "fuzz/fuzz_check.h"
#include "platform/fake/memory_file_system.h"
#include "portfolio/portfolio_book.h"
#include "portfolio/transaction_format.h"

namespace {

using qk::fuzz::require;

bool digitsOnly(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void checkLines(const qk::entry::HoldingLines& lines) {
  const std::size_t at = lines.shares.find(" @");
  require(at != std::string::npos);
  require(digitsOnly(lines.shares.substr(0, at)) && at <= 5);
  const std::string average = lines.shares.substr(at + 2);
  require(average.size() >= 5 && average.size() <= 7 && average[average.size() - 3] == '.');
  // A purchase "date" that is no day number (a tiny positive value) shows as blanks.
  require(lines.date.size() == 8);
  require(lines.date == std::string(8, ' ') || (lines.date[2] == '-' && lines.date[5] == '-'));
}

// The portfolio program's reader: it never faults; a file it accepts writes back as the same
// entries, and the chart reads from that file the holding the program shows.
void checkPortfolioReader(const std::uint8_t* data, std::size_t size, float latest) {
  const auto entries = qk::portfolio::decodeTransactions(std::span(data, size));
  if (!entries) return;
  const auto bytes = qk::portfolio::encodeTransactions(*entries);
  require(bytes.has_value());
  require(qk::portfolio::decodeTransactions(*bytes) == entries);
  qk::MemoryFileSystem files;
  files.put("TRANSACT.POR", std::string(bytes->begin(), bytes->end()));
  const std::string ticker = qk::portfolio::tickerOf("   IBM");
  const auto shown = qk::portfolio::summarize(*entries, ticker, latest);
  const auto chart = qk::entry::readHolding(files, "TRANSACT.POR", "   IBM", latest);
  // The chart reads the first run of the ticker; the program writes one run per ticker.
  const auto positions = qk::portfolio::entriesOf(*entries, ticker);
  if (positions.empty() || positions.back() - positions.front() + 1 != positions.size()) return;
  require(chart.count == static_cast<int>(positions.size()));
  require(chart.totalShares == shown.shares && chart.totalCost == shown.cost);
  require(chart.lastPurchase == shown.lastPurchase);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qk::MemoryFileSystem files;
  files.put("TRANSACT.POR", std::string(reinterpret_cast<const char*>(data), size));
  const float latest = qk::dayNumberOf(qk::YearDay{106, 352});
  const qk::entry::HoldingTotals totals = qk::entry::readHolding(files, "TRANSACT.POR", "   IBM", latest);

  const std::int64_t wholeRecords = static_cast<std::int64_t>(size / qk::entry::kTransactionRecordLength);
  require(totals.count >= 0 && totals.count <= std::max<std::int64_t>(wholeRecords - 1, 0));
  if (size >= 10) {
    const std::span<const std::uint8_t> header(data, size);
    require(totals.count <= std::max<int>(qk::getInt16(header, 9), 0));
  }
  require(totals.lastPurchase <= latest);
  require(qk::entry::readHolding(files, "TRANSACT.POR", "   IBM", latest) == totals);

  if (const auto lines = qk::entry::holdingLines(totals)) checkLines(*lines);
  checkPortfolioReader(data, size, latest);
  return 0;
}
