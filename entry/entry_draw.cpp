/*
 * Draws the entry screen from the EntryScreen state: the heading, the figures on row 2, the list
 * of slots and the command area. drawEntryScreen draws them all, starting with drawFrame because
 * that clears the screen; the other functions renew single parts after a change. The rows of cells
 * follow from s.browse, so it must be current before they are drawn. Whole lines are drawn in the
 * text colours, and the highlight is added separately by drawCell.
 */
#include "entry/entry_screen.h"

#include <string>

#include "common/data/calendar.h"
#include "common/screen/dialogue.h"
#include "common/data/picture.h"
#include "common/screen/screen_output.h"

namespace qk::entry {

namespace {

constexpr int kLastListRow = kFirstListRow + kListRows - 1;

// A moving-average label: "  10-DAY" or " 10-WEEK", 8 blanks for a period that is not wanted.
std::string averageLabel(int period, bool daily) {
  // The blanks are as wide as a label, so they wipe the one shown before when an average is turned
  // off.
  if (period <= 0) return std::string(8, ' ');
  return daily ? formatPicture(period, "####-DAY") : formatPicture(period, "###-WEEK");
}

// A command letter of the command area, reprinted in the highlight colour.
struct CommandLetter {
  int row;
  int column;
  char letter;
};

// The positions must match the texts that drawCommandArea prints. On row 22, 31 characters stand
// before the date and 2 blanks after it, so S falls on column 42 only if dateText gives 8
// characters.
constexpr CommandLetter kCommandLetters[] = {
    {20, 1, 'C'},  {20, 42, 'M'}, {20, 73, 'G'}, {21, 1, 'E'},  {21, 42, 'I'},
    {21, 74, 'Q'}, {22, 1, 'U'},  {22, 42, 'S'}, {22, 57, 'D'}, {22, 74, 'H'},
    {23, 1, 'P'},  {23, 42, 'L'}, {23, 74, 'X'},
};

}  // namespace

bool EntryScreen::anyAveragePeriod() const {
  for (std::int16_t period : history.header.averagePeriods) {
    if (period > 0) return true;
  }
  return false;
}

ListCell selectedCell(const EntryScreen& s) { return static_cast<ListCell>(s.browse.column); }

void computeNextTradingDate(EntryScreen& s) {
  // The result depends on the latest slot's date and the period, and drawCommandArea shows the
  // stored value, so call this after either changes and before drawing. 0 stands for no next date.
  s.nextTradingDate = nextTradingDate(s.slot(s.latestSlot()).date, s.history.header.period).value_or(0);
}

void drawAverageLabels(Program& p, const EntryScreen& s) {
  useTextColours(p);
  const auto& periods = s.history.header.averagePeriods;
  printAt(p, 5, 56, averageLabel(periods[0], s.daily()));
  printAt(p, 5, 66, averageLabel(periods[2], s.daily()));
}

void drawFrame(Program& p, const EntryScreen& s) {
  useTextColours(p);
  p.screen.clear();
  const IndexRecord& security = s.security();
  std::string title = security.securityName + " " + security.symbol;
  const std::string exchange = exchangeWithoutBlanks(security);
  if (!exchange.empty()) title += "(" + exchange + ")";
  printAt(p, 1, 1, title);
  printAt(p, 1, 48, "DATA ENTRY SCREEN - RELEASE 2.54");
  printDashLine(p, 3);
  printAt(p, 4, 19, "VOLUME");
  printAt(p, 4, 59, "MOVING AVERAGES");
  printAt(p, 5, 10, "DATE     (100s)    HIGH      LOW       CLOSE");
  drawAverageLabels(p, s);
  printDashLine(p, 6);
  printDashLine(p, 18);
}

void refreshHeader(Program& p, EntryScreen& s) {
  s.figures = headerFigures(s.slot(s.latestSlot()).close, s.security());
  useTextColours(p);
  // Row 2 is blanked first, since a shorter figure or a limit that has become 0 would leave old
  // characters behind.
  printAt(p, 2, 1, std::string(80, ' '));
  printAt(p, 2, 1, "ANN.POTENTIAL RETURN =" + returnsText(s.figures));
  if (s.security().limitPrice != 0) printAt(p, 2, 37, formatPicture(s.security().limitPrice, "LIMIT =####.###"));
  printAt(p, 2, 56, "P/E = " + priceEarningsText(s.figures.priceEarnings));
  printAt(p, 2, 68, "YIELD = " + yieldText(s.figures.yield));
}

void drawLine(Program& p, const EntryScreen& s, int slot, int row) {
  useTextColours(p);
  printAt(p, row, 1, std::string(kDateColumn - 1, ' ') + listLineText(s.slot(slot)) + std::string(7, ' '));
}

void drawList(Program& p, const EntryScreen& s) {
  int slot = s.browse.top;
  int row = kFirstListRow;
  for (; row <= kLastListRow; ++row) {
    drawLine(p, s, slot, row);
    // Compared for equality because the ring wraps and the bottom slot may have a lower number
    // than the top one. Leaving here keeps row on the last line drawn, so with three slots the
    // blanking below starts at kFirstListRow + 3.
    if (slot == s.browse.bottom) break;
    slot = nextSlot(slot, s.history.header.slotCount);
  }
  useTextColours(p);
  for (++row; row <= kLastListRow; ++row) printAt(p, row, 1, std::string(80, ' '));
}

void drawCell(Program& p, const EntryScreen& s, ListCell cell, bool highlighted) {
  if (highlighted) {
    useBlockColours(p);
  } else {
    useTextColours(p);
  }
  printAt(p, rowOf(s.browse, s.history.header, s.browse.selected), cellColumn(cell), cellText(s.slot(s.browse.selected), cell));
  useTextColours(p);
}

void drawAveragesFrom(Program& p, const EntryScreen& s, int fromSlot) {
  useTextColours(p);
  // fromSlot must be among the shown slots: the loop runs forward around the ring and ends only at
  // browse.bottom, which is drawn too.
  for (int slot = fromSlot;; slot = nextSlot(slot, s.history.header.slotCount)) {
    const int row = rowOf(s.browse, s.history.header, slot);
    for (ListCell cell : {ListCell::kFirstAverage, ListCell::kLastAverage}) {
      printAt(p, row, cellColumn(cell), cellText(s.slot(slot), cell));
    }
    if (slot == s.browse.bottom) break;
  }
}

// The flag is the way the lines move: true frees the last list row, false the first. The caller
// draws the new line there.
void scrollList(Program& p, bool up) {
  const std::uint8_t fill = makeAttribute(p.colours.text, p.colours.background);
  if (up) {
    p.screen.scrollUp(kFirstListRow, 1, kLastListRow, 80, fill);
  } else {
    p.screen.scrollDown(kFirstListRow, 1, kLastListRow, 80, fill);
  }
}

void clearCommandArea(Program& p) { clearRows(p, 19); }

void drawEntryScreen(Program& p, EntryScreen& s) {
  drawFrame(p, s);
  refreshHeader(p, s);
  drawList(p, s);
  drawCommandArea(p, s);
}

void drawCommandArea(Program& p, const EntryScreen& s) {
  clearCommandArea(p);
  useTextColours(p);
  printAt(p, 19, 1, "Use the  ");
  useHighlightColours(p);
  // Codes 18 to 1B hex are the up, down, right and left arrows of the PC character set.
  p.screen.print(std::string{'\x18', ' ', '\x19', ' ', '\x1a', ' ', '\x1b'} + "  Home End PgUp PgDn");
  useTextColours(p);
  p.screen.print("  keys to select a trade date or data item.");
  printAt(p, 20, 1, "C=Correct the selected data item only    M=set Moving average periods   G=Graph ");
  printAt(p, 21, 1, "E=Enter volume/prices for selected date  I=Import data from ASCII file   Q=Quit ");
  printAt(p, 22, 1, "U=Update volume and prices for " + dateText(s.nextTradingDate) +
                        "  S=Stock split  D=Distribution   H=Help ");
  printAt(p, 23, 1, "P=Print volume/prices in tabular format  L=set Log/linear scale option   X=eXit ");
  useHighlightColours(p);
  // The letters overprint the rows above, so they have to be printed after them.
  for (const CommandLetter& letter : kCommandLetters) printAt(p, letter.row, letter.column, std::string(1, letter.letter));
  useTextColours(p);
  printMenuPrompt(p);
}

}  // namespace qk::entry
