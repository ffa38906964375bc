// The state of the price update screen for one program run: the current-price table of the
// listed securities of one history kind, its list window, the new-data flag, today, and the
// name of the ASCII file an import last used. The screen's routines share it by reference; this
// header also holds the drawing steps that the commands call after a change.
#pragma once

#include <string>
#include <vector>

#include "common/data/calendar.h"
#include "common/data/history_format.h"
#include "common/screen/program.h"
#include "update/price_row.h"
#include "update/table_browse.h"

namespace qk::update {

// What the key loop redraws after a command: the whole screen (title, headers, the list window,
// row 18 and the command area), the command area (rows 19-24), or nothing more.
enum class Redraw { kWholeScreen = -1, kCommandArea = 0, kNothing = 1 };

struct UpdateScreen {
  bool weekly = false;          // a run for the securities tracked weekly ("W"), else daily
  std::vector<PriceRow> rows;   // in index order, at most 111
  ListWindow window;
  bool newData = false;         // typed or imported values not yet written by U
  Today today;
  std::string importFileName;   // the ASCII file the last import in this run read, as typed

  int period() const { return weekly ? kWeeklyPeriod : kDailyPeriod; }
  int rowCount() const { return static_cast<int>(rows.size()); }
  PriceRow& selectedRow() { return rows[static_cast<std::size_t>(window.selected - 1)]; }
};

// Drawing (update_draw.cpp). Rows of the table are numbered from 1.
//
// Rows 1-4 and 18: the title of the run, the column headings and the separators.
void drawUpdateFrame(Program& p, const UpdateScreen& s);
// The list window from the top item, as far as the bottom item; the rest of rows 5-17 blank.
void drawTableWindow(Program& p, const UpdateScreen& s);
// The line of table row `row` at its screen row (when it is in the window): ticker, columns,
// and the change columns in the error colour without blinking when they say "down".
void drawRowLine(Program& p, const UpdateScreen& s, int row);
// One column of a table row's line (when the row is in the window).
void drawRowColumn(Program& p, const UpdateScreen& s, int row, RowColumn column);
// The ticker part (columns 1-8) of the selected line, in the block colours or the normal ones.
void drawSelection(Program& p, const UpdateScreen& s, bool highlighted);
// The command area: the browse keys, the commands of the run, the prompt on row 24.
void drawUpdateCommands(Program& p, const UpdateScreen& s);
// The Down key's move, as the manual input takes it to the next row: the window scrolls when
// the selection is on its bottom line. False on the last row.
bool moveSelectionDown(Program& p, UpdateScreen& s);

}  // namespace qk::update
