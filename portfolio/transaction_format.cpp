/*
 * Turns the bytes of the transactions file into entries and back, without touching disk or screen.
 * Both directions work from one table of field positions and one value limit, and both are all or
 * nothing: a single bad record or value gives up the whole result, so a caller never gets part of
 * a portfolio.
 */
#include "portfolio/transaction_format.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "common/data/binary_fields.h"
#include "common/data/mbf.h"
#include "entry/portfolio_holding.h"

namespace qk::portfolio {

namespace {

using Record = std::array<std::uint8_t, kRecordLength>;

// Positions count from 1. Code that indexes a record itself subtracts 1, so the kind is record[0];
// the field helpers get the position as it stands.
constexpr std::size_t kKind = 1, kTicker = 2, kShares = 9, kBought = 17, kAmount = 21, kCost = 29,
                      kProceeds = 37, kSold = 45, kDate = 49, kNote = 53;

// For the amount at position 21 the span starts at index 20 and covers positions 21-28.
double doubleAt(std::span<const std::uint8_t> record, std::size_t position) {
  return decodeMbfDouble(record.subspan(position - 1).first<kMbfDoubleBytes>());
}

// The limit is tested before encoding, so a value out of range writes nothing. NaN fails too, as
// its comparison is false.
bool putDouble(Record& record, std::size_t position, double value) {
  return std::abs(value) < kValueLimit &&
         encodeMbfDouble(value, std::span(record).subspan(position - 1).first<kMbfDoubleBytes>()) == MbfStatus::kOk;
}

bool putSingle(Record& record, std::size_t position, float value) {
  return std::abs(value) < kValueLimit && putMbfSingle(record, position, value) == MbfStatus::kOk;
}

std::optional<EntryKind> kindOf(std::uint8_t letter) {
  switch (letter) {
    case 0:
    case ' ':
    case 'L': return EntryKind::kLot;
    case 'D': return EntryKind::kDividend;
    case 'K': return EntryKind::kSplit;
    default: return std::nullopt;
  }
}

// A lot read with kind 0 or a blank has lost that byte by now and is written with "L".
char letterOf(EntryKind kind) {
  switch (kind) {
    case EntryKind::kDividend: return 'D';
    case EntryKind::kSplit: return 'K';
    case EntryKind::kLot: break;
  }
  return 'L';
}

std::optional<PortfolioEntry> decodeEntry(entry::TransactionRecordView record) {
  const auto kind = kindOf(record[kKind - 1]);
  if (!kind) return std::nullopt;
  // The fields the chart reads, decoded as the chart decodes them.
  entry::Transaction shared = entry::decodeTransaction(record);
  PortfolioEntry e;
  e.kind = *kind;
  e.ticker = std::move(shared.ticker);
  e.shares = shared.shares;
  e.bought = shared.purchaseDate;
  e.amount = doubleAt(record, kAmount);
  e.cost = shared.cost;
  e.proceeds = doubleAt(record, kProceeds);
  e.sold = shared.saleDate;
  e.date = getMbfSingle(record, kDate);
  e.note = getText(record, kNote, kNoteLength);
  for (double value : {e.shares, static_cast<double>(e.bought), e.amount, e.cost, e.proceeds,
                       static_cast<double>(e.sold), static_cast<double>(e.date)}) {
    // Written as "not below" instead of "at or above" so that NaN is refused as well.
    if (!(std::abs(value) < kValueLimit)) return std::nullopt;
  }
  return e;
}

}  // namespace

std::string tickerOf(std::string_view symbol) { return entry::transactionTicker(symbol); }

std::optional<std::vector<PortfolioEntry>> decodeTransactions(std::span<const std::uint8_t> file) {
  std::vector<PortfolioEntry> entries;
  if (file.empty()) return entries;
  if (file.size() < kRecordLength) return std::nullopt;
  const auto header = file.first<kRecordLength>();
  const std::int16_t count = entry::transactionCount(header);
  // A file of 200 bytes gives 200 / 64 - 1 = 2 records, the odd 8 bytes not counted; a header
  // count of 3 is then damage. The size test above keeps the subtraction from wrapping.
  const std::size_t wholeRecords = file.size() / kRecordLength - 1;
  if (count < 0 || static_cast<std::size_t>(count) > wholeRecords) return std::nullopt;
  // What lies past the counted records may only be unused space (zero bytes): records there
  // would be lost at the next write.
  const auto past = file.subspan((static_cast<std::size_t>(count) + 1) * kRecordLength);
  if (std::any_of(past.begin(), past.end(), [](std::uint8_t b) { return b != 0; })) return std::nullopt;
  entries.reserve(static_cast<std::size_t>(count));
  for (std::size_t n = 1; n <= static_cast<std::size_t>(count); ++n) {
    auto decoded = decodeEntry(file.subspan(n * kRecordLength).first<kRecordLength>());
    if (!decoded) return std::nullopt;
    entries.push_back(std::move(*decoded));
  }
  return entries;
}

std::optional<std::vector<std::uint8_t>> encodeTransactions(const std::vector<PortfolioEntry>& entries) {
  // This test also protects the 16-bit count in the header: 32000 fits, while a size above 32767
  // would not.
  if (entries.size() > static_cast<std::size_t>(kRecordCapacity)) return std::nullopt;
  std::vector<std::uint8_t> file;
  file.reserve((entries.size() + 1) * kRecordLength);
  Record header{};
  putText(header, 1, 4, kTransactionsTag);
  putInt16(header, 9, static_cast<std::int16_t>(entries.size()));
  putInt16(header, 11, static_cast<std::int16_t>(kRecordLength));
  putInt16(header, 13, static_cast<std::int16_t>(kRecordCapacity));
  file.insert(file.end(), header.begin(), header.end());
  for (const PortfolioEntry& e : entries) {
    Record record{};
    record[kKind - 1] = static_cast<std::uint8_t>(letterOf(e.kind));
    putText(record, kTicker, 6, e.ticker);
    // Index 7 is position 8, the byte between the ticker and the shares; without this line it
    // would stay zero.
    record[7] = ' ';
    // The chain stops at the first value that cannot be held, and the half-filled record is
    // dropped with the whole result.
    const bool held = putDouble(record, kShares, e.shares) && putSingle(record, kBought, e.bought) &&
                      putDouble(record, kAmount, e.amount) && putDouble(record, kCost, e.cost) &&
                      putDouble(record, kProceeds, e.proceeds) && putSingle(record, kSold, e.sold) &&
                      putSingle(record, kDate, e.date);
    if (!held) return std::nullopt;
    putText(record, kNote, kNoteLength, e.note);
    file.insert(file.end(), record.begin(), record.end());
  }
  return file;
}

}  // namespace qk::portfolio
