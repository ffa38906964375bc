// The line of one slot in the data entry screen's list window: its date and six cells at fixed
// columns. The screen prints a whole line or reprints one cell (the selected one, or the moving
// averages after a recompute).
#pragma once

#include <string>

#include "common/data/history_format.h"

namespace qk::entry {

// The cells of a line; the first four are the columns the selector block moves over.
enum class ListCell { kVolume = 1, kHigh, kLow, kClose, kFirstAverage, kLastAverage };

inline constexpr int kDateColumn = 8;

// The screen column where `cell` starts: 16, 25, 35, 45, 55 and 65.
int cellColumn(ListCell cell);
// The cell's text: the volume as "######## "; high and low as "#####.### ", 10 blanks on a
// holiday; the close the same, "  holiday " on a holiday; the first average as "#####.### " and
// the last as "#####.###", blank below 0.001.
std::string cellText(const HistorySlot& slot, ListCell cell);
// Columns 8 to 73: the date text (8 blanks for a slot never dated) and the six cells.
std::string listLineText(const HistorySlot& slot);

}  // namespace qk::entry
