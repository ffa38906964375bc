// The drawing steps of the stock select screen: the heading (rows 1-3), the list lines of the
// window (rows 4-17) with the selector block on one of their eight items, the separator on
// row 18, the legend (rows 19-24) and the counts, and the scrolling of the list window.
#pragma once

#include <string>

#include "common/screen/program.h"
#include "select/select_screen.h"

namespace qk::select {

// Clears the screen and prints rows 1 to 3.
void drawHeading(Program& p);

// The text of one item of a list line (its columns and width are fixed), blanks for the items
// from the history size on when the record is empty.
std::string itemText(const IndexRecordBytes& record, int item);
// Prints one item of `record` at `row`: in the normal colours (a negative earnings or dividend
// in the error colour without blinking), or highlighted in the block colours.
void drawItem(Program& p, const IndexRecordBytes& record, int row, int item, bool highlighted);
// Prints all eight items of `record` at `row` in the normal colours.
void drawLine(Program& p, const IndexRecordBytes& record, int row);
// One item of the working copy at the row of S.
void drawWorkingItem(Program& p, const SelectScreen& s, int item, bool highlighted);

// Prints entries T, T + 1, ... on rows 4, 5, ... until entry N or row 17 (L, the last entry
// shown). Prints nothing while the index is empty.
void drawList(Program& p, const SelectScreen& s);

// Row 18: 80 dashes in the highlight colour.
void drawSeparator(Program& p);
// Rows 19 to 24: the keys and commands, the menu prompt and the counts.
void drawLegend(Program& p, const SelectScreen& s);
// Row 24 from column 67: "  12/111 full".
void drawCounts(Program& p, const SelectScreen& s);

// Moves list rows `fromRow`..17 by one line up (or down); the freed line is blank in the normal
// colours.
void scrollListUp(Program& p, int fromRow);
void scrollListDown(Program& p, int fromRow);
// Moves rows 4..`toRow` one line down (the lines above a deleted one close its gap).
void scrollTopDown(Program& p, int toRow);

}  // namespace qk::select
