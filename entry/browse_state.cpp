/*
 * Moves the entry list's window over a ring whose oldest slot can have any number. Browsing and
 * refilling turn the stored slots into positions 1 to N, let the shared list scroller work on
 * those, and turn the result back into slots. Left and Right bypass this, as they change only the
 * column.
 */
#include "entry/browse_state.h"

namespace qk::entry {

namespace {

// Pages of 10 lines: the line kept from the page before.
constexpr ListRules kEntryListRules{kListRows, kListRows - 1, false};

// Position 1 (the oldest slot) to N (the latest) of a slot in chronological order.
int positionOf(const HistoryHeader& header, int slot) {
  const int n = header.slotCount;
  // The second modulo handles slots numbered below the oldest: with N 100 and oldest slot 41, slot
  // 40 gives -1, then 99, so position 100.
  return ((slot - oldestSlot(header)) % n + n) % n + 1;
}

ListWindow windowOf(const BrowseState& state, const HistoryHeader& header) {
  return {positionOf(header, state.top), positionOf(header, state.bottom), positionOf(header, state.selected)};
}

void takeWindow(BrowseState& state, const HistoryHeader& header, const ListWindow& window) {
  state.top = chronologicalSlot(header, window.top);
  state.bottom = chronologicalSlot(header, window.bottom);
  state.selected = chronologicalSlot(header, window.selected);
}

}  // namespace

int rowOf(const BrowseState& state, const HistoryHeader& header, int slot) {
  // With N 100 and top 95, slot 3 first gives -85, then 15.
  int row = kFirstListRow + (slot - state.top);
  if (row < kFirstListRow) row += header.slotCount;
  return row;
}

void fillFromTop(BrowseState& state, const HistoryHeader& header) {
  ListWindow window = windowOf(state, header);
  fillWindow(window, header.slotCount, kEntryListRules);
  takeWindow(state, header, window);
}

void goToEnd(BrowseState& state, const HistoryHeader& header) {
  ListWindow window;
  placeAtEnd(window, header.slotCount, kEntryListRules);
  takeWindow(state, header, window);
}

ListMove browse(BrowseState& state, const HistoryHeader& header, BrowseKey key) {
  switch (key) {
    case BrowseKey::kLeft: state.column = state.column == 1 ? kColumns : state.column - 1; return ListMove::kMoved;
    case BrowseKey::kRight: state.column = state.column == kColumns ? 1 : state.column + 1; return ListMove::kMoved;
    default: break;
  }
  ListWindow window = windowOf(state, header);
  const ListMove move = moveList(window, header.slotCount, kEntryListRules, key);
  takeWindow(state, header, window);
  return move;
}

ListMove showNewLatest(BrowseState& state, const HistoryHeader& header, int oldLatest) {
  if (state.bottom != oldLatest) {
    goToEnd(state, header);
    return ListMove::kRedrawn;
  }
  // A full window must advance its top by one, or the refill would end at the old latest slot
  // again; a shorter window keeps its top and gains a line.
  if (rowOf(state, header, state.bottom) - kFirstListRow + 1 == kListRows) state.top = nextSlot(state.top, header.slotCount);
  fillFromTop(state, header);
  state.selected = state.bottom;
  return ListMove::kScrolledUp;
}

}  // namespace qk::entry
