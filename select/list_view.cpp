/*
 * Turns index records into fixed-width text and paints the parts of the selection screen. The list
 * drawing rests on one path: itemText formats a field, drawItem chooses its colours and prints it
 * at its fixed column, and the line, list and working copy steps call drawItem. No record is
 * changed here. The steps that switch colours return to the text colours when done. The scroll
 * functions only move what is on the screen, so the line they free has to be drawn separately.
 */
#include "select/list_view.h"

#include <array>
#include <cmath>
#include <cstdlib>

#include "common/data/picture.h"
#include "common/screen/screen_output.h"

namespace qk::select {

namespace {

// A screen column counted from 1 and a width in characters. The places follow the order of the
// item numbers, and the last one ends at column 80 (73 + 8 - 1).
struct ItemPlace {
  int column;
  int width;
};

// Every item starts with a blank, so the neighbouring items share one blank column.
constexpr std::array<ItemPlace, column::kCount> kItems{{
    {1, 26},   // name
    {26, 8},   // symbol
    {33, 8},   // exchange
    {40, 11},  // history size
    {51, 7},   // earnings
    {58, 7},   // dividend
    {65, 9},   // price goals
    {73, 8},   // limit price
}};

// Item numbers start at 1 and the array at 0; an item outside 1 to column::kCount would read
// beyond the table.
const ItemPlace& placeOf(int item) { return kItems[static_cast<std::size_t>(item - 1)]; }

// Pads short text and cuts long text, so printing an item overwrites all of its old text and does
// not run on into the next item.
std::string fitted(std::string text, int width) {
  text.resize(static_cast<std::size_t>(width), ' ');
  return text;
}

// Cuts at the first blank, so a padded "OTC " becomes " (OTC)". A blank exchange gives eight
// blanks instead of empty parentheses.
std::string exchangeText(const std::string& exchange) {
  const std::string shown = exchange.substr(0, exchange.find(' '));
  if (shown.empty()) return std::string(8, ' ');
  return " (" + shown + ")";
}

// The sign only tells the kind, so the number is shown without it: -100 gives " 100 DAYS  " and
// 150 gives " 150 WEEKS ", both 11 characters wide.
std::string historyText(int historySize) {
  if (historySize == 0) return "    NONE   ";
  return formatPicture(std::abs(historySize), "####") + (historySize < 0 ? " DAYS  " : " WEEKS ");
}

std::string goalsText(float goalLow, float goalHigh) {
  std::string high = formatPicture(goalHigh, "####");
  // The picture right-aligns the number; without its leading blanks, 20 and 35 read "  20-35" with
  // no gap after the hyphen.
  high.erase(0, high.find_first_not_of(' '));
  return formatPicture(goalLow, "####") + "-" + high;
}

// Drops decimals as the size grows, always in seven places and a blank: 9.96875 shows as 9.969,
// 10.25 as 10.25 and 100.5 as 100.5. The bounds lie where rounding would carry to the next power
// of ten: 9.9995 would already print as 10.000, so it moves on to two decimals. The size is taken
// without its sign, so negative limits follow the same steps. From 999.95 on the item is blank.
std::string limitText(float limitPrice) {
  const float size = std::fabs(limitPrice);
  if (size < 9.9995f) return formatPicture(limitPrice, "###.###") + " ";
  if (size < 99.995f) return formatPicture(limitPrice, "####.##") + " ";
  if (size < 999.95f) return formatPicture(limitPrice, "#####.#") + " ";
  return std::string(8, ' ');
}

// A negative limit price is left out on purpose of colour: it is an accepted value and prints in
// the normal colours.
bool shownNegative(const IndexRecord& fields, int item) {
  return (item == column::kEarnings && fields.earnings < 0) ||
         (item == column::kDividend && fields.dividend < 0);
}

}  // namespace

void drawHeading(Program& p) {
  useTextColours(p);
  p.screen.clear();
  printAt(p, 1, 1, " STOCK SELECT SCREEN - RELEASE 2.54     ");
  p.screen.print("  NO. OF      ANNUAL     3-5 YR.   STOP");
  printAt(p, 2, 1, " NAME OF STOCK             SYMBOL(EXCH) ");
  p.screen.print(" DAYS/WKS  EARNS. DIVID. PR.GOAL  LIMIT");
  useHighlightColours(p);
  printAt(p, 3, 1, std::string(80, '-'));
  useTextColours(p);
}

std::string itemText(const IndexRecordBytes& record, int item) {
  const IndexRecord fields = decodeIndexRecord(record);
  const int width = placeOf(item).width;
  // Without this an empty record would show NONE and zeros. The comparison relies on the history
  // size and the numeric items having the highest item numbers.
  if (item >= column::kHistorySize && isEmptyIndexRecord(record)) return std::string(width, ' ');
  std::string text;
  switch (item) {
    case column::kName: text = " " + fields.securityName + " "; break;
    case column::kSymbol: text = " " + fields.symbol + " "; break;
    case column::kExchange: text = exchangeText(fields.exchange); break;
    case column::kHistorySize: text = historyText(fields.historySize); break;
    case column::kEarnings: text = formatPicture(fields.earnings, "###.##") + " "; break;
    case column::kDividend: text = formatPicture(fields.dividend, "###.##") + " "; break;
    case column::kPriceGoals: text = goalsText(fields.goalLow, fields.goalHigh); break;
    case column::kLimitPrice: text = limitText(fields.limitPrice); break;
    default: break;
  }
  return fitted(std::move(text), width);
}

// The block colours take precedence, so a negative value under the selector shows no warning
// colour until it is drawn normally again. The text colours are set again at the end for whatever
// prints next.
void drawItem(Program& p, const IndexRecordBytes& record, int row, int item, bool highlighted) {
  if (highlighted) {
    useBlockColours(p);
  } else if (!isEmptyIndexRecord(record) && shownNegative(decodeIndexRecord(record), item)) {
    useWarningColours(p);
  } else {
    useTextColours(p);
  }
  printAt(p, row, placeOf(item).column, itemText(record, item));
  useTextColours(p);
}

void drawLine(Program& p, const IndexRecordBytes& record, int row) {
  for (int item = 1; item <= column::kCount; ++item) drawItem(p, record, row, item, false);
}

// Shows the working copy and not the index entry, so an edit appears on the selected row even
// while the index still holds the old record.
void drawWorkingItem(Program& p, const SelectScreen& s, int item, bool highlighted) {
  drawItem(p, s.workingCopy, selectedRow(s), item, highlighted);
}

void drawList(Program& p, const SelectScreen& s) {
  if (s.entryCount() <= 0) return;
  // The top entry goes to the first list row and the rest follow: with entry 10 on top, entry 12
  // is drawn on row 6.
  for (int entry = s.topEntry(); entry <= s.lastShown(); ++entry)
    drawLine(p, s.entry(entry), entry - s.topEntry() + kFirstListRow);
}

void drawSeparator(Program& p) {
  useHighlightColours(p);
  printAt(p, 18, 1, std::string(80, '-'));
  useTextColours(p);
}

void drawLegend(Program& p, const SelectScreen& s) {
  p.screen.locate(19, 1);
  printKeyPrompt(p, {"The ", "\x18 \x19 \x1a \x1b  Home End PgUp PgDn",
                     " keys are used to select a stock or a data item. "});
  p.screen.locate(20, 1);
  printKeyPrompt(p, {"", "E", "=Entry (manual) of data for selected stock    ", "G",
                     "=draw Graph for selected stock  "});
  p.screen.locate(21, 1);
  printKeyPrompt(p, {"", "A", "=Add/insert new stock on the selected line    ", "C",
                     "=Correct the selected data item "});
  p.screen.locate(22, 1);
  printKeyPrompt(p, {"", "R", "=Re-insert the most recently deleted stock    ", "X",
                     "=eXit to the master menu screen "});
  p.screen.locate(23, 1);
  printKeyPrompt(p, {"", "W", "=Wipe out (delete) selected stock and data    ", "H", "=Help     ",
                     "Q", "=Quit, return to DOS "});
  useTextColours(p);
  // The prompt of 44 characters and its 22 blanks end at column 66, right before the counts; the
  // blanks also wipe out older text on that part of the row.
  printAt(p, 24, 1, "Press appropriate key for required function:" + std::string(22, ' '));
  drawCounts(p, s);
}

// The entry count can be negative, which is shown as 0. The text takes 13 characters, columns 67
// to 79, so the last column of row 24 is not written.
void drawCounts(Program& p, const SelectScreen& s) {
  useTextColours(p);
  printAt(p, 24, 67,
          formatPicture(s.entryCount() < 0 ? 0 : s.entryCount(), "####") + "/" +
              formatPicture(s.index.capacity, "###") + " full");
}

// The line at fromRow disappears and the last list row becomes free. The fill attribute is given
// explicitly, so the blank line does not depend on the colours in use.
void scrollListUp(Program& p, int fromRow) {
  p.screen.scrollUp(fromRow, 1, kLastListRow, TextScreen::kColumns,
                    makeAttribute(p.colours.text, p.colours.background));
}

// Opens a blank line at fromRow; the line on the last list row is lost from the screen.
void scrollListDown(Program& p, int fromRow) {
  p.screen.scrollDown(fromRow, 1, kLastListRow, TextScreen::kColumns,
                      makeAttribute(p.colours.text, p.colours.background));
}

// The line at toRow is overwritten by the one above it, and the first list row becomes free.
void scrollTopDown(Program& p, int toRow) {
  p.screen.scrollDown(kFirstListRow, 1, toRow, TextScreen::kColumns,
                      makeAttribute(p.colours.text, p.colours.background));
}

}  // namespace qk::select
