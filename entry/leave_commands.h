// The data entry screen's commands that leave it or show something else in its place: help,
// the chart, the history import, exit and quit. Those that leave write the unsaved changes
// first; when the user gives that write up at a prompt the program stays on the screen.
#pragma once

#include "entry/entry_screen.h"

namespace qk::entry {

Redraw showEntryHelp(Program& p, EntryScreen& s);  // H
// G, and the start with "G": the chart's checks, then the chart until E brings the entry screen
// back (or the program leaves from the chart).
Redraw showChart(Program& p, EntryScreen& s);
Redraw importHistory(Program& p, EntryScreen& s);  // I
Redraw exitToSelect(Program& p, EntryScreen& s);   // X
Redraw quitProgram(Program& p, EntryScreen& s);    // Q

// The chart's checks: the graphics adapter, then a slot holding data. False with the message
// shown when the chart cannot be drawn.
bool chartCanBeDrawn(Program& p, const EntryScreen& s);

}  // namespace qk::entry
