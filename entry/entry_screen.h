// The state of the data entry screen for one program run: the selected security's index entry,
// its price history ring with the unsaved-changes flag, the list window's browse state, the
// header figures and the next trading date. The screen's routines share it by reference; this
// header also holds the drawing steps that the commands call after a change.
#pragma once

#include <optional>
#include <string>

#include "common/data/history_format.h"
#include "common/data/index_store.h"
#include "common/screen/program.h"
#include "entry/browse_state.h"
#include "entry/header_figures.h"
#include "entry/holding_totals.h"
#include "entry/list_line.h"

namespace qk::entry {

// What the key loop redraws after a command: the whole screen (frame, list, command area), the
// command area (rows 19-24, the next trading date with it), or nothing more.
enum class Redraw { kWholeScreen = -1, kCommandArea = 0, kNothing = 1 };

struct EntryScreen {
  SelectedEntry selected;   // the index entry as read, with its five values decoded
  std::string historyName;  // data path + "D" or "W" + symbol + ".QKP"
  PriceHistory history;
  bool unsaved = false;     // the history has changes the file does not have yet
  BrowseState browse;
  HeaderFigures figures;
  float nextTradingDate = 0;  // proposed for the next U; 0 when the latest slot has no date
  // The portfolio holding, read from TRANSACT.POR at the first chart of the run that ends at the
  // latest slot and kept until the program ends.
  std::optional<HoldingTotals> holding;

  const IndexRecord& security() const { return selected.record; }
  HistorySlot& slot(int s) { return history.slots[static_cast<std::size_t>(s - 1)]; }
  const HistorySlot& slot(int s) const { return history.slots[static_cast<std::size_t>(s - 1)]; }
  HistorySlot& selectedSlot() { return slot(browse.selected); }
  int latestSlot() const { return history.header.latestSlot; }
  bool daily() const { return history.header.period == kDailyPeriod; }
  bool anyAveragePeriod() const;
};

// The list cell of the selected column (1 volume .. 4 close).
ListCell selectedCell(const EntryScreen& s);
// Recomputes the date proposed for the next new slot from the latest slot.
void computeNextTradingDate(EntryScreen& s);

// Drawing (entry_draw.cpp).
//
// Rows 1-6 and 18: name, ticker and exchange, the header figures, the column titles with the
// moving-average labels, the separators.
void drawFrame(Program& p, const EntryScreen& s);
// Row 5's moving-average labels only (after the periods changed).
void drawAverageLabels(Program& p, const EntryScreen& s);
// Recomputes the header figures and prints them on row 2.
void refreshHeader(Program& p, EntryScreen& s);
// The whole line of `slot` at `row`, in the normal colours.
void drawLine(Program& p, const EntryScreen& s, int slot, int row);
// Fills the list window from the top slot (rows 7-17 as far as the bottom slot, the rest blank).
void drawList(Program& p, const EntryScreen& s);
// One cell of the selected slot's line, normal or in the selector block colours.
void drawCell(Program& p, const EntryScreen& s, ListCell cell, bool highlighted);
// Rows 7-17 moved up (or down) one line, the freed line blank in the normal colours: the
// one-line scrolls of the list window.
void scrollList(Program& p, bool up);
// The two moving-average cells of every line from `fromSlot`'s line down to the bottom line.
void drawAveragesFrom(Program& p, const EntryScreen& s, int fromSlot);
// The whole screen: frame, header figures, list and command area.
void drawEntryScreen(Program& p, EntryScreen& s);
// The command area, rows 19-24, with the next trading date.
void drawCommandArea(Program& p, const EntryScreen& s);
// Rows 19-24 blank (clearRows from row 19).
void clearCommandArea(Program& p);

// Saving (entry_save.cpp): writes the history when it has unsaved changes ("Writing price
// history data, one moment please ..." on row 22) and clears the flag. False when the user gave
// the write up at a prompt: the changes stay in memory, still unsaved.
bool saveChanges(Program& p, EntryScreen& s);
// saveChanges before a key that leaves the program (X, Q, I, and X and Q of the chart). The
// write trap ends only with the history written or with the user's Yes at "Give up without
// saving", so either way the key then leaves as it would have: the changes are lost only by
// that confirmed choice.
void saveBeforeLeaving(Program& p, EntryScreen& s);

}  // namespace qk::entry
