/*
 * Checks how the price list moves over a ring of slots, where the last slot is followed by slot 1
 * and the oldest comes right after the latest. The state holds slot numbers for top, bottom and
 * selection, plus a column, while the header supplies the ring's size and latest slot. browse
 * changes the state for one key and returns whether the list moved, scrolled, was redrawn or
 * stopped at an end. The window has 11 rows, 7 to 17, so in longer rings top and bottom lie ten
 * slots apart.
 */
#include "entry/browse_state.h"

#include <gtest/gtest.h>

namespace qk::entry {
namespace {

// A ring of 20 slots whose latest slot is 5: the oldest is 6, and slot 20 is followed by 1.
HistoryHeader ring(int n = 20, int latest = 5) {
  HistoryHeader header;
  header.slotCount = static_cast<std::int16_t>(n);
  header.latestSlot = static_cast<std::int16_t>(latest);
  return header;
}

// The states list top, bottom, selected and column in that order. `slots` comes last so that cases
// on the usual ring can omit it; the PgDn case with 40 needs the room, as its window goes from
// 6..16 to 16..26 without reaching the latest slot.
struct MoveCase {
  const char* what;
  BrowseState before;
  BrowseKey key;
  ListMove result;
  BrowseState after;
  int slots = 20;
};

// In the ring above the window at the end shows slots 15..20, 1..5 (top 15, bottom 5).
const MoveCase kMoveCases[] = {
    {"Up inside the window", {15, 5, 3, 1}, BrowseKey::kUp, ListMove::kMoved, {15, 5, 2, 1}},
    {"Up across the wrap", {15, 5, 1, 1}, BrowseKey::kUp, ListMove::kMoved, {15, 5, 20, 1}},
    {"Up on row 7 scrolls", {15, 5, 15, 2}, BrowseKey::kUp, ListMove::kScrolledDown, {14, 4, 14, 2}},
    {"Up on the oldest slot", {6, 16, 6, 1}, BrowseKey::kUp, ListMove::kAtBeginning, {6, 16, 6, 1}},
    {"Down inside the window", {15, 5, 20, 1}, BrowseKey::kDown, ListMove::kMoved, {15, 5, 1, 1}},
    {"Down on the bottom row scrolls", {14, 4, 4, 1}, BrowseKey::kDown, ListMove::kScrolledUp, {15, 5, 5, 1}},
    {"Down on the latest slot", {15, 5, 5, 1}, BrowseKey::kDown, ListMove::kAtEnd, {15, 5, 5, 1}},
    {"PgUp moves ten towards the oldest", {17, 7, 1, 1}, BrowseKey::kPageUp, ListMove::kRedrawn, {7, 17, 7, 1}},
    {"PgUp stops at the oldest", {7, 17, 9, 1}, BrowseKey::kPageUp, ListMove::kRedrawn, {6, 16, 6, 1}},
    {"PgUp with the oldest on top selects it", {6, 16, 9, 1}, BrowseKey::kPageUp, ListMove::kMoved, {6, 16, 6, 1}},
    {"PgUp with the oldest selected", {6, 16, 6, 1}, BrowseKey::kPageUp, ListMove::kAtBeginning, {6, 16, 6, 1}},
    {"PgDn moves ten towards the latest", {6, 16, 6, 1}, BrowseKey::kPageDown, ListMove::kRedrawn, {16, 26, 26, 1}, 40},
    {"PgDn stops at the latest", {8, 18, 10, 1}, BrowseKey::kPageDown, ListMove::kRedrawn, {15, 5, 5, 1}},
    {"PgDn with the latest at the bottom selects it", {15, 5, 20, 1}, BrowseKey::kPageDown, ListMove::kMoved, {15, 5, 5, 1}},
    {"PgDn with the latest selected", {15, 5, 5, 1}, BrowseKey::kPageDown, ListMove::kAtEnd, {15, 5, 5, 1}},
    {"Home", {15, 5, 1, 3}, BrowseKey::kHome, ListMove::kRedrawn, {6, 16, 6, 3}},
    {"Home on the oldest", {6, 16, 6, 1}, BrowseKey::kHome, ListMove::kAtBeginning, {6, 16, 6, 1}},
    {"End", {6, 16, 10, 1}, BrowseKey::kEnd, ListMove::kRedrawn, {15, 5, 5, 1}},
    {"End at the end selects the latest", {15, 5, 18, 1}, BrowseKey::kEnd, ListMove::kMoved, {15, 5, 5, 1}},
    {"End on the latest", {15, 5, 5, 1}, BrowseKey::kEnd, ListMove::kAtEnd, {15, 5, 5, 1}},
    {"Left from the volume goes to the close", {15, 5, 5, 1}, BrowseKey::kLeft, ListMove::kMoved, {15, 5, 5, 4}},
    {"Right from the close goes to the volume", {15, 5, 5, 4}, BrowseKey::kRight, ListMove::kMoved, {15, 5, 5, 1}},
};

TEST(BrowseState, KeysMoveTheWindowWithinTheRing) {
  for (const MoveCase& c : kMoveCases) {
    SCOPED_TRACE(c.what);
    const HistoryHeader header = ring(c.slots);
    BrowseState state = c.before;
    // Result and state are checked together, because a key at either end must report it and leave
    // the state as it was. A page can also be cut short: PgUp from top 17 reaches 7, but from top
    // 7 it stops at 6, the oldest.
    EXPECT_EQ(browse(state, header, c.key), c.result);
    EXPECT_EQ(state, c.after) << "top " << state.top << " bottom " << state.bottom << " selected "
                              << state.selected << " column " << state.column;
  }
}

TEST(BrowseState, GoToEndAndRows) {
  const HistoryHeader header = ring();
  BrowseState state;
  goToEnd(state, header);
  // The bottom is the latest slot and the top lies ten before it: 5 - 10 = -5, plus the 20 slots
  // of the ring, is 15.
  EXPECT_EQ(state, (BrowseState{15, 5, 5, 1}));
  EXPECT_EQ(rowOf(state, header, 15), 7);
  EXPECT_EQ(rowOf(state, header, 20), 12);
  // The row is 7 plus the distance from the top slot around the ring: 1 - 15 + 20 = 6, so row 13.
  EXPECT_EQ(rowOf(state, header, 1), 13);  // across the wrap
  EXPECT_EQ(rowOf(state, header, 5), 17);
}

TEST(BrowseState, ANewLatestSlotScrollsOrJumpsToTheEnd) {
  HistoryHeader header = ring();
  BrowseState atEnd{15, 5, 5, 2};
  BrowseState elsewhere{8, 18, 10, 2};
  // Both states still describe the ring with latest slot 5, the old value handed to showNewLatest.
  // The one that had slot 5 selected at the bottom scrolls by one line; the other needs a full
  // redraw. Both keep column 2.
  header.latestSlot = 6;  // the ring advanced: the old oldest slot is the new latest
  EXPECT_EQ(showNewLatest(atEnd, header, 5), ListMove::kScrolledUp);
  EXPECT_EQ(atEnd, (BrowseState{16, 6, 6, 2}));
  EXPECT_EQ(showNewLatest(elsewhere, header, 5), ListMove::kRedrawn);
  EXPECT_EQ(elsewhere, (BrowseState{16, 6, 6, 2}));
}

TEST(BrowseState, ShortRingsStayInBounds) {
  // A ring of fewer slots than the window: everything from the top slot to the latest.
  for (int latest = 1; latest <= 5; ++latest) {
    SCOPED_TRACE(latest);
    // Trying each latest slot from 1 to 5 puts the wrap at every place in the ring, including none
    // when the latest is 5.
    const HistoryHeader header = ring(5, latest);
    BrowseState state;
    goToEnd(state, header);
    EXPECT_EQ(state.selected, latest);
    EXPECT_EQ(state.bottom, latest);
    // The state carries over from key to key, so each key starts from where the one before left
    // the window. Only the bounds are checked here, not the results.
    for (BrowseKey key : {BrowseKey::kHome, BrowseKey::kPageDown, BrowseKey::kUp, BrowseKey::kPageUp, BrowseKey::kEnd}) {
      browse(state, header, key);
      for (int slot : {state.top, state.bottom, state.selected}) {
        EXPECT_GE(slot, 1);
        EXPECT_LE(slot, 5);
      }
      // Slots within 1..5 are not enough: a wrong distance across the wrap would still place a
      // line outside rows 7 to 17.
      EXPECT_GE(rowOf(state, header, state.selected), 7);
      EXPECT_LE(rowOf(state, header, state.bottom), 17);
    }
  }
}

}  // namespace
}  // namespace qk::entry
