/*
 * Converts the header and entries of the index file between bytes and structs, and keeps the list
 * position and the stamp in the header usable. Record 0 is the header, in a tagged or an untagged
 * layout, and both header writers produce the tagged one. Amounts are held as 16-bit integers,
 * scaled by 100 for money and by 32 for prices, so encoding can fail where decoding cannot. The
 * encoders work on a copy and store it only on success.
 */
#include "common/data/index_format.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/data/binary_fields.h"

namespace qk {

namespace {

constexpr std::string_view kIndexTag = "QKX2";

// Header fields (1-based byte positions).
constexpr std::size_t kTagAt = 1;
constexpr std::size_t kRecordLengthAt = 5;
constexpr std::size_t kCapacityAt = 7;
constexpr std::size_t kTopEntryAt = 11;
constexpr std::size_t kSelectedEntryAt = 13;
constexpr std::size_t kIndexStampAt = 15;

// Record fields.
constexpr std::size_t kExchangeAt = 1;
constexpr std::size_t kExchangeLength = 4;
constexpr std::size_t kSecurityNameAt = 5;
constexpr std::size_t kSecurityNameLength = 24;
constexpr std::size_t kSymbolAt = 29;
constexpr std::size_t kSymbolLength = 6;
constexpr std::size_t kHistorySizeAt = 35;
constexpr std::size_t kDividendAt = 39;
constexpr std::size_t kEarningsAt = 41;
constexpr std::size_t kLimitPriceAt = 43;
constexpr std::size_t kGoalLowAt = 45;
constexpr std::size_t kGoalHighAt = 47;
constexpr std::size_t kTextBytes = 34;     // bytes 1-34 are text
// Covers the 34 text bytes and the two bytes of the history size.
constexpr std::size_t kKeptFirstEnd = 36;  // bytes 1-36 are written from the entry
constexpr std::size_t kValuesFirst = 39;   // bytes 39-48: the five values
constexpr std::size_t kValuesEnd = 48;
constexpr std::size_t kLastSymbolByte = 34;

constexpr int kMoneyScale = 100;
// Prices are held in steps of 1/32: 50.5 is stored as 1616, and the largest stored value, 32767,
// is just under 1024.
constexpr int kPriceScale = 32;

constexpr int kStampTries = 1000;

bool hasTag(IndexRecordView record) {
  return std::memcmp(record.data() + (kTagAt - 1), kIndexTag.data(), kIndexTag.size()) == 0;
}

// Common start of both header writers. Fields they do not set afterwards stay zero.
IndexRecordBytes headerStart(std::int16_t capacity) {
  IndexRecordBytes bytes{};
  std::memcpy(bytes.data(), kIndexTag.data(), kIndexTag.size());
  putInt16(bytes, kRecordLengthAt, static_cast<std::int16_t>(kIndexRecordLength));
  putInt16(bytes, kCapacityAt, capacity);
  return bytes;
}

// The stored form of a scaled value: the value divided by the scale, in single precision.
float unscaled(std::int16_t stored, int scale) {
  return static_cast<float>(stored) / static_cast<float>(scale);
}

}  // namespace

std::string indexFileName(std::string_view dataPath) {
  return std::string(dataPath) + "INDEXFIL.QKX";
}

std::int64_t indexRecordOffset(int entry) {
  return static_cast<std::int64_t>(entry) * static_cast<std::int64_t>(kIndexRecordLength);
}

IndexHeader readIndexHeader(IndexRecordView record) {
  IndexHeader header;
  if (hasTag(record)) {
    header.format = IndexFormat::kCurrent;
    header.capacity = getInt16(record, kCapacityAt);
    header.entryCount = getInt16(record, kEntryCountAt);
    header.indexStamp = getInt16(record, kIndexStampAt);
    if (header.entryCount > 0) {
      header.topEntry = getInt16(record, kTopEntryAt);
      header.selectedEntry = getInt16(record, kSelectedEntryAt);
    }
  } else {
    header.format = IndexFormat::kPrevious;
    // The previous layout yields no capacity, list position or stamp. It gets the fixed capacity,
    // so isRefusedIndex can refuse it only for its entry count.
    header.capacity = kIndexCapacity;
    header.entryCount = getInt16(record, kPreviousEntryCountAt);
    if (header.entryCount > 0) {
      header.topEntry = 1;
      header.selectedEntry = 1;
    }
  }
  // A negative count is treated like an empty index, and the positions go to 0 with it. The stamp
  // read from a current header is kept.
  if (header.entryCount <= 0) {
    header.entryCount = 0;
    header.topEntry = 0;
    header.selectedEntry = 0;
  }
  return header;
}

void limitListPosition(IndexHeader& header) {
  const int n = header.entryCount;
  if (n <= 0) return;
  const int top = std::clamp<int>(header.topEntry, 1, n);
  // N + 1 is the append line; the 16-bit field cannot go beyond 32767.
  const int selected = std::clamp<int>(header.selectedEntry, 1, std::min(n + 1, 32767));
  header.selectedEntry = static_cast<std::int16_t>(selected);
  // With R list rows, the rows shown are top to top + R - 1. A selection outside them, above or
  // below, is placed on the last row: selecting top + R moves the top down by one. Near the start
  // of the list the top stops at 1.
  const bool shown = selected >= top && selected <= top + kIndexListRows - 1;
  header.topEntry =
      static_cast<std::int16_t>(shown ? top : std::max(1, selected - (kIndexListRows - 1)));
}

bool isRefusedIndex(const IndexHeader& header) {
  return header.entryCount > header.capacity || header.capacity > kIndexCapacity;
}

bool carriesStamp(const IndexHeader& header, std::int16_t stamp) {
  // The format is tested too, because a header of the previous layout never had its stamp read
  // from the file.
  return header.format == IndexFormat::kCurrent && header.indexStamp == stamp;
}

bool hasSelectedEntry(const IndexHeader& header) {
  // False for 0 and also for the append line, N + 1, which limitListPosition allows as a selection
  // but which has no entry behind it.
  return header.selectedEntry >= 1 && header.selectedEntry <= header.entryCount;
}

// Writes the fields just as they are held, including the stamp of an empty index; savedIndexHeader
// differs in both respects.
IndexRecordBytes renewedIndexHeader(const IndexHeader& header) {
  IndexRecordBytes bytes = headerStart(header.capacity);
  putInt16(bytes, kEntryCountAt, header.entryCount);
  putInt16(bytes, kTopEntryAt, header.topEntry);
  putInt16(bytes, kSelectedEntryAt, header.selectedEntry);
  putInt16(bytes, kIndexStampAt, header.indexStamp);
  return bytes;
}

IndexRecordBytes savedIndexHeader(const IndexHeader& header) {
  IndexRecordBytes bytes = headerStart(header.capacity);
  // With no entries, the count, positions and stamp all stay zero. drawIndexStamp never returns 0,
  // so a header saved this way cannot match a drawn stamp.
  if (header.entryCount > 0) {
    // If either position is unset, both become 1, so the file never gets a top entry paired with a
    // selection from another state.
    const bool unset = header.topEntry <= 0 || header.selectedEntry <= 0;
    putInt16(bytes, kEntryCountAt, header.entryCount);
    putInt16(bytes, kTopEntryAt, unset ? std::int16_t{1} : header.topEntry);
    putInt16(bytes, kSelectedEntryAt, unset ? std::int16_t{1} : header.selectedEntry);
    putInt16(bytes, kIndexStampAt, header.indexStamp);
  }
  return bytes;
}

std::int16_t drawIndexStamp(RandomSource& random, std::int16_t stampRead) {
  for (int tries = 0; tries < kStampTries; ++tries) {
    // Maps [0, 1) onto the 16-bit range: 0 gives -32768, 0.5 gives -0.5, which rounds to -1, and
    // values close to 1 give 32767.
    const double drawn = std::round(random.next() * 65535.0 - 32768.0);
    // Written as a negated range test so that a NaN is skipped as well; it would pass a test for
    // being too small or too large. The cast below needs a value in range.
    if (!(drawn >= -32768.0 && drawn <= 32767.0)) continue;  // a source outside [0, 1)
    const auto stamp = static_cast<std::int16_t>(drawn);
    if (stamp != 0 && stamp != stampRead) return stamp;
  }
  // Ends the search when the source keeps giving unusable numbers. The result still differs from
  // the stamp read and from 0: after -1 comes 0, which is changed to 1.
  auto stamp = static_cast<std::int16_t>(stampRead + 1);  // wraps from 32767 to -32768
  if (stamp == 0) stamp = 1;
  return stamp;
}

IndexRecordBytes blankIndexRecord() {
  IndexRecordBytes bytes{};
  std::fill_n(bytes.begin(), kTextBytes, std::uint8_t{' '});
  return bytes;
}

std::string exchangeWithoutBlanks(const IndexRecord& entry) {
  const auto first = entry.exchange.find_first_not_of(' ');
  // Must be checked before the substring is taken, as a field of blanks has no first character to
  // start from. Blanks inside the text are kept.
  if (first == std::string::npos) return {};
  return entry.exchange.substr(first, entry.exchange.find_last_not_of(' ') - first + 1);
}

// The last byte of the symbol field is enough to look at, because symbols are written
// right-aligned: a two-letter symbol fills bytes 33 and 34. Zero and control bytes count as empty
// too.
bool isEmptyIndexRecord(IndexRecordView record) { return record[kLastSymbolByte - 1] <= ' '; }

IndexRecord decodeIndexRecord(IndexRecordView record) {
  IndexRecord entry;
  entry.exchange = getText(record, kExchangeAt, kExchangeLength);
  entry.securityName = getText(record, kSecurityNameAt, kSecurityNameLength);
  entry.symbol = getText(record, kSymbolAt, kSymbolLength);
  entry.historySize = getInt16(record, kHistorySizeAt);
  // Division by the scale undoes encodeIndexValues: a stored 150 is a dividend of 1.50.
  entry.dividend = unscaled(getInt16(record, kDividendAt), kMoneyScale);
  entry.earnings = unscaled(getInt16(record, kEarningsAt), kMoneyScale);
  entry.limitPrice = unscaled(getInt16(record, kLimitPriceAt), kPriceScale);
  entry.goalLow = unscaled(getInt16(record, kGoalLowAt), kPriceScale);
  entry.goalHigh = unscaled(getInt16(record, kGoalHighAt), kPriceScale);
  return entry;
}

Status encodeIndexValues(const IndexRecord& entry, IndexRecordBytes& record) {
  struct Value {
    const char* name;
    float value;
    int scale;
    std::size_t position;
  };
  const std::array<Value, 5> values{{{"dividend", entry.dividend, kMoneyScale, kDividendAt},
                                     {"earnings", entry.earnings, kMoneyScale, kEarningsAt},
                                     {"limitPrice", entry.limitPrice, kPriceScale, kLimitPriceAt},
                                     {"goalLow", entry.goalLow, kPriceScale, kGoalLowAt},
                                     {"goalHigh", entry.goalHigh, kPriceScale, kGoalHighAt}}};
  // Works on a copy, so a value that does not fit leaves the record without a partial update.
  // Bytes outside the five values are carried over from the caller's record.
  IndexRecordBytes result = record;
  for (const Value& value : values) {
    const std::optional<std::int16_t> stored = scaleToInt16(value.value, value.scale);
    if (!stored) {
      return Status::failure(error::kOverflow, std::string("index record ") + value.name);
    }
    putInt16(result, value.position, *stored);
  }
  record = result;
  return Status::success();
}

Status encodeIndexRecord(const IndexRecord& entry, IndexRecordBytes& out) {
  // Starting from a blank record gives the bytes between and after the fields a fixed content.
  IndexRecordBytes record = blankIndexRecord();
  putText(record, kExchangeAt, kExchangeLength, entry.exchange);
  putText(record, kSecurityNameAt, kSecurityNameLength, entry.securityName);
  putTextRight(record, kSymbolAt, kSymbolLength, entry.symbol);
  putInt16(record, kHistorySizeAt, entry.historySize);
  const Status status = encodeIndexValues(entry, record);
  if (status.ok()) out = record;
  return status;
}

// Copies only bytes 1-36 and 39-48 of the held record. Whatever it has in bytes 37-38 or after 48
// is replaced by the zeros of a blank record.
IndexRecordBytes indexRecordToWrite(IndexRecordView held) {
  IndexRecordBytes record = blankIndexRecord();
  std::copy_n(held.begin(), kKeptFirstEnd, record.begin());
  std::copy(held.begin() + (kValuesFirst - 1), held.begin() + kValuesEnd,
            record.begin() + (kValuesFirst - 1));
  return record;
}

}  // namespace qk
