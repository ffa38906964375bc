// The index file "INDEXFIL.QKX": the bytes of its header and its 64-byte records, and the rules
// every reader and writer of the index obeys. No file access here: the operations that open,
// read and write the file build on these.
//
// Record 1 is the header; entry i (1-based) lies in record i + 1, at byte offset
// indexRecordOffset(i). Only entries 1..entryCount are meaningful; later records hold blank
// records or stale copies.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/machine.h"
#include "platform/status.h"

namespace qk {

inline constexpr std::size_t kIndexRecordLength = 64;
// The entries the programs' index table holds, and the capacity of every index they create.
inline constexpr int kIndexCapacity = 111;
// Entries the stock select list shows at once: the selected entry lies within top..top + 13.
inline constexpr int kIndexListRows = 14;
// Header byte positions (from 1) of the 16-bit entry count: with the tag, and in the previous
// format without it.
inline constexpr std::size_t kEntryCountAt = 9;
inline constexpr std::size_t kPreviousEntryCountAt = 3;

using IndexRecordBytes = std::array<std::uint8_t, kIndexRecordLength>;
using IndexRecordView = std::span<const std::uint8_t, kIndexRecordLength>;

// The data path (as the settings record gives it, empty for none) followed by "INDEXFIL.QKX".
std::string indexFileName(std::string_view dataPath);

// Byte offset of record `entry` + 1, the record of entry `entry` (0 for the header).
std::int64_t indexRecordOffset(int entry);

enum class IndexFormat {
  kCurrent,   // begins with the tag "QKX2"
  kPrevious,  // no tag: the entry count in bytes 3-4, no capacity, no stamp
};

// The header as the programs take it after reading record 1.
struct IndexHeader {
  IndexFormat format = IndexFormat::kCurrent;
  std::int16_t capacity = kIndexCapacity;
  std::int16_t entryCount = 0;     // N
  std::int16_t topEntry = 0;       // first entry of the stock select list
  std::int16_t selectedEntry = 0;  // 1..N, or N + 1 for the append line (as stored until limited)
  std::int16_t indexStamp = 0;     // bytes 15-16 (0 in the previous format)
  bool operator==(const IndexHeader&) const = default;
};

// Reads record 1.
//  - With the tag: `capacity` and `entryCount` from bytes 7-10 and the stamp from bytes 15-16;
//    when the count is positive, top and selected entry from bytes 11-14, otherwise count, top
//    and selected entry are 0.
//  - Without it (the previous format): the count from bytes 3-4, `capacity` 111, stamp 0; top
//    and selected entry 1 when the count is positive, otherwise all three 0.
// Top and selected entry are returned as stored, whatever they hold: a selected entry outside
// 1..N names no security (see hasSelectedEntry).
IndexHeader readIndexHeader(IndexRecordView record);

// The stock select list's position, for a header with a positive count: the top entry limited
// to 1..N and the selected entry to 1..N + 1; when the selected entry lies outside
// top..top + 13 the top entry becomes max(1, selected - 13), so the list shows the selected
// entry. A count of 0 leaves the header as it is.
void limitListPosition(IndexHeader& header);

// An index that no program uses: more entries than its capacity, or a capacity above 111 (for
// the previous format: a count above 111). Refused before anything is written to it.
bool isRefusedIndex(const IndexHeader& header);

// Whether the header carries the tag and `stamp`: the test that the index on the drive is the
// one the program read.
bool carriesStamp(const IndexHeader& header, std::int16_t stamp);

// Whether the selected entry names a security: 1..entryCount. The reads of the selected entry
// and of the selected symbol take it only then.
bool hasSelectedEntry(const IndexHeader& header);

// The header written at each start of the stock select program, with a new stamp: 64 zero bytes
// with "QKX2", 64, `capacity`, N, top entry, selected entry and `indexStamp` at their places, all
// as they stand. It converts an index of the previous format.
IndexRecordBytes renewedIndexHeader(const IndexHeader& header);

// The header written by every save: 64 zero bytes with "QKX2", 64 and `capacity`; when N > 0 also
// N, the stamp, and top and selected entry (both 1 when either is not positive). An index with
// N <= 0 thus has zeros in bytes 9-16.
IndexRecordBytes savedIndexHeader(const IndexHeader& header);

// Draws a new stamp: r x 65535 - 32768 for a random r in [0, 1), rounded to the nearest integer,
// drawn again while it is 0 or equal to `stampRead` (the stamp the header held). Should the
// source keep giving such values (a scripted source), the draw gives up after a bounded number
// of tries and takes the first value after `stampRead` that is neither.
std::int16_t drawIndexStamp(RandomSource& random, std::int16_t stampRead);

// One index record with its values decoded. The text fields hold the bytes of the record as
// they stand (`symbol` right-aligned with its leading blanks); the five values are the stored
// integers divided by their scales (100 for `dividend` and `earnings`, 32 for the others).
struct IndexRecord {
  std::string exchange = std::string(4, ' ');
  std::string securityName = std::string(24, ' ');
  std::string symbol = std::string(6, ' ');
  std::int16_t historySize = 0;  // -n daily, +n weekly, 0 none
  float dividend = 0;
  float earnings = 0;
  float limitPrice = 0;
  float goalLow = 0;
  float goalHigh = 0;
  bool operator==(const IndexRecord&) const = default;
};

// The exchange without its leading and trailing blanks ("" for a blank field), as titles show
// it in brackets after the symbol.
std::string exchangeWithoutBlanks(const IndexRecord& entry);

// 34 blanks followed by 30 zero bytes.
IndexRecordBytes blankIndexRecord();
// Empty when byte 34, the last character of the symbol, is a blank or lower.
bool isEmptyIndexRecord(IndexRecordView record);

IndexRecord decodeIndexRecord(IndexRecordView record);
// The blank record with the fields of `entry`: texts left-aligned (the symbol right-aligned)
// and cut to their fields, the values scaled and rounded, an exact half away from zero. Fails
// with 6 (overflow) when a scaled value does not fit 16 bits; `out` is then unchanged.
Status encodeIndexRecord(const IndexRecord& entry, IndexRecordBytes& out);
// Replaces bytes 39-48, the five values, of `record` (the write-back of the selected entry).
// Fails with 6 when a value does not fit; `record` is then unchanged.
Status encodeIndexValues(const IndexRecord& entry, IndexRecordBytes& record);

// The record that is written for an entry held in memory: the blank record with bytes 1-36 and
// 39-48 taken from `held`, so that bytes 37-38 and 49-64 are always zero.
IndexRecordBytes indexRecordToWrite(IndexRecordView held);

}  // namespace qk
