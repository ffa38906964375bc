// Where the data entry screen's list window stands in the ring of slots: the top slot (row 7),
// the bottom slot (the last filled row, at most row 17), the selected slot and column, and the
// browse keys that move them. Slots wrap between N and 1; the window never passes the oldest
// or the latest slot. The window is kept in ring slots, which stay put when the ring advances
// under it; its moves are the list scroller's over the chronological positions 1 (the oldest
// slot) to N (the latest). The screen draws what each move reports.
#pragma once

#include <string_view>

#include "common/screen/browse_key.h"
#include "common/data/history_format.h"
#include "common/screen/list_window.h"

namespace qk::entry {

inline constexpr int kFirstListRow = 7;
inline constexpr int kListRows = 11;
inline constexpr int kColumns = 4;  // volume, high, low, close

// The message of a move that says kAtBeginning, and of one that says kAtEnd.
inline constexpr std::string_view kAtOldestText = "Selector block is at the oldest entry.";
inline constexpr std::string_view kAtLatestText = "Selector block is at most recent entry.";

struct BrowseState {
  int top = 1;
  int bottom = 1;
  int selected = 1;
  int column = 1;  // 1..4
  bool operator==(const BrowseState&) const = default;
};

// The screen row of `slot` in the window: 7 + (slot - top), plus N when that is below 7.
int rowOf(const BrowseState& state, const HistoryHeader& header, int slot);
// The bottom slot of a window that starts at `state.top`: 11 slots on, or the latest slot when
// that comes first.
void fillFromTop(BrowseState& state, const HistoryHeader& header);
// The window shows the latest slot on its last line and the latest slot is selected: top =
// latest - 10, wrapped into the ring.
void goToEnd(BrowseState& state, const HistoryHeader& header);
// Left and Right change the column (wrapping between 1 and 4, kMoved); the others move the
// window. kScrolledDown asks for the new top line, kScrolledUp for the new bottom line.
ListMove browse(BrowseState& state, const HistoryHeader& header, BrowseKey key);

// After the ring advanced by one slot (`header` already has the new latest slot) the new slot
// is shown and selected: when the old latest slot `oldLatest` was on the bottom line the window
// scrolls up one line (kScrolledUp), otherwise it goes to the end (kRedrawn).
ListMove showNewLatest(BrowseState& state, const HistoryHeader& header, int oldLatest);

}  // namespace qk::entry
