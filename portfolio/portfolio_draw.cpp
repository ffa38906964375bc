/*
 * Paints the holdings screen from PortfolioScreen and keeps its list window in step with the
 * entries. rebuildRows turns entries and prices into rows and sets the window; the draw functions
 * then only read that state. List rows count from 1 and pass through inWindow and screenRowOf
 * before they reach the screen, so a row outside the window is skipped. Drawing in block or
 * highlight colours ends by setting the text colours again.
 */
#include <string>

#include "common/screen/dialogue.h"
#include "common/screen/screen_output.h"
#include "portfolio/holding_line.h"
#include "portfolio/portfolio_commands.h"
#include "portfolio/portfolio_screen.h"

namespace qk::portfolio {

namespace {

constexpr int kLastListRow = kListFirstRow + kListRows - 1;

bool inWindow(const PortfolioScreen& s, int row) {
  return !s.rows.empty() && row >= s.window.top && row <= s.window.bottom;
}

// With window.top at 4, row 6 lands two lines below kListFirstRow.
int screenRowOf(const PortfolioScreen& s, int row) { return kListFirstRow + row - s.window.top; }

}  // namespace

// Pads or cuts to 80 columns: a shorter text thus wipes what stood on the row, and a longer one
// cannot run on.
std::string fullRow(std::string text) {
  text.resize(80, ' ');
  return text;
}

void rebuildRows(PortfolioScreen& s, const std::string& ticker) {
  s.rows = holdingRows(s.entries, s.index, s.prices);
  // Stays 1 when no row has the ticker, as when its last record is gone.
  int selected = 1;
  for (int row = 1; row <= s.rowCount(); ++row) {
    if (s.rows[static_cast<std::size_t>(row - 1)].ticker == ticker) selected = row;
  }
  s.window = ListWindow{};
  // Puts a selection beyond the first windowful on the last line: if kListRows were 10, row 14
  // would give top 5, showing rows 5 to 14.
  if (selected > kListRows) s.window.top = selected - kListRows + 1;
  fillWindow(s.window, s.rowCount(), kListRules);
  // Set last, so that it holds whatever fillWindow left there. With no rows it is still 1, which
  // inWindow turns away.
  s.window.selected = selected;
}

void drawPortfolioFrame(Program& p) {
  useTextColours(p);
  p.screen.clear();
  printAt(p, 1, 1, fullRow("PORTFOLIO MARKET VALUE ANALYSIS AT THE LATEST CLOSING PRICES ---- RELEASE 2.54"));
  drawColumnHeadings(p);
  printDashLine(p, 4);
  printDashLine(p, 18);
}

void drawColumnHeadings(Program& p) {
  useTextColours(p);
  printAt(p, 2, 1, fullRow(" TICKER       SHARES        MARKET    UNREALIZED GAIN OR LOSS     ANNUAL"));
  printAt(p, 3, 1, fullRow(" SYMBOL         HELD         VALUE       DOLLARS   PERCENT      RETURN"));
}

void drawHoldingLine(Program& p, const PortfolioScreen& s, int row) {
  if (!inWindow(s, row)) return;
  useTextColours(p);
  printAt(p, screenRowOf(s, row), 1, fullRow(holdingLine(s.rows[static_cast<std::size_t>(row - 1)])));
}

void drawHoldingsWindow(Program& p, const PortfolioScreen& s) {
  useTextColours(p);
  // Blanks every line first, since a list shorter than the window would leave old rows standing
  // below it.
  for (int screenRow = kListFirstRow; screenRow <= kLastListRow; ++screenRow) printAt(p, screenRow, 1, fullRow(""));
  for (int row = s.window.top; row <= s.window.bottom; ++row) drawHoldingLine(p, s, row);
  drawTotals(p, s);
}

void drawTotals(Program& p, const PortfolioScreen& s) {
  useHighlightColours(p);
  printAt(p, kTotalsRow, 1, fullRow(s.rows.empty() ? "" : totalsLine(totalsOf(s.rows))));
  useTextColours(p);
}

void drawSelection(Program& p, const PortfolioScreen& s, bool highlighted) {
  if (!inWindow(s, s.window.selected)) return;
  if (highlighted) {
    useBlockColours(p);
  } else {
    useTextColours(p);
  }
  // Repaints only the ticker and the blank on either side; the rest of the line stays as
  // drawHoldingLine left it.
  printAt(p, screenRowOf(s, s.window.selected), 1, " " + s.selectedRow()->ticker + " ");
  useTextColours(p);
}

void drawDetails(Program& p, const PortfolioScreen& s) {
  useTextColours(p);
  printAt(p, kDetailRow, 1, fullRow(s.selectedRow() ? detailsLine(*s.selectedRow()) : ""));
}

void drawPortfolioCommands(Program& p, const PortfolioScreen& s) {
  clearRows(p, kDetailRow);
  drawDetails(p, s);
  printCommandLines(p);
  printMenuPrompt(p);
}

}  // namespace qk::portfolio
