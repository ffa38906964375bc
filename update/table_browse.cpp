/*
 * Moves a selection and a window of up to 13 items over a table, without drawing. Items are
 * numbered from 1, and each move reports what the caller must redraw. The key rules rely on a
 * bottom item that fits the top and the row count, so fillTableWindow has to run before the first
 * key and again when the table changes.
 */
#include "update/table_browse.h"

#include <algorithm>

namespace qk::update {

namespace {

// One row less than the window, so a page keeps one row in view: from 1-13 PgDn goes to 13-25.
constexpr int kPage = kTableRows - 1;

TableMove redrawAt(TableWindow& window, int rows, int top) {
  window.top = top;
  fillTableWindow(window, rows);
  return TableMove::kRedrawn;
}

// The window starts at item 1: select it, or say that it is selected.
TableMove toFirst(TableWindow& window) {
  if (window.selected == 1) return TableMove::kAtBeginning;
  window.selected = 1;
  return TableMove::kMoved;
}

// The window shows the last item: select the bottom item, or say that the last is selected.
TableMove toBottom(TableWindow& window, int rows) {
  if (window.selected == rows) return TableMove::kAtEnd;
  window.selected = window.bottom;
  return TableMove::kMoved;
}

}  // namespace

void fillTableWindow(TableWindow& window, int rows) { window.bottom = std::min(rows, window.top + kTableRows - 1); }

TableMove browseTable(TableWindow& window, int rows, TableKey key) {
  if (rows <= 0) return TableMove::kNoData;
  switch (key) {
    case TableKey::kUp:
      if (window.selected > window.top) {
        --window.selected;
        return TableMove::kMoved;
      }
      // The selection is on the top line here, so item 1 means there is nothing above; otherwise
      // both edges move by one and the window keeps its size.
      if (window.selected == 1) return TableMove::kAtBeginning;
      --window.top;
      --window.bottom;
      window.selected = window.top;
      return TableMove::kScrolledDown;
    case TableKey::kDown:
      if (window.selected < window.bottom) {
        ++window.selected;
        return TableMove::kMoved;
      }
      if (window.selected == rows) return TableMove::kAtEnd;
      ++window.top;
      ++window.bottom;
      window.selected = window.bottom;
      return TableMove::kScrolledUp;
    case TableKey::kPgUp:
      if (window.top == 1) return toFirst(window);
      redrawAt(window, rows, std::max(1, window.top - kPage));
      window.selected = window.top;
      return TableMove::kRedrawn;
    case TableKey::kHome:
      if (window.top == 1) return toFirst(window);
      redrawAt(window, rows, 1);
      window.selected = 1;
      return TableMove::kRedrawn;
    case TableKey::kPgDn:
      if (window.bottom == rows) return toBottom(window, rows);
      // With 30 rows and top 13 the second term wins: min(25, 18) gives 18, and the window ends on
      // row 30.
      redrawAt(window, rows, std::min(window.top + kPage, rows - kPage));
      window.selected = window.bottom;
      return TableMove::kRedrawn;
    case TableKey::kEnd:
      if (window.bottom == rows) return toBottom(window, rows);
      redrawAt(window, rows, rows - kPage);
      window.selected = rows;
      return TableMove::kRedrawn;
  }
  return TableMove::kMoved;
}

}  // namespace qk::update
