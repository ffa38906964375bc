// One record of a historical price import file: no ticker, a date in one of three orders (day,
// month or year first, packed as 011389 or separated as 1/13/89), and the items of the user's
// order of "DMYABCSUVR" letters. Years are taken from 1980 up to the current year: four digits
// as written, two digits 60-99 as 1960-1999 and 00-59 as 2000-2059.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "update/import_readers.h"

namespace qk::update {

inline constexpr std::string_view kHistoryItemLetters = "DMYABCSUVR";
inline constexpr std::string_view kNeedsDateText = "Must include date and close or bid & ask";

enum class DateOrder { kDayFirst, kMonthFirst, kYearFirst };

struct ReadDate {
  float dayNumber = 0;   // 0 when no date could be read
  std::size_t next = 0;  // the position after the date (and a closing quote and comma)
};

// The date at `position` in `order`, the years limited to 1980..`currentYear` (four digits).
ReadDate readImportDate(std::string_view record, std::size_t position, DateOrder order, int currentYear);

struct HistoryRecord {
  float date = 0;  // day number
  ItemValues values;
  bool operator==(const HistoryRecord&) const = default;
};

// An item order of "DMYABCSUVR" letters resolved once for every record of a file.
using HistoryItems = ItemOrder;
inline HistoryItems historyItemsOf(std::string_view order) { return itemOrderOf(order); }

// The record read with `items`, or nothing when an item cannot be read, is out of range, or the
// values fail the checks of both imports.
std::optional<HistoryRecord> readHistoryRecord(std::string_view record, const HistoryItems& items, int currentYear);
// The same with the order as its letters.
std::optional<HistoryRecord> readHistoryRecord(std::string_view record, std::string_view order, int currentYear);

// The message for an order that cannot be used: exactly one date letter, the close with both or
// neither of ask and bid or both without it, not both U and V.
std::optional<std::string_view> checkHistoryOrder(std::string_view order);

}  // namespace qk::update
