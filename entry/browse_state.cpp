/*
 * Moves a window of up to eleven consecutive slots, and the selected slot inside it, through a
 * ring whose slot numbers wrap. browse sends each key to a helper that changes the caller's
 * BrowseState and returns what has to be drawn; nothing is drawn here. Single steps shift top,
 * bottom and selection together, while longer jumps set top first and let fillFromTop derive
 * bottom from it. Limits are tested against chronological positions, because a higher slot number
 * need not be a later entry.
 */
#include "entry/browse_state.h"

#include <algorithm>

namespace qk::entry {

namespace {

// Position 1 (the oldest slot) to N (the latest) of a slot in chronological order.
int positionOf(const HistoryHeader& header, int slot) {
  const int n = header.slotCount;
  // The remainder of a negative number is negative in C++, so n is added before the second
  // remainder. With N = 250 and oldest slot 101, slot 100 gives -1, then 249, hence position 250.
  return ((slot - oldestSlot(header)) % n + n) % n + 1;
}

int slotAtPosition(const HistoryHeader& header, int position) { return chronologicalSlot(header, position); }

// `slot` moved by `steps` (negative: back), wrapping within 1..N.
int wrapped(const HistoryHeader& header, int slot, int steps) {
  const int n = header.slotCount;
  // Works on slot - 1 so that the remainder runs 0..N-1. With N = 250, slot 1 moved by -10 gives
  // -10, then 240, hence slot 241.
  return ((slot - 1 + steps) % n + n) % n + 1;
}

BrowseResult redrawFrom(BrowseState& state, const HistoryHeader& header, int top, int selected) {
  state.top = top;
  // Reads the new top, so it must follow the assignment above; it leaves the selection alone.
  fillFromTop(state, header);
  state.selected = selected;
  return BrowseResult::kListRedrawn;
}

BrowseResult up(BrowseState& state, const HistoryHeader& header) {
  if (state.selected == oldestSlot(header)) return BrowseResult::kAtOldest;
  if (rowOf(state, header, state.selected) > kFirstListRow) {
    state.selected = previousSlot(state.selected, header.slotCount);
    return BrowseResult::kMoved;
  }
  // The selection is on the top line but older slots remain, so all three move back together and
  // the window keeps its length.
  for (int* slot : {&state.top, &state.bottom, &state.selected}) *slot = previousSlot(*slot, header.slotCount);
  return BrowseResult::kScrolledDown;
}

BrowseResult down(BrowseState& state, const HistoryHeader& header) {
  if (state.selected == header.latestSlot) return BrowseResult::kAtLatest;
  if (state.selected != state.bottom) {
    state.selected = nextSlot(state.selected, header.slotCount);
    return BrowseResult::kMoved;
  }
  for (int* slot : {&state.top, &state.bottom, &state.selected}) *slot = nextSlot(*slot, header.slotCount);
  return BrowseResult::kScrolledUp;
}

// The window already starts at the oldest slot: select it, or say that it is selected.
BrowseResult toOldest(BrowseState& state, const HistoryHeader& header) {
  if (state.selected == oldestSlot(header)) return BrowseResult::kAtOldest;
  state.selected = oldestSlot(header);
  return BrowseResult::kMoved;
}

// The window already ends at the latest slot: select it, or say that it is selected.
BrowseResult toLatest(BrowseState& state) {
  if (state.selected == state.bottom) return BrowseResult::kAtLatest;
  state.selected = state.bottom;
  return BrowseResult::kMoved;
}

BrowseResult pageUp(BrowseState& state, const HistoryHeader& header) {
  if (state.top == oldestSlot(header)) return toOldest(state, header);
  // Moves ten positions, not eleven, so the old top line stays visible: position 50 becomes 40.
  // Near the start it stops at 1.
  const int top = slotAtPosition(header, std::max(1, positionOf(header, state.top) - (kListRows - 1)));
  return redrawFrom(state, header, top, top);
}

BrowseResult pageDown(BrowseState& state, const HistoryHeader& header) {
  if (state.bottom == header.latestSlot) return toLatest(state);
  // Limited by the slots left after bottom, so the window cannot run past the latest: with N = 250
  // and bottom at position 245 it moves 5, not 10.
  const int steps = std::min(kListRows - 1, header.slotCount - positionOf(header, state.bottom));
  state.top = wrapped(header, state.top, steps);
  fillFromTop(state, header);
  state.selected = state.bottom;
  return BrowseResult::kListRedrawn;
}

BrowseResult home(BrowseState& state, const HistoryHeader& header) {
  if (state.top == oldestSlot(header)) return toOldest(state, header);
  return redrawFrom(state, header, oldestSlot(header), oldestSlot(header));
}

BrowseResult end(BrowseState& state, const HistoryHeader& header) {
  if (state.bottom == header.latestSlot) return toLatest(state);
  goToEnd(state, header);
  return BrowseResult::kListRedrawn;
}

}  // namespace

int rowOf(const BrowseState& state, const HistoryHeader& header, int slot) {
  int row = kFirstListRow + (slot - state.top);
  // A slot numbered below top lies after the wrap. With N = 250 and top 245, slot 3 gives 7 - 242
  // = -235, then row 15.
  if (row < kFirstListRow) row += header.slotCount;
  return row;
}

void fillFromTop(BrowseState& state, const HistoryHeader& header) {
  // Counts top itself: position 245 of 250 leaves 6 lines, so bottom is 5 slots on.
  const int room = std::min(kListRows, header.slotCount - positionOf(header, state.top) + 1);
  state.bottom = wrapped(header, state.top, room - 1);
}

void goToEnd(BrowseState& state, const HistoryHeader& header) {
  redrawFrom(state, header, wrapped(header, header.latestSlot, -(kListRows - 1)), header.latestSlot);
}

BrowseResult browse(BrowseState& state, const HistoryHeader& header, BrowseKey key) {
  switch (key) {
    case BrowseKey::kLeft:
      state.column = state.column == 1 ? kColumns : state.column - 1;
      return BrowseResult::kMoved;
    case BrowseKey::kRight:
      state.column = state.column == kColumns ? 1 : state.column + 1;
      return BrowseResult::kMoved;
    case BrowseKey::kUp: return up(state, header);
    case BrowseKey::kDown: return down(state, header);
    case BrowseKey::kPgUp: return pageUp(state, header);
    case BrowseKey::kPgDn: return pageDown(state, header);
    case BrowseKey::kHome: return home(state, header);
    case BrowseKey::kEnd: return end(state, header);
  }
  return BrowseResult::kMoved;
}

BrowseResult showNewLatest(BrowseState& state, const HistoryHeader& header, int oldLatest) {
  if (state.bottom != oldLatest) {
    goToEnd(state, header);
    return BrowseResult::kListRedrawn;
  }
  // Bottom is still the old latest here, so this measures the window before it grows. A full one
  // drops its top line, such as 90..100 becoming 91..101; a shorter one keeps top and gains a
  // line.
  if (rowOf(state, header, state.bottom) - kFirstListRow + 1 == kListRows) state.top = nextSlot(state.top, header.slotCount);
  fillFromTop(state, header);
  state.selected = state.bottom;
  return BrowseResult::kScrolledUp;
}

}  // namespace qk::entry
