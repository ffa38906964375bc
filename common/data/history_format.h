// The price history files (data path + "D" or "W" + symbol + ".QKP"): the bytes of their
// header and slots, the ring the data entry and price update programs keep in memory, and the
// calendar window of the stock select program. No file access here: the operations that open,
// read and write the files build on these.
//
// Record 1 is the header, records 2..N + 1 are slots 1..N (slot s at byte offset
// historyRecordOffset(s)). A slot is eight MBF singles: day number, volume in hundreds, high
// (or ask), low (or bid), close, and the first, middle and last moving average. A close of -1
// marks a holiday, a close of 0 a slot without data, a moving average of 0 none, a date of 0 or
// less a slot that never received a date.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/data/calendar.h"
#include "common/data/index_format.h"
#include "platform/status.h"

namespace qk {

inline constexpr std::size_t kHistoryRecordLength = 32;
// The most slots any program holds; files the suite creates have 31 to 319.
inline constexpr int kMaxHistorySlots = 319;
inline constexpr int kWindowEntries = 319;
inline constexpr int kDailyPeriod = 1;
inline constexpr int kWeeklyPeriod = 7;

using HistoryRecordBytes = std::array<std::uint8_t, kHistoryRecordLength>;
using HistoryRecordView = std::span<const std::uint8_t, kHistoryRecordLength>;

// Data path + "D" (negative `historySize`) or "W" + the symbol without its leading blanks +
// ".QKP". A "\" in the symbol (only a damaged index holds one) becomes "/", so that the name
// names no file rather than one in a folder.
std::string priceFileName(std::string_view dataPath, std::string_view symbol,
                          std::int16_t historySize);
std::string priceFileName(std::string_view dataPath, const IndexRecord& record);

// Byte offset of record `slot` + 1, the record of slot `slot` (0 for the header).
std::int64_t historyRecordOffset(int slot);
// The length of every file of `slotCount` slots: the header and one record a slot. Every
// program writes exactly that, so a file of another length is damaged.
std::int64_t historyFileLength(int slotCount);
// Slot values of this magnitude or more never occur in a file the suite wrote: such a slot is
// damaged.
inline constexpr float kHistoryValueLimit = 1e9F;

enum class HistoryFormat {
  kCurrent,   // begins with the tag "QKP2"
  kPrevious,  // no tag: six integers, no option field
};

struct HistoryHeader {
  HistoryFormat format = HistoryFormat::kCurrent;
  std::int16_t slotCount = 0;          // N
  std::int16_t period = kDailyPeriod;  // days: 1 daily, 7 weekly
  std::int16_t latestSlot = 0;         // the slot (1..N) holding the most recent date
  // Periods of the first, middle and last moving average, 0 = none.
  std::array<std::int16_t, 3> averagePeriods{};
  // 4 characters; the 4th "N" selects log scales for the chart. 4 blanks in a new file, and
  // when the file has the previous format (a reader that holds another one keeps it).
  std::string optionField = std::string(4, ' ');
  bool operator==(const HistoryHeader&) const = default;
};

// Reads record 1 in either format. Current: N from bytes 9-10 (bytes 7-8 are ignored), period
// 11-12, latest slot 13-14, the averages 15-20, the option field 21-24. Previous: N 1-2,
// period 3-4, latest slot 5-6, the averages 7-12.
HistoryHeader decodeHistoryHeader(HistoryRecordView record);
// Always the current format: "QKP2", 32, N at 7-8 and 9-10, period, latest slot, the three
// averages, the option field (cut or padded with blanks to 4), 8 zero bytes.
HistoryRecordBytes encodeHistoryHeader(const HistoryHeader& header);

enum class HistoryHeaderCheck {
  kValid,         // 1 <= N <= 319, 1 <= latest slot <= N, period 1 or 7
  kTooManySlots,  // N above 319, all else as for kValid: the data entry program says so
  kDamaged,       // anything else: the reader refuses the file as damaged
};
// No reader uses the slots of a header that is not valid, so nothing is read out of bounds and
// nothing is rewritten from a damaged header.
HistoryHeaderCheck checkHistoryHeader(const HistoryHeader& header);

struct HistorySlot {
  float date = 0;    // day number
  float volume = 0;  // in hundreds
  float high = 0;
  float low = 0;
  float close = 0;
  float firstAverage = 0;
  float middleAverage = 0;
  float lastAverage = 0;
  bool operator==(const HistorySlot&) const = default;
};

HistorySlot decodeHistorySlot(HistoryRecordView record);
// Fails with 6 (overflow) when a value is not finite or beyond the MBF range; `out` is then
// unchanged.
Status encodeHistorySlot(const HistorySlot& slot,
                         std::span<std::uint8_t, kHistoryRecordLength> out);

// The ring in file order: slots[s - 1] is slot s; header.slotCount is slots.size().
struct PriceHistory {
  HistoryHeader header;
  std::vector<HistorySlot> slots;
  bool operator==(const PriceHistory&) const = default;
};

// Slot `slot` (1..N) of the ring.
inline HistorySlot& slotAt(PriceHistory& history, int slot) {
  return history.slots[static_cast<std::size_t>(slot - 1)];
}
inline const HistorySlot& slotAt(const PriceHistory& history, int slot) {
  return history.slots[static_cast<std::size_t>(slot - 1)];
}

// The ring's neighbours wrap modulo the slot count `n`: the slot after n is 1, before 1 is n.
int nextSlot(int slot, int n);
int previousSlot(int slot, int n);
// The oldest slot: the one after the latest.
int oldestSlot(const HistoryHeader& header);
// The slot at `position` (1 = oldest .. N = latest) in chronological order: from the oldest
// up to N, then from 1 up to the latest.
int chronologicalSlot(const HistoryHeader& header, int position);

// A whole file's bytes as a ring, or nothing when the file is damaged: its header is not kValid,
// its length is not historyFileLength(N), or a value of slots 1..N has a magnitude of
// kHistoryValueLimit or more. The rules are the same for both header formats.
std::optional<PriceHistory> decodeHistory(std::span<const std::uint8_t> fileBytes);
// The header of a file that decodeHistory takes, checked by the same rules without decoding its
// slots into a ring; nothing when the file is damaged.
std::optional<HistoryHeader> checkHistoryFile(std::span<const std::uint8_t> fileBytes);
// Slot `slot` (1..N) of a file that checkHistoryFile took, decoded where it lies.
HistorySlot historySlotAt(std::span<const std::uint8_t> fileBytes, int slot);
// The file's bytes: the header in the current format with N = slots.size(), then the slots.
// Fails with 9 (subscript out of range) for a ring of no slots or more than 319, with 6 when a
// value cannot be held; `fileBytes` is then unchanged.
Status encodeHistory(const PriceHistory& history, std::vector<std::uint8_t>& fileBytes);

// The stock select program's calendar window: 319 entries in chronological order, entries[318]
// (entry 319) the most recent date, with the header fields that a rewrite keeps.
struct HistoryWindow {
  std::int16_t period = kDailyPeriod;
  std::array<std::int16_t, 3> averagePeriods{};
  std::string optionField = std::string(4, ' ');
  std::array<HistorySlot, kWindowEntries> entries{};
  bool operator==(const HistoryWindow&) const = default;
};

// Dates every entry and clears all other values: entry 319 gets `mostRecent`, each earlier
// entry the date one period before the next, moved back to the Friday before when it falls on
// a Saturday or Sunday.
void fillWindowDates(HistoryWindow& window, YearDay mostRecent);

// The window of a new file: dated back from the last trading day before today, all values 0,
// no moving averages, option field 4 blanks.
HistoryWindow createWindow(const Today& today, HistoryKind kind);

// The window of a ring: dated back from the latest slot's date with the ring's period; each
// slot whose date equals an entry's date puts its seven values there, and every other slot (date
// 0 or no date at all, a Saturday or Sunday between trading days, older than the window or after
// its end) is dropped. Nothing when the header is not kValid or the latest slot holds no date.
std::optional<HistoryWindow> windowFromHistory(const PriceHistory& history);

// The ring written from a window with `slots` slots (1..319; other values are limited to it):
// entries 320 - slots .. 319 become slots 1..slots in chronological order, the latest slot is
// the last one.
PriceHistory historyFromWindow(const HistoryWindow& window, int slots);

}  // namespace qk
