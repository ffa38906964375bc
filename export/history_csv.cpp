#include "export/history_csv.h"

#include "export/csv_text.h"

namespace qk::exporter {

std::string_view slotKind(const HistorySlot& slot) {
  if (slot.close > 0) return "price";
  if (slot.close < 0) return "holiday";
  return "empty";
}

void appendHistoryCsv(std::string& out, const PriceHistory& history) {
  out += kHistoryCsvHeader;
  const int count = static_cast<int>(history.slots.size());
  for (int position = 1; position <= count; ++position) {
    const HistorySlot& slot = slotAt(history, chronologicalSlot(history.header, position));
    appendIsoDate(out, slot.date);
    out += ',';
    appendShares(out, slot.volume);
    for (const float value : {slot.high, slot.low, slot.close, slot.firstAverage, slot.middleAverage, slot.lastAverage}) {
      out += ',';
      appendShortest(out, value);
    }
    out += ',';
    out += slotKind(slot);
    out += "\n";
  }
}

}  // namespace qk::exporter
