// TRANSACT.POR as this program writes and reads it: 64-byte records, record 1 a header, every
// other record one lot, one dividend or one split of a ticker.
//
// Header: 1-4 the tag "QKPT", 9-10 the number of records that follow (16-bit), 11-12 the
// record length 64, 13-14 the capacity (the most records a file may hold). A file without the
// tag (made by hand or by an older program) is read by its count alone.
//
// A record (positions from 1; numbers MBF, dates MBF single day numbers):
//   1      kind: "L" a lot, "D" a dividend, "K" a split; 0 or a blank: a lot
//   2-7    ticker, left-aligned, blanks
//   9-16   shares (double); 0 for a dividend and a split
//   17-20  purchase date; 0 for a dividend and a split
//   21-28  amount (double): a dividend's dollars, a split's new shares per old share
//   29-36  cost in dollars with the fees (double)
//   37-44  proceeds of the sale in dollars after fees (double)
//   45-48  sale date; 0: not sold
//   49-52  the date of a dividend or a split
//   53-64  a short note, blanks
// The chart reads 2-7, 9-16, 17-20, 29-36 and 45-48 of every record; a record whose other
// positions are all zero or blank is a lot.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qk::portfolio {

inline constexpr std::size_t kRecordLength = 64;
inline constexpr int kRecordCapacity = 32000;
inline constexpr char kTransactionsTag[] = "QKPT";
inline constexpr std::size_t kNoteLength = 12;
// A value of this magnitude or more is no value of a portfolio: the file is damaged.
inline constexpr double kValueLimit = 1e9;

enum class EntryKind { kLot, kDividend, kSplit };

struct PortfolioEntry {
  EntryKind kind = EntryKind::kLot;
  std::string ticker = std::string(6, ' ');
  double shares = 0;
  float bought = 0;     // purchase date
  double amount = 0;    // dividend dollars, or new shares per old share of a split
  double cost = 0;      // dollars, fees included
  double proceeds = 0;  // of a sold lot
  float sold = 0;       // sale date, 0: held
  float date = 0;       // of a dividend or a split
  std::string note = std::string(kNoteLength, ' ');

  bool isLot() const { return kind == EntryKind::kLot; }
  bool isOpen() const { return isLot() && !(sold > 0); }
  // The date the entry happened on: the purchase of a lot, else its own date.
  float when() const { return isLot() ? bought : date; }
  bool operator==(const PortfolioEntry&) const = default;
};

// The 6-character ticker of a symbol: without its leading blanks, padded with blanks.
std::string tickerOf(std::string_view symbol);

enum class FileCheck { kOk, kDamaged };

// The whole file as entries, or nothing when it is damaged: shorter than its header, a count
// below 0 or beyond the whole records that follow, a record of an unknown kind, or a value of
// magnitude kValueLimit or more. An empty file is no entries.
std::optional<std::vector<PortfolioEntry>> decodeTransactions(std::span<const std::uint8_t> file);
// The header and one record per entry, in the order given. Nothing when an entry cannot be
// held (more than the capacity, a value beyond the limit).
std::optional<std::vector<std::uint8_t>> encodeTransactions(const std::vector<PortfolioEntry>& entries);

}  // namespace qk::portfolio
