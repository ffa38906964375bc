// Arbitrary bytes as a price history file. Reading never faults; a file reads exactly when its
// header is valid, its length is the header's and no slot value reaches the limit; a file that
// reads is written back to bytes that read the same; its ring order visits every slot once; its
// calendar window written back and read again is the same window.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "common/data/history_format.h"

namespace {

using qk::PriceHistory;

void require(bool condition) {
  if (!condition) __builtin_trap();
}

// Whether every value of slots 1..N of a file of the header's length stays below the limit.
bool slotsPlausible(std::span<const std::uint8_t> bytes, int n) {
  for (int slot = 1; slot <= n; ++slot) {
    const auto record = bytes.subspan(static_cast<std::size_t>(qk::historyRecordOffset(slot)))
                            .first<qk::kHistoryRecordLength>();
    const qk::HistorySlot s = qk::decodeHistorySlot(record);
    for (const float value : {s.date, s.volume, s.high, s.low, s.close, s.firstAverage,
                              s.middleAverage, s.lastAverage}) {
      if (!(std::fabs(value) < qk::kHistoryValueLimit)) return false;
    }
  }
  return true;
}

void checkRing(const qk::HistoryHeader& header) {
  const int n = header.slotCount;
  std::vector<bool> seen(static_cast<std::size_t>(n) + 1, false);
  for (int position = 1; position <= n; ++position) {
    const int slot = qk::chronologicalSlot(header, position);
    require(slot >= 1 && slot <= n && !seen[static_cast<std::size_t>(slot)]);
    seen[static_cast<std::size_t>(slot)] = true;
    if (position > 1)
      require(qk::previousSlot(slot, n) == qk::chronologicalSlot(header, position - 1));
  }
  require(qk::chronologicalSlot(header, 1) == qk::oldestSlot(header));
  require(qk::chronologicalSlot(header, n) == header.latestSlot);
}

std::vector<std::uint8_t> encoded(const PriceHistory& history) {
  std::vector<std::uint8_t> bytes;
  require(history.slots.empty() || qk::encodeHistory(history, bytes).ok());
  return bytes;
}

void checkWindow(const PriceHistory& history) {
  const std::optional<qk::HistoryWindow> window = qk::windowFromHistory(history);
  if (!window) return;
  const auto& entries = window->entries;
  for (std::size_t i = 1; i < entries.size(); ++i) require(entries[i - 1].date < entries[i].date);

  // Written with all 319 slots and read again: the same window.
  const std::optional<PriceHistory> full =
      qk::decodeHistory(encoded(qk::historyFromWindow(*window, 319)));
  require(full.has_value());
  const std::optional<qk::HistoryWindow> again = qk::windowFromHistory(*full);
  require(again.has_value() && *again == *window);

  // Written with the file's own size: the most recent entries are kept, older ones come back
  // dated and empty.
  const int n = history.header.slotCount;
  const std::optional<PriceHistory> same =
      qk::decodeHistory(encoded(qk::historyFromWindow(*window, n)));
  require(same.has_value());
  const std::optional<qk::HistoryWindow> kept = qk::windowFromHistory(*same);
  require(kept.has_value());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const bool recent = i >= entries.size() - static_cast<std::size_t>(n);
    qk::HistorySlot expected = recent ? entries[i] : qk::HistorySlot{};
    expected.date = entries[i].date;
    require(kept->entries[i] == expected);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const std::optional<PriceHistory> history = qk::decodeHistory(bytes);

  qk::HistoryRecordBytes headerBytes{};
  std::copy_n(data, std::min(size, headerBytes.size()), headerBytes.begin());
  const qk::HistoryHeader header = qk::decodeHistoryHeader(headerBytes);
  const bool headerValid = qk::checkHistoryHeader(header) == qk::HistoryHeaderCheck::kValid;
  const bool lengthRight =
      headerValid && static_cast<std::int64_t>(size) == qk::historyFileLength(header.slotCount);
  require(history.has_value() == (lengthRight && slotsPlausible(bytes, header.slotCount)));
  if (!history) return 0;
  require(history->slots.size() == static_cast<std::size_t>(history->header.slotCount));

  // Written back: the current format, the same ring; written again: the same bytes.
  const std::vector<std::uint8_t> written = encoded(*history);
  require(written.size() == (history->slots.size() + 1) * qk::kHistoryRecordLength);
  const std::optional<PriceHistory> back = qk::decodeHistory(written);
  require(back.has_value());
  PriceHistory expected = *history;
  expected.header.format = qk::HistoryFormat::kCurrent;
  require(*back == expected);
  require(encoded(*back) == written);

  checkRing(history->header);
  checkWindow(*history);
  return 0;
}
