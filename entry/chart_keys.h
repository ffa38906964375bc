// The price chart as the data entry program runs it: New chart (the default view on the
// graphics screen), the chart keys (digits, + and -, P, E, X, H, Q) and the way back to the
// text screen. Reached with the entry screen's G and with the hand-over letter "G".
#pragma once

#include "entry/entry_screen.h"

namespace qk::entry {

// How the chart was left when it returns to the entry screen.
enum class ChartEnd {
  kEntryScreen,       // E: text mode is back, the entry screen is to be drawn as at start-up
  kNoGraphics,        // the graphics screen could not be entered; the text screen is as it was
  kNoGraphicsLater,   // the same after help or a cancelled exit, the text screen used meanwhile
};

// Draws the chart and runs its keys. Does not return after X or Q (the program leaves). The
// graphics screen is left however this ends, a hang-up included.
ChartEnd runChart(Program& p, EntryScreen& s);

// Back from the graphics screen to the text screen: its colours are the text scheme's and the
// cursor is hidden.
void restoreTextMode(Program& p);

}  // namespace qk::entry
