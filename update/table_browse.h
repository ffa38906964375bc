// Where the price update screen's list window stands in the current-price table: the top item
// (row 5), the bottom item (the last filled row, at most row 17) and the selected item, and the
// browse keys that move them. The screen draws what each move reports.
#pragma once

#include <string_view>

namespace qk::update {

inline constexpr int kTableFirstRow = 5;
inline constexpr int kTableRows = 13;


struct TableWindow {
  int top = 1;
  int bottom = 1;
  int selected = 1;
  bool operator==(const TableWindow&) const = default;
};

enum class TableKey { kUp, kDown, kPgUp, kPgDn, kHome, kEnd };

enum class TableMove {
  kMoved,         // only the selection moved
  kScrolledDown,  // rows 5-17 moved down one line: the new top line is to be printed
  kScrolledUp,    // rows moved up one line: the new bottom line is to be printed on row 17
  kRedrawn,       // the whole window is to be printed
  kAtBeginning,   // nothing moved: kAtBeginningText
  kAtEnd,         // nothing moved: kAtEndText
  kNoData,        // the table is empty: kNoDataText
};

// The bottom item of a window from `window.top` in a table of `rows` rows.
void fillTableWindow(TableWindow& window, int rows);
TableMove browseTable(TableWindow& window, int rows, TableKey key);

}  // namespace qk::update
