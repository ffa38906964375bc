/*
 * Paints the price table screen from the shared UpdateScreen and steps the selection down. Table
 * rows are mapped to screen rows through the window's top, and a row outside the window is skipped
 * without an error, so callers may ask for any row after changing it. A full repaint starts with
 * the frame, because that clears the screen, and then adds the table window and the command area.
 */
#include "update/update_screen.h"

#include <string>

#include "common/screen/dialogue.h"
#include "common/screen/screen_output.h"

namespace qk::update {

namespace {

// Screen row 17, just above the lower dash line.
constexpr int kLastTableRow = kTableFirstRow + kTableRows - 1;

bool inWindow(const UpdateScreen& s, int row) { return row >= s.window.top && row <= s.window.bottom; }

// With the window's top at 21, table row 23 lands two lines below kTableFirstRow.
int screenRowOf(const UpdateScreen& s, int row) { return kTableFirstRow + row - s.window.top; }

// Rows count from 1 but the vector from 0, so row must lie between 1 and rowCount().
const PriceRow& rowAt(const UpdateScreen& s, int row) { return s.rows[static_cast<std::size_t>(row - 1)]; }

// A command line: its letter in the highlight colour, the rest of the text normal.
void printCommandLine(Program& p, int row, std::initializer_list<std::string_view> pieces) {
  p.screen.locate(row, 1);
  // Pieces alternate between highlight and text colours, so their order decides the colouring: in
  // the last command line the first, third and fifth are the letters.
  bool letter = true;
  for (std::string_view piece : pieces) {
    if (letter) {
      useHighlightColours(p);
    } else {
      useTextColours(p);
    }
    p.screen.print(piece);
    letter = !letter;
  }
  useTextColours(p);
}

void printChange(Program& p, const PriceRow& row, int screenRow) {
  if (changeIsDown(row)) useWarningColours(p);
  printAt(p, screenRow, rowColumnStart(RowColumn::kChange), rowColumnText(row, RowColumn::kChange));
  useTextColours(p);
}

}  // namespace

void drawUpdateFrame(Program& p, const UpdateScreen& s) {
  useTextColours(p);
  p.screen.clear();
  printAt(p, 1, 1, std::string("TRANSLATE CURRENT VOLUME/PRICES FOR SECURITIES TRACKED ") +
                       (s.weekly ? "WEEKLY" : " DAILY") + " ---- RELEASE 2.54 ");
  printAt(p, 2, 1, " TICKER    SALES   HIGH OR    LOW OR   CURRENT   PREVIOUS    AMOUNT OF  PERCENT ");
  printAt(p, 3, 1, " SYMBOL   VOLUME      ASK       BID      PRICE     PRICE       CHANGE   OF PREV.");
  printDashLine(p, 4);
  printDashLine(p, 18);
}

void drawRowLine(Program& p, const UpdateScreen& s, int row) {
  if (!inWindow(s, row)) return;
  const PriceRow& r = rowAt(s, row);
  const int screenRow = screenRowOf(s, row);
  useTextColours(p);
  const std::string line = priceRowLine(r);
  // The line is cut just before the change columns, which printChange adds in their own colour. If
  // they began at column 50, the first 49 characters would be printed here.
  printAt(p, screenRow, 1, line.substr(0, static_cast<std::size_t>(rowColumnStart(RowColumn::kChange) - 1)));
  printChange(p, r, screenRow);
}

void drawRowColumn(Program& p, const UpdateScreen& s, int row, RowColumn column) {
  if (!inWindow(s, row)) return;
  const PriceRow& r = rowAt(s, row);
  const int screenRow = screenRowOf(s, row);
  if (column == RowColumn::kChange) {
    printChange(p, r, screenRow);
    return;
  }
  useTextColours(p);
  printAt(p, screenRow, rowColumnStart(column), rowColumnText(r, column));
}

void drawTableWindow(Program& p, const UpdateScreen& s) {
  useTextColours(p);
  // Blanking comes first, as a list shorter than the window would otherwise leave old lines below
  // its last row.
  for (int screenRow = kTableFirstRow; screenRow <= kLastTableRow; ++screenRow) {
    printAt(p, screenRow, 1, std::string(80, ' '));
  }
  if (s.rows.empty()) return;
  for (int row = s.window.top; row <= s.window.bottom; ++row) drawRowLine(p, s, row);
}

void drawSelection(Program& p, const UpdateScreen& s, bool highlighted) {
  if (s.rows.empty() || !inWindow(s, s.window.selected)) return;
  if (highlighted) {
    useBlockColours(p);
  } else {
    useTextColours(p);
  }
  // A space, the six-character ticker and a space make up the eight columns of the selection bar.
  printAt(p, screenRowOf(s, s.window.selected), 1, " " + rowAt(s, s.window.selected).ticker + " ");
  useTextColours(p);
}

void drawUpdateCommands(Program& p, const UpdateScreen& s) {
  clearRows(p, 19);
  printCommandLine(p, 19, {"", "The  ", "Home End PgUp PgDn  \x18 \x19",
                           "  keys are used to browse, or to select a security. "});
  // A weekly run fills rows 20 to 23; a daily run has no T line and ends on row 22.
  int row = 20;
  if (s.weekly) {
    printCommandLine(p, row++, {"T", "=Transfer weekly data from daily files (does not affect already existing data) "});
  }
  printCommandLine(p, row++, {"I", "=Import current price data from an ASCII file (created by an external program) "});
  printCommandLine(p, row++, {"M", "=Manual input of current prices for the selected stock and all stocks after it "});
  printCommandLine(p, row, {"U", "=Update all price history files on disk  ", "X", "=eXit to Master Menu  ", "H",
                            "=Help screens "});
  printMenuPrompt(p);
}

bool moveSelectionDown(Program& p, UpdateScreen& s) {
  const ListMove move = moveList(s.window, s.rowCount(), kTableRules, BrowseKey::kDown);
  // The window has already moved, so the screen is shifted one line to match and only the new
  // bottom row is drawn. The highlight is left to the caller.
  if (move == ListMove::kScrolledUp) {
    p.screen.scrollUp(kTableFirstRow, 1, kLastTableRow, 80, makeAttribute(p.colours.text, p.colours.background));
    drawRowLine(p, s, s.window.bottom);
  }
  return move == ListMove::kMoved || move == ListMove::kScrolledUp;
}

}  // namespace qk::update
