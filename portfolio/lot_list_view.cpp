/*
 * Draws a list of purchases and takes in, lot by lot, the shares to sell from each. showLotList
 * comes first: it starts a new window at the list and draws the whole view. chooseShares then sets
 * the selected lot's shares, moves the selection down and redraws only what that changes. Both
 * rely on the window kept in the LotList to tell which items are on the screen.
 */
#include "portfolio/lot_list_view.h"

#include <string>

#include "common/data/calendar.h"
#include "common/data/picture.h"
#include "common/screen/screen_output.h"
#include "portfolio/portfolio_screen.h"

namespace qk::portfolio {

namespace {

constexpr int kLastListRow = kListFirstRow + kListRows - 1;
constexpr int kDateCells = 10;  // " mm-dd-yy ": the part of a line in the block colours
constexpr char kShares[] = "#########.####";
constexpr char kCostPerShare[] = "########.###";

std::string lotLine(const LotLine& lot) {
  std::string line = " " + dateText(lot.bought) + " " + formatPicture(lot.shares, kShares) +
                     formatPicture(lot.costPerShare, kCostPerShare);
  // A choice of 0 shares is still shown; only a lot without a choice leaves the column empty.
  if (lot.chosen) line += formatPicture(*lot.chosen, kShares);
  return fullRow(line);
}

void drawLine(Program& p, const LotList& list, int item) {
  if (item < list.window.top || item > list.window.bottom) return;
  // Items count from 1: with the window's top at 5, item 7 is lines[6] and stands two rows below
  // kListFirstRow.
  const LotLine& lot = list.lines[static_cast<std::size_t>(item - 1)];
  const int row = kListFirstRow + item - list.window.top;
  const std::string line = lotLine(lot);
  if (item == list.window.selected && !lot.chosen) {
    useBlockColours(p);
  } else {
    useTextColours(p);
  }
  printAt(p, row, 1, line.substr(0, kDateCells));
  useTextColours(p);
  printAt(p, row, kDateCells + 1, line.substr(kDateCells));
}

void drawSums(Program& p, const LotList& list) {
  double open = 0;
  double chosen = 0;
  for (const LotLine& lot : list.lines) {
    open += lot.shares;
    chosen += lot.chosen.value_or(0);
  }
  useHighlightColours(p);
  // The 12 blanks are as wide as the cost picture, so the second sum falls under the shares to
  // sell.
  printAt(p, kTotalsRow, 1,
          fullRow(" TOTAL    " + formatPicture(open, kShares) + std::string(12, ' ') + formatPicture(chosen, kShares)));
  useTextColours(p);
}

}  // namespace

void showLotList(Program& p, LotList& list) {
  list.window = ListWindow{};
  fillWindow(list.window, list.count(), kListRules);
  useTextColours(p);
  printAt(p, 2, 1, fullRow(" PURCHASE         SHARES    COST PER        SHARES"));
  printAt(p, 3, 1, fullRow("   DATE             OPEN       SHARE       TO SELL"));
  for (int row = kListFirstRow; row <= kLastListRow; ++row) printAt(p, row, 1, fullRow(""));
  for (int item = list.window.top; item <= list.window.bottom; ++item) drawLine(p, list, item);
  drawSums(p, list);
}

void chooseShares(Program& p, LotList& list, double shares) {
  list.lines[static_cast<std::size_t>(list.window.selected - 1)].chosen = shares;
  // Drawn before the move, while selected still names this lot; its choice is set by now, so it
  // loses the block colours.
  drawLine(p, list, list.window.selected);
  if (moveList(list.window, list.count(), kListRules, BrowseKey::kDown) == ListMove::kScrolledUp) {
    // The scroll shifts the lines already drawn, so only the newly selected one has to be drawn
    // afterwards.
    p.screen.scrollUp(kListFirstRow, 1, kLastListRow, 80, makeAttribute(p.colours.text, p.colours.background));
  }
  drawLine(p, list, list.window.selected);
  drawSums(p, list);
}

}  // namespace qk::portfolio
