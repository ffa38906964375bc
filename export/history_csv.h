// A price history as CSV text: a header line, then one line per slot from the oldest to the
// latest: the ISO date (empty for a slot that never got one), the volume in shares, high, low,
// close, the first, middle and last moving average, and what the slot holds (price, holiday or
// empty). Values are written as they are stored (a holiday's close is -1), each in its shortest
// form, so that the text reads back to the same single values. Lines end with LF.
//
// The history import takes such a file back with the item order "YUABC": the date year first,
// the volume in shares, high, low and close; the moving averages are recomputed, and the header
// line, holidays and empty slots are passed over.
#pragma once

#include <string>
#include <string_view>

#include "common/data/history_format.h"

namespace qk::exporter {

inline constexpr std::string_view kHistoryCsvHeader =
    "Date,Volume,High,Low,Close,FirstAverage,MiddleAverage,LastAverage,Kind\n";
// The item order of the history import that reads the text back.
inline constexpr std::string_view kHistoryImportOrder = "YUABC";

// What a slot holds, by its close: above 0 a price, below 0 a holiday, 0 nothing.
std::string_view slotKind(const HistorySlot& slot);

// Appends the text of `history` (header line included) to `out`.
void appendHistoryCsv(std::string& out, const PriceHistory& history);

}  // namespace qk::exporter
