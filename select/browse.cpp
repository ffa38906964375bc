/*
 * Turns a browse key into a new column or a new place in the list and draws the result. For the
 * keys that move between lines, browse has moveList work on a copy of the list window, stores top
 * and selection back, and only then calls showMove, which draws from the stored values.
 */
#include "select/browse.h"

#include "common/screen/messages.h"
#include "select/list_view.h"

namespace qk::select {

namespace {

void moveColumn(SelectScreen& s, BrowseKey key) {
  if (key == BrowseKey::kLeft) {
    // Columns count from 1 to column::kCount and wrap round at both ends.
    s.currentColumn = s.currentColumn == 1 ? column::kCount : s.currentColumn - 1;
  } else {
    s.currentColumn = s.currentColumn == column::kCount ? 1 : s.currentColumn + 1;
  }
}

// Draws what a move of the list window asks for.
void showMove(Program& p, SelectScreen& s, ListMove move) {
  switch (move) {
    case ListMove::kMoved: break;
    case ListMove::kScrolledDown:
      scrollListDown(p, kFirstListRow);
      drawLine(p, s.entry(s.topEntry()), kFirstListRow);
      break;
    case ListMove::kScrolledUp:
      // The selected row stays; on the append line it stays blank.
      scrollListUp(p, kFirstListRow);
      if (s.selectedEntry() <= s.entryCount()) drawLine(p, s.entry(s.selectedEntry()), selectedRow(s));
      break;
    case ListMove::kRedrawn: drawList(p, s); break;
    case ListMove::kAtBeginning: showError(p, kAtBeginningText); break;
    case ListMove::kAtEnd: showError(p, kAtEndText); break;
    case ListMove::kEmpty: showError(p, kNoDataText); break;
  }
}

}  // namespace

void browse(Program& p, SelectScreen& s, BrowseKey key) {
  // Tested before the key is looked at, so an empty index refuses Left and Right too.
  if (s.entryCount() <= 0) {
    showError(p, kNoDataText);
    return;
  }
  if (key == BrowseKey::kLeft || key == BrowseKey::kRight) {
    moveColumn(s, key);
    return;
  }
  ListWindow window = s.listWindow();
  const ListMove move = moveList(window, s.entryCount(), kSelectListRules, key);
  s.topEntry() = window.top;
  s.selectedEntry() = window.selected;
  showMove(p, s, move);
}

}  // namespace qk::select
