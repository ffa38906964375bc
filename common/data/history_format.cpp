/*
 * Turns the bytes of a price history file into a ring of slots and back, and moves such a ring
 * into and out of a window ordered by calendar date. Reading passes through checkHistoryFile,
 * which checks the header's ranges, then the file length, then the size of each value, before a
 * ring is built. Writing fills a local buffer and hands it over once every value has fitted. Ring
 * functions derive time order from the latest slot, while the window functions place slots by
 * date, so a ring rebuilt from a window starts with its oldest slot.
 */
#include "common/data/history_format.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/data/binary_fields.h"
#include "common/data/mbf.h"

namespace qk {

namespace {

constexpr std::string_view kHistoryTag = "QKP2";
constexpr std::size_t kOptionLength = 4;

// Current header (1-based byte positions).
constexpr std::size_t kRecordLengthAt = 5;
// Written with the same count as kSlotCountAt, but decodeHistoryHeader reads only the latter.
constexpr std::size_t kFirstSlotCountAt = 7;
constexpr std::size_t kSlotCountAt = 9;
constexpr std::size_t kPeriodAt = 11;
constexpr std::size_t kLatestSlotAt = 13;
constexpr std::size_t kAveragePeriodsAt = 15;
constexpr std::size_t kOptionAt = 21;

// Previous header.
constexpr std::size_t kPreviousSlotCountAt = 1;
constexpr std::size_t kPreviousPeriodAt = 3;
constexpr std::size_t kPreviousLatestSlotAt = 5;
constexpr std::size_t kPreviousAveragePeriodsAt = 7;

constexpr std::size_t kValueBytes = 4;

// The % operator keeps the sign of the dividend, so a negative remainder is lifted by one divisor:
// floorMod(-1, 31) is 30, where -1 % 31 would be -1. The divisor must be positive, which a slot
// count from a valid header is.
int floorMod(int value, int divisor) {
  const int remainder = value % divisor;
  return remainder < 0 ? remainder + divisor : remainder;
}

bool hasTag(HistoryRecordView record) {
  return std::memcmp(record.data(), kHistoryTag.data(), kHistoryTag.size()) == 0;
}

// Record `index` (0 = header) of a file's bytes; what lies past the end reads as zero.
HistoryRecordBytes recordOf(std::span<const std::uint8_t> fileBytes, std::size_t index) {
  // Starts as zeros, so a 20-byte file yields its 20 bytes and 12 zeros. An empty file yields a
  // header with latest slot 0, which checkHistoryHeader refuses.
  HistoryRecordBytes record{};
  const std::size_t start = index * kHistoryRecordLength;
  if (start < fileBytes.size()) {
    const std::size_t count = std::min(kHistoryRecordLength, fileBytes.size() - start);
    std::copy_n(fileBytes.begin() + static_cast<std::ptrdiff_t>(start), count, record.begin());
  }
  return record;
}

// The order here is the order of the fields on disk. decodeHistorySlot fills the struct in the
// same order, so a change to one needs the same change to the other.
std::array<float, 8> valuesOf(const HistorySlot& slot) {
  return {slot.date,  slot.volume,       slot.high,          slot.low,
          slot.close, slot.firstAverage, slot.middleAverage, slot.lastAverage};
}

// Whether the single in `bytes` stays below kHistoryValueLimit in magnitude. An exponent byte of
// 157 or less is a magnitude below 2^29, under the limit: only larger ones are decoded.
bool isPlausibleValue(std::span<const std::uint8_t, kValueBytes> bytes) {
  constexpr std::uint8_t kSurelyBelowLimit = 157;
  static_assert(static_cast<float>(1 << (kSurelyBelowLimit - 128)) < kHistoryValueLimit);
  // The exponent is the last of the four bytes. Exponent byte 158 covers 2^29 up to just below
  // 2^30 (about 1.07e9), a span that contains the limit of 1e9, so from there on the decoded
  // number has to decide.
  return bytes[kValueBytes - 1] <= kSurelyBelowLimit ||
         std::abs(decodeMbfSingleToFloat(bytes)) < kHistoryValueLimit;
}

// Whether no value of the slot reaches kHistoryValueLimit in magnitude.
bool isPlausibleSlot(HistoryRecordView record) {
  for (std::size_t offset = 0; offset < kHistoryRecordLength; offset += kValueBytes) {
    if (!isPlausibleValue(record.subspan(offset).first<kValueBytes>())) return false;
  }
  return true;
}

// Record `slot` of a file whose length is checked.
HistoryRecordView slotRecord(std::span<const std::uint8_t> fileBytes, int slot) {
  // The length check must come first, because subspan does no bounds check of its own: slot 31
  // needs bytes 992 to 1023.
  return fileBytes.subspan(static_cast<std::size_t>(slot) * kHistoryRecordLength).first<kHistoryRecordLength>();
}

// Copies the seven values after the date.
void copyValues(const HistorySlot& from, HistorySlot& to) {
  // The date is put back after the whole struct is assigned, so the window's own date stays and
  // its entries remain sorted for the binary search in windowFromHistory.
  const float date = to.date;
  to = from;
  to.date = date;
}

}  // namespace

std::string priceFileName(std::string_view dataPath, std::string_view symbol,
                          std::int16_t historySize) {
  std::string name(dataPath);
  // Only the sign counts here: -200 gives "D", while 200 and 0 give "W". No separator is inserted,
  // so the data path must already end with one.
  name += historySize < 0 ? 'D' : 'W';
  // A symbol never holds a "\" (the symbol dialogue refuses it); one from a damaged index must
  // not make the rest of the name a file in some folder. It goes in as "/", which no DOS name
  // holds, so that the name resolves to no file at all.
  for (const char c : withoutLeadingBlanks(symbol)) name += c == '\\' ? '/' : c;
  name += ".QKP";
  return name;
}

std::string priceFileName(std::string_view dataPath, const IndexRecord& record) {
  return priceFileName(dataPath, record.symbol, record.historySize);
}

std::int64_t historyRecordOffset(int slot) {
  // Both factors are widened before the multiplication, so the product is formed in 64 bits.
  return static_cast<std::int64_t>(slot) * static_cast<std::int64_t>(kHistoryRecordLength);
}

// The added one is the header record: 31 slots make 32 records, or 1024 bytes, and 319 slots make
// 10240.
std::int64_t historyFileLength(int slotCount) { return historyRecordOffset(slotCount + 1); }

HistoryHeader decodeHistoryHeader(HistoryRecordView record) {
  HistoryHeader header;
  // The tag cannot hide a usable header of the previous layout. There the first two bytes are the
  // slot count, and "QK" read as an integer is above 19000 in either byte order, far over the
  // limit of 319.
  if (hasTag(record)) {
    header.format = HistoryFormat::kCurrent;
    header.slotCount = getInt16(record, kSlotCountAt);
    header.period = getInt16(record, kPeriodAt);
    header.latestSlot = getInt16(record, kLatestSlotAt);
    for (std::size_t i = 0; i < header.averagePeriods.size(); ++i) {
      header.averagePeriods[i] = getInt16(record, kAveragePeriodsAt + 2 * i);
    }
    header.optionField = getText(record, kOptionAt, kOptionLength);
  } else {
    // The option field is not touched in this branch and keeps the four blanks it gets by default.
    header.format = HistoryFormat::kPrevious;
    header.slotCount = getInt16(record, kPreviousSlotCountAt);
    header.period = getInt16(record, kPreviousPeriodAt);
    header.latestSlot = getInt16(record, kPreviousLatestSlotAt);
    for (std::size_t i = 0; i < header.averagePeriods.size(); ++i) {
      header.averagePeriods[i] = getInt16(record, kPreviousAveragePeriodsAt + 2 * i);
    }
  }
  return header;
}

HistoryRecordBytes encodeHistoryHeader(const HistoryHeader& header) {
  // Zeroed first, so the bytes after the option field are the same in each file written.
  HistoryRecordBytes record{};
  std::memcpy(record.data(), kHistoryTag.data(), kHistoryTag.size());
  putInt16(record, kRecordLengthAt, static_cast<std::int16_t>(kHistoryRecordLength));
  putInt16(record, kFirstSlotCountAt, header.slotCount);
  putInt16(record, kSlotCountAt, header.slotCount);
  putInt16(record, kPeriodAt, header.period);
  putInt16(record, kLatestSlotAt, header.latestSlot);
  for (std::size_t i = 0; i < header.averagePeriods.size(); ++i) {
    putInt16(record, kAveragePeriodsAt + 2 * i, header.averagePeriods[i]);
  }
  putText(record, kOptionAt, kOptionLength, header.optionField);
  return record;
}

HistoryHeaderCheck checkHistoryHeader(const HistoryHeader& header) {
  const bool periodValid = header.period == kDailyPeriod || header.period == kWeeklyPeriod;
  // This also bounds the slot count from below: with a count of 0 or less, no latest slot can
  // satisfy both comparisons.
  const bool latestValid = header.latestSlot >= 1 && header.latestSlot <= header.slotCount;
  if (!periodValid || !latestValid) return HistoryHeaderCheck::kDamaged;
  // Damage is ruled out before the size is judged. A count of 400 with latest slot 400 and period
  // 1 is kTooManySlots, but with latest slot 0 it is kDamaged.
  return header.slotCount > kMaxHistorySlots ? HistoryHeaderCheck::kTooManySlots
                                             : HistoryHeaderCheck::kValid;
}

HistorySlot decodeHistorySlot(HistoryRecordView record) {
  const auto value = [record](std::size_t n) {
    return decodeMbfSingleToFloat(record.subspan(n * kValueBytes).first<kValueBytes>());
  };
  return HistorySlot{value(0), value(1), value(2), value(3), value(4), value(5), value(6), value(7)};
}

Status encodeHistorySlot(const HistorySlot& slot,
                         std::span<std::uint8_t, kHistoryRecordLength> out) {
  // Values are collected in a local record and copied out after the eighth has fitted, so a
  // failure halfway leaves `out` as it was.
  HistoryRecordBytes record{};
  // Positions are 1-based, so the eight values go to 1, 5, 9 and so on up to 29.
  std::size_t position = 1;
  for (const float value : valuesOf(slot)) {
    if (putMbfSingle(record, position, value) != MbfStatus::kOk) {
      return Status::failure(error::kOverflow, "price history value");
    }
    position += kValueBytes;
  }
  std::copy(record.begin(), record.end(), out.begin());
  return Status::success();
}

// Slot numbers start at 1, so the remainder of the slot itself is already the zero-based
// successor: with n = 31, slot 5 gives 5 + 1 = 6 and slot 31 gives 0 + 1 = 1.
int nextSlot(int slot, int n) { return floorMod(slot, n) + 1; }

// The 2 is one for the 1-based numbering and one for the step back. Slot 1 of 31 gives
// floorMod(-1, 31) + 1 = 31.
int previousSlot(int slot, int n) { return floorMod(slot - 2, n) + 1; }

int oldestSlot(const HistoryHeader& header) {
  return nextSlot(header.latestSlot, header.slotCount);
}

int chronologicalSlot(const HistoryHeader& header, int position) {
  // With 5 slots and latest slot 2, position 1 gives 2 % 5 + 1 = 3, the oldest, and position 5
  // gives 6 % 5 + 1 = 2, the latest.
  return floorMod(header.latestSlot + position - 1, header.slotCount) + 1;
}

std::optional<HistoryHeader> checkHistoryFile(std::span<const std::uint8_t> fileBytes) {
  const HistoryHeader header = decodeHistoryHeader(recordOf(fileBytes, 0));
  if (checkHistoryHeader(header) != HistoryHeaderCheck::kValid) return std::nullopt;
  const int n = header.slotCount;
  // Must stand before the loop: it guarantees that the records of slots 1 to n lie inside the
  // bytes, on which slotRecord relies.
  if (static_cast<std::int64_t>(fileBytes.size()) != historyFileLength(n)) return std::nullopt;
  for (int slot = 1; slot <= n; ++slot) {
    if (!isPlausibleSlot(slotRecord(fileBytes, slot))) return std::nullopt;
  }
  return header;
}

HistorySlot historySlotAt(std::span<const std::uint8_t> fileBytes, int slot) {
  return decodeHistorySlot(slotRecord(fileBytes, slot));
}

std::optional<PriceHistory> decodeHistory(std::span<const std::uint8_t> fileBytes) {
  const auto header = checkHistoryFile(fileBytes);
  if (!header) return std::nullopt;
  PriceHistory history;
  // The format found in the file is kept here, so a ring may still say kPrevious; encodeHistory
  // writes the current layout regardless.
  history.header = *header;
  history.slots.reserve(static_cast<std::size_t>(header->slotCount));
  for (int slot = 1; slot <= header->slotCount; ++slot) history.slots.push_back(historySlotAt(fileBytes, slot));
  return history;
}

Status encodeHistory(const PriceHistory& history, std::vector<std::uint8_t>& fileBytes) {
  const std::size_t n = history.slots.size();
  if (n < 1 || n > static_cast<std::size_t>(kMaxHistorySlots)) {
    return Status::failure(error::kSubscriptOutOfRange, "price history slot count");
  }
  HistoryHeader header = history.header;
  // The vector's size overrides the count in the caller's header, so the two cannot disagree in
  // the file. The limit checked above keeps the cast from losing anything.
  header.slotCount = static_cast<std::int16_t>(n);
  std::vector<std::uint8_t> bytes((n + 1) * kHistoryRecordLength);
  const HistoryRecordBytes headerBytes = encodeHistoryHeader(header);
  std::copy(headerBytes.begin(), headerBytes.end(), bytes.begin());
  for (std::size_t i = 0; i < n; ++i) {
    const auto record =
        std::span(bytes).subspan((i + 1) * kHistoryRecordLength).first<kHistoryRecordLength>();
    const Status status = encodeHistorySlot(history.slots[i], record);
    if (!status.ok()) return status;
  }
  // The caller's vector is replaced only here, after the last slot has been encoded.
  fileBytes = std::move(bytes);
  return Status::success();
}

void fillWindowDates(HistoryWindow& window, YearDay mostRecent) {
  YearDay date = mostRecent;
  // Walks from the last entry to the first. The most recent date is taken as given, and only the
  // dates stepped back from it are moved to a trading day: a daily window steps from Monday to
  // Sunday and lands on Friday.
  for (auto entry = window.entries.rbegin(); entry != window.entries.rend(); ++entry) {
    *entry = HistorySlot{};
    entry->date = dayNumberOf(date);
    date = lastTradingDay(stepBack(date, window.period));
  }
}

HistoryWindow createWindow(const Today& today, HistoryKind kind) {
  HistoryWindow window;
  window.period = kind == HistoryKind::kWeekly ? kWeeklyPeriod : kDailyPeriod;
  fillWindowDates(window, lastTradingDayBeforeToday(today, kind));
  return window;
}

std::optional<HistoryWindow> windowFromHistory(const PriceHistory& history) {
  const HistoryHeader& header = history.header;
  // The size is compared as well because slotAt indexes the vector without a check, and a ring
  // built in memory need not match its header.
  if (checkHistoryHeader(header) != HistoryHeaderCheck::kValid ||
      history.slots.size() != static_cast<std::size_t>(header.slotCount)) {
    return std::nullopt;
  }
  const std::optional<YearDay> mostRecent =
      yearDayOf(slotAt(history, header.latestSlot).date);
  if (!mostRecent) return std::nullopt;

  HistoryWindow window;
  window.period = header.period;
  window.averagePeriods = header.averagePeriods;
  window.optionField = header.optionField;
  fillWindowDates(window, *mostRecent);

  // The window's dates rise strictly, so the first entry not earlier than a date is found by
  // binary search.
  const auto earlier = [](const HistorySlot& entry, float date) { return entry.date < date; };
  // File order is good enough, since each slot finds its place by its date. If two slots carry the
  // same date, the one with the higher slot number overwrites the other.
  for (const HistorySlot& slot : history.slots) {
    if (!isDate(slot.date)) continue;
    const auto entry =
        std::lower_bound(window.entries.begin(), window.entries.end(), slot.date, earlier);
    // lower_bound returns the next later entry for a date that the window lacks, so equality is
    // tested too; without it a weekend's values would land on the following trading day.
    if (entry != window.entries.end() && entry->date == slot.date) copyValues(slot, *entry);
  }
  return window;
}

PriceHistory historyFromWindow(const HistoryWindow& window, int slots) {
  const int n = std::clamp(slots, 1, kWindowEntries);
  PriceHistory history;
  history.header.format = HistoryFormat::kCurrent;
  history.header.slotCount = static_cast<std::int16_t>(n);
  history.header.period = window.period;
  // With the latest slot at n, the oldest is slot 1, so file order and time order agree in the new
  // ring.
  history.header.latestSlot = static_cast<std::int16_t>(n);
  history.header.averagePeriods = window.averagePeriods;
  history.header.optionField = window.optionField;
  // Takes the tail of the window: for 31 slots, entries 289 to 319 become slots 1 to 31. The clamp
  // above keeps the start of this range inside the array.
  history.slots.assign(window.entries.end() - n, window.entries.end());
  return history;
}

}  // namespace qk
