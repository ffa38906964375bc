// The one scroller of the suite's lists: items 1..count, a window of a fixed number of lines
// that shows items top..bottom, and the selected item, moved by the browse keys under each
// list's rules. A move changes only this state and reports what the screen has to draw; the
// drawing stays with each screen. The count is the caller's (the rows of its table, the slots
// of its ring), passed to every call.
#pragma once

#include "common/screen/browse_key.h"

namespace qk {

// What sets one list apart from another.
struct ListRules {
  int windowRows = 1;  // lines of the window
  int pageLines = 1;   // lines that PgUp and PgDn move the window by
  // A blank line after the last item, count + 1, where new items go. Only Down moves onto it;
  // PgUp from it moves the window one line further back. The one-line scrolls of such a list
  // take the append line onto or off the window, so they fill the window anew from the top;
  // on a list without one the window keeps its lines and moves as a block.
  bool appendLine = false;
};

struct ListWindow {
  int top = 1;
  int bottom = 1;  // the item on the last filled line
  int selected = 1;
  bool operator==(const ListWindow&) const = default;
};

// What a move asks the screen to draw.
enum class ListMove {
  kMoved,         // only the selection moved, within the window
  kScrolledDown,  // the window moved back one line: its lines move down, the top line is new
  kScrolledUp,    // the window moved on one line: its lines move up, the selected line is new
  kRedrawn,       // the window moved further: every line is to be drawn
  kAtBeginning,   // nothing moved: the first item is selected
  kAtEnd,         // nothing moved: the last item (or the append line) is selected
  kEmpty,         // nothing moved: the list has no items
};

// bottom := the last item of a window from `top`: windowRows lines on, or item `count` when
// that comes first.
void fillWindow(ListWindow& window, int count, const ListRules& rules);

// The window ends with item `count` on its last line, and that item is selected: its top is
// count - windowRows + 1, taken round the end of a list shorter than the window as in a ring
// (so that such a window starts after item 1, as the data entry list always has). `count` is
// at least 1.
void placeAtEnd(ListWindow& window, int count, const ListRules& rules);

// Up, Down, PgUp, PgDn, Home and End. Left and Right are not moves of the list (the screens
// move between the items of a line with them): nothing changes and the answer is kMoved.
//  - Up and Down move the selection within the window, or scroll the window by one line at
//    its ends; Down on the last line of a list with an append line whose items and append line
//    all fit moves onto the append line without scrolling.
//  - PgUp and PgDn move the window by pageLines (PgUp not before item 1, PgDn not beyond the
//    window that ends with the last item) and select its top or bottom item; Home and End move
//    it to the first or the last window and select the first or the last item.
//  - With the first item already on the window, PgUp and Home select it; with the last item on
//    the window, PgDn and End select it; either says kAtBeginning or kAtEnd when it is selected.
ListMove moveList(ListWindow& window, int count, const ListRules& rules, BrowseKey key);

}  // namespace qk
