// The list scroller under the rules of the three lists: the price update table (13 lines, pages
// of 12), the stock select list (14 lines, pages of 12, an append line) and the data entry list
// (11 lines, pages of 10, counted in chronological positions of the ring).
#include "common/screen/list_window.h"

#include <gtest/gtest.h>

#include "entry/browse_state.h"
#include "select/select_screen.h"
#include "update/table_browse.h"

namespace qk {
namespace {

// The page is one line shorter than the window, so a page move keeps one line in view: PgDn from
// {1, 11, 1} gives {11, 21, 21}, with item 11 in both windows.
constexpr ListRules kEntryRules{entry::kListRows, entry::kListRows - 1, false};

// One key press on a list: the state before it, and the return value and the window expected after
// it. Each row stands alone, so rows can be added or reordered freely.
struct MoveCase {
  const char* what;
  const ListRules* rules;
  // Items in the list, not counting the append line. With the append line selected, the selection
  // is therefore count + 1, as in 15 for a list of 14, while the bottom stays at 14.
  int count;
  // Top, bottom and selected item, numbered from 1. An empty list is {1, 0, 1}, with the bottom
  // before the top.
  ListWindow before;
  BrowseKey key;
  // In these rows kMoved changes the selection alone, kScrolledUp raises the top by one and
  // kScrolledDown lowers it by one.
  ListMove move;
  // Equal to the window before for kAtBeginning, kAtEnd and kEmpty, so these rows also check that
  // a refused key changes nothing.
  ListWindow after;
};

constexpr const ListRules* kTable = &update::kTableRules;
constexpr const ListRules* kSelect = &select::kSelectListRules;
constexpr const ListRules* kEntry = &kEntryRules;

// A page that would run past the end is pulled back until the last item is on the last line: PgDn
// from top 13 of 30 would start at 25, but 13 lines ending at 30 start at 18. In the select list,
// PgUp from the append line goes back 13 instead of 12, so tops 18 and 17 both lead to 5.
const MoveCase kMoveCases[] = {
    {"table: PgDn from the top of 30", kTable, 30, {1, 13, 1}, BrowseKey::kPageDown, ListMove::kRedrawn, {13, 25, 25}},
    {"table: End of 30", kTable, 30, {1, 13, 4}, BrowseKey::kEnd, ListMove::kRedrawn, {18, 30, 30}},
    {"table: PgDn stops at the last page", kTable, 30, {13, 25, 25}, BrowseKey::kPageDown, ListMove::kRedrawn, {18, 30, 30}},
    {"table: PgUp from the end", kTable, 30, {18, 30, 30}, BrowseKey::kPageUp, ListMove::kRedrawn, {6, 18, 6}},
    {"table: PgUp stops at item 1", kTable, 30, {6, 18, 9}, BrowseKey::kPageUp, ListMove::kRedrawn, {1, 13, 1}},
    {"table: PgUp at the top selects item 1", kTable, 30, {1, 13, 5}, BrowseKey::kPageUp, ListMove::kMoved, {1, 13, 1}},
    {"table: Home", kTable, 30, {18, 30, 20}, BrowseKey::kHome, ListMove::kRedrawn, {1, 13, 1}},
    {"table: Home on item 1", kTable, 30, {1, 13, 1}, BrowseKey::kHome, ListMove::kAtBeginning, {1, 13, 1}},
    {"table: Up on the first line scrolls", kTable, 30, {6, 18, 6}, BrowseKey::kUp, ListMove::kScrolledDown, {5, 17, 5}},
    {"table: Up on item 1", kTable, 30, {1, 13, 1}, BrowseKey::kUp, ListMove::kAtBeginning, {1, 13, 1}},
    {"table: Down on the bottom line scrolls", kTable, 30, {1, 13, 13}, BrowseKey::kDown, ListMove::kScrolledUp, {2, 14, 14}},
    {"table: Down on the last item", kTable, 30, {18, 30, 30}, BrowseKey::kDown, ListMove::kAtEnd, {18, 30, 30}},
    {"table: thirteen or fewer, PgDn moves to the last line", kTable, 5, {1, 5, 2}, BrowseKey::kPageDown, ListMove::kMoved, {1, 5, 5}},
    {"table: thirteen or fewer, End moves to the last line", kTable, 13, {1, 13, 2}, BrowseKey::kEnd, ListMove::kMoved, {1, 13, 13}},
    {"table: PgDn on the last line", kTable, 5, {1, 5, 5}, BrowseKey::kPageDown, ListMove::kAtEnd, {1, 5, 5}},
    {"table: no rows at all", kTable, 0, {1, 0, 1}, BrowseKey::kDown, ListMove::kEmpty, {1, 0, 1}},

    {"select: Down from the last of 13 onto the append line", kSelect, 13, {1, 13, 13}, BrowseKey::kDown, ListMove::kMoved, {1, 13, 14}},
    {"select: Down from the last of 14 scrolls onto the append line", kSelect, 14, {1, 14, 14}, BrowseKey::kDown, ListMove::kScrolledUp, {2, 14, 15}},
    {"select: Down on the append line", kSelect, 14, {2, 14, 15}, BrowseKey::kDown, ListMove::kAtEnd, {2, 14, 15}},
    {"select: Up from the append line scrolls back", kSelect, 14, {2, 14, 15}, BrowseKey::kUp, ListMove::kScrolledDown, {1, 14, 14}},
    {"select: Up from the append line of a full first window", kSelect, 13, {1, 13, 14}, BrowseKey::kUp, ListMove::kMoved, {1, 13, 13}},
    {"select: Up on the top line of a window ending on the append line", kSelect, 20, {8, 20, 8}, BrowseKey::kUp, ListMove::kScrolledDown, {7, 20, 7}},
    {"select: PgUp from the append line moves one more", kSelect, 30, {18, 30, 31}, BrowseKey::kPageUp, ListMove::kRedrawn, {5, 18, 5}},
    {"select: PgUp from an item", kSelect, 30, {17, 30, 20}, BrowseKey::kPageUp, ListMove::kRedrawn, {5, 18, 5}},
    {"select: PgDn stops with the last entry on the last line", kSelect, 30, {10, 23, 10}, BrowseKey::kPageDown, ListMove::kRedrawn, {17, 30, 30}},
    {"select: PgDn on the append line", kSelect, 30, {18, 30, 31}, BrowseKey::kPageDown, ListMove::kAtEnd, {18, 30, 31}},
    {"select: End stops on the last entry", kSelect, 30, {1, 14, 3}, BrowseKey::kEnd, ListMove::kRedrawn, {17, 30, 30}},

    {"entry: Up on the top line scrolls", kEntry, 20, {10, 20, 10}, BrowseKey::kUp, ListMove::kScrolledDown, {9, 19, 9}},
    {"entry: Down on the bottom line scrolls", kEntry, 20, {9, 19, 19}, BrowseKey::kDown, ListMove::kScrolledUp, {10, 20, 20}},
    {"entry: PgUp by ten", kEntry, 40, {25, 35, 30}, BrowseKey::kPageUp, ListMove::kRedrawn, {15, 25, 15}},
    {"entry: PgDn by ten", kEntry, 40, {1, 11, 1}, BrowseKey::kPageDown, ListMove::kRedrawn, {11, 21, 21}},
    // A ring shorter than the window starts its last window round the end: five slots show
    // only the last one, and the one-line scrolls then move that short window as a block.
    {"entry: End of five", kEntry, 5, {1, 5, 1}, BrowseKey::kEnd, ListMove::kMoved, {1, 5, 5}},
    {"entry: short window, Up", kEntry, 5, {5, 5, 5}, BrowseKey::kUp, ListMove::kScrolledDown, {4, 4, 4}},
    {"entry: short window, Down", kEntry, 5, {4, 4, 4}, BrowseKey::kDown, ListMove::kScrolledUp, {5, 5, 5}},
    {"entry: short window, End", kEntry, 5, {4, 4, 4}, BrowseKey::kEnd, ListMove::kRedrawn, {5, 5, 5}},
    {"entry: short window, PgDn", kEntry, 5, {4, 4, 4}, BrowseKey::kPageDown, ListMove::kRedrawn, {5, 5, 5}},
};

TEST(ListWindow, KeysMoveTheWindowUnderEachListsRules) {
  for (const MoveCase& c : kMoveCases) {
    SCOPED_TRACE(c.what);
    // The move changes the window in place, so it works on a copy and the table stays constant.
    ListWindow window = c.before;
    // This call must come before the window is compared, since it both returns the kind of move
    // and updates the window.
    EXPECT_EQ(moveList(window, c.count, *c.rules, c.key), c.move);
    EXPECT_EQ(window, c.after) << window.top << " " << window.bottom << " " << window.selected;
  }
}

// The bottom and the selection land on the last item. The top is count - 10, and for a list
// shorter than the window it goes round the ring by adding count until it is at least 1: 7 items
// give -3, then 4; 5 items give -5, 0, then 5.
TEST(ListWindow, PlaceAtEndShowsTheLastItemsOrTheRingPlacementOfAShortList) {
  struct Case {
    int count;
    ListWindow placed;
  };
  // 11 is the edge, the shortest list that fills the window and needs no turn round the ring.
  const Case cases[] = {{40, {30, 40, 40}}, {11, {1, 11, 11}}, {7, {4, 7, 7}}, {5, {5, 5, 5}}, {1, {1, 1, 1}}};
  for (const Case& c : cases) {
    // No expected window contains a 3, so a field that the placement left unwritten would fail the
    // comparison.
    ListWindow window{3, 3, 3};
    placeAtEnd(window, c.count, kEntryRules);
    // The count tells the rows apart in a failure message, as they have no names.
    EXPECT_EQ(window, c.placed) << c.count;
  }
}

}  // namespace
}  // namespace qk
