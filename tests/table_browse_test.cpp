/*
 * Checks how browsing keys move a window of at most thirteen lines and its selected item over a
 * numbered table. Each row of a case table gives the window before, the key, and the expected
 * result and window after, and one test runs them in turn.
 */
#include "update/table_browse.h"

#include <gtest/gtest.h>

namespace qk::update {
namespace {

struct MoveCase {
  const char* what;
  int rows;
  TableWindow before;
  TableKey key;
  TableMove move;
  TableWindow after;
};

// A window is {top, bottom, selected}, counted from 1. PgDn keeps one line in view: {1, 13}
// becomes {13, 25} with item 25 selected. The next PgDn would end at 37, so it stops at 30 and the
// top is 30 - 13 + 1 = 18.
const MoveCase kMoveCases[] = {
    {"PgDn from the top of 30", 30, {1, 13, 1}, TableKey::kPgDn, TableMove::kRedrawn, {13, 25, 25}},
    {"End of 30", 30, {1, 13, 4}, TableKey::kEnd, TableMove::kRedrawn, {18, 30, 30}},
    {"PgDn stops at the last page", 30, {13, 25, 25}, TableKey::kPgDn, TableMove::kRedrawn, {18, 30, 30}},
    {"PgUp from the end", 30, {18, 30, 30}, TableKey::kPgUp, TableMove::kRedrawn, {6, 18, 6}},
    {"PgUp stops at item 1", 30, {6, 18, 9}, TableKey::kPgUp, TableMove::kRedrawn, {1, 13, 1}},
    {"PgUp at the top selects item 1", 30, {1, 13, 5}, TableKey::kPgUp, TableMove::kMoved, {1, 13, 1}},
    {"Home", 30, {18, 30, 20}, TableKey::kHome, TableMove::kRedrawn, {1, 13, 1}},
    {"Home on item 1", 30, {1, 13, 1}, TableKey::kHome, TableMove::kAtBeginning, {1, 13, 1}},
    {"Up on the first line scrolls", 30, {6, 18, 6}, TableKey::kUp, TableMove::kScrolledDown, {5, 17, 5}},
    {"Up on item 1", 30, {1, 13, 1}, TableKey::kUp, TableMove::kAtBeginning, {1, 13, 1}},
    {"Down on the bottom line scrolls", 30, {1, 13, 13}, TableKey::kDown, TableMove::kScrolledUp, {2, 14, 14}},
    {"Down on the last item", 30, {18, 30, 30}, TableKey::kDown, TableMove::kAtEnd, {18, 30, 30}},
    {"thirteen or fewer: PgDn moves to the last line", 5, {1, 5, 2}, TableKey::kPgDn, TableMove::kMoved, {1, 5, 5}},
    {"thirteen or fewer: End moves to the last line", 13, {1, 13, 2}, TableKey::kEnd, TableMove::kMoved, {1, 13, 13}},
    {"PgDn on the last line", 5, {1, 5, 5}, TableKey::kPgDn, TableMove::kAtEnd, {1, 5, 5}},
    {"no rows at all", 0, {1, 0, 1}, TableKey::kDown, TableMove::kNoData, {1, 0, 1}},
};

TEST(TableBrowse, KeysMoveTheWindow) {
  for (const MoveCase& c : kMoveCases) {
    SCOPED_TRACE(c.what);
    // browseTable changes its argument, so it works on a copy of the constant case.
    TableWindow window = c.before;
    EXPECT_EQ(browseTable(window, c.rows, c.key), c.move);
    EXPECT_EQ(window, c.after) << window.top << " " << window.bottom << " " << window.selected;
  }
}

}  // namespace
}  // namespace qk::update
