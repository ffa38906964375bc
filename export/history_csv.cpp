#include "export/history_csv.h"

#include <algorithm>

#include "export/csv_text.h"

namespace qk::exporter {

namespace {

// Room enough for the line of nearly every slot: fewer reallocations on the way.
constexpr std::size_t kTypicalLineLength = 96;

}  // namespace

std::string_view slotKind(const HistorySlot& slot) {
  if (slot.close > 0) return "price";
  if (slot.close < 0) return "holiday";
  return "empty";
}

void appendHistoryCsv(std::string& out, const PriceHistory& history) {
  out += kHistoryCsvHeader;
  const int count = static_cast<int>(history.slots.size());
  out.reserve(out.size() + static_cast<std::size_t>(count) * kTypicalLineLength);
  for (int position = 1; position <= count; ++position) {
    const HistorySlot& slot = slotAt(history, chronologicalSlot(history.header, position));
    // Nine fields, their commas, the kind and the line end.
    char line[10 * kMostFieldChars];
    char* p = putIsoDate(line, slot.date);
    *p++ = ',';
    p = putShares(p, slot.volume);
    for (const float value : {slot.high, slot.low, slot.close, slot.firstAverage, slot.middleAverage, slot.lastAverage}) {
      *p++ = ',';
      p = putShortest(p, value);
    }
    *p++ = ',';
    const std::string_view kind = slotKind(slot);
    p = std::copy(kind.begin(), kind.end(), p);
    *p++ = '\n';
    out.append(line, p);
  }
}

}  // namespace qk::exporter
