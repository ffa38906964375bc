// Where the data entry screen's list window stands in the ring of slots: the top slot (row 7),
// the bottom slot (the last filled row, at most row 17), the selected slot and column, and the
// browse keys that move them. Slots wrap between N and 1; the window never passes the oldest
// or the latest slot. The screen draws what each move reports.
#pragma once

#include <string_view>

#include "common/history_format.h"

namespace qk::entry {

inline constexpr int kFirstListRow = 7;
inline constexpr int kListRows = 11;
inline constexpr int kColumns = 4;  // volume, high, low, close

inline constexpr std::string_view kAtOldestText = "Selector block is at the oldest entry.";
inline constexpr std::string_view kAtLatestText = "Selector block is at most recent entry.";

struct BrowseState {
  int top = 1;
  int bottom = 1;
  int selected = 1;
  int column = 1;  // 1..4
  bool operator==(const BrowseState&) const = default;
};

enum class BrowseKey { kLeft, kRight, kUp, kDown, kPgUp, kPgDn, kHome, kEnd };

// What a move asks the screen to draw.
enum class BrowseResult {
  kMoved,         // only the selected cell or line changed
  kScrolledDown,  // rows 7-17 moved down one line: the new top line is to be drawn
  kScrolledUp,    // rows moved up one line: the new bottom line is to be drawn
  kListRedrawn,   // the whole list window is to be drawn
  kAtOldest,      // nothing moved: kAtOldestText
  kAtLatest,      // nothing moved: kAtLatestText
};

// The screen row of `slot` in the window: 7 + (slot - top), plus N when that is below 7.
int rowOf(const BrowseState& state, const HistoryHeader& header, int slot);
// The bottom slot of a window that starts at `state.top`: 11 slots on, or the latest slot when
// that comes first.
void fillFromTop(BrowseState& state, const HistoryHeader& header);
// The window shows the latest slot on its last line and the latest slot is selected: top =
// latest - 10, wrapped into the ring.
void goToEnd(BrowseState& state, const HistoryHeader& header);
BrowseResult browse(BrowseState& state, const HistoryHeader& header, BrowseKey key);

// After the ring advanced by one slot (`header` already has the new latest slot) the new slot
// is shown and selected: when the old latest slot `oldLatest` was on the bottom line the window
// scrolls up one line (kScrolledUp), otherwise it goes to the end (kListRedrawn).
BrowseResult showNewLatest(BrowseState& state, const HistoryHeader& header, int oldLatest);

}  // namespace qk::entry
