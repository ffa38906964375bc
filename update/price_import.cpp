/*
 * Fills rows of the current-price table from a text file. importPrices asks for the item order and
 * then for the file, and importRecords reads the file line by line. A line that readPriceRecord
 * accepts goes to takeRecord, which overwrites the row of its ticker and redraws it at once;
 * refused lines and unknown tickers are passed over without a message. The values go only into the
 * rows in memory.
 */
#include "update/price_import.h"

#include "common/screen/dialogue.h"
#include "common/screen/disk_prompts.h"
#include "common/screen/fatal_report.h"
#include "common/screen/hand_over.h"
#include "common/screen/help_viewer.h"
#include "common/screen/keyboard.h"
#include "common/screen/messages.h"
#include "common/screen/screen_output.h"
#include "update/import_file_entry.h"
#include "update/import_record.h"
#include "update/item_order_entry.h"

namespace qk::update {

namespace {

constexpr int kOrderRow = 19;
constexpr int kBlockColumn = 67;
constexpr char kImportHelpFile[] = "QKPRUPD2.HLP";

struct Highlight {
  int row;
  int column;
  std::string_view text;
};

// Rows and columns of the key letters within the text that drawOrderScreen prints, so a change to
// that text must be matched here: in row 20, "A=Ask or high" and three blanks fill columns 1 to
// 16, which puts B at 17.
constexpr Highlight kOrderKeys[] = {
    {20, 1, "A"}, {20, 17, "B"}, {20, 35, "C"}, {20, 66, "H"}, {21, 1, "R"},  {21, 35, "P"},
    {21, 66, "Esc"}, {22, 1, "S"}, {22, 35, "V"}, {22, 66, "U"},
};

void drawOrderScreen(Program& p) {
  clearRows(p, kOrderRow);
  useTextColours(p);
  printAt(p, 19, 1, "Specify the order in which data items appear on each input record:");
  printAt(p, 20, 1, "A=Ask or high   B=Bid or low      C=Current closing price        H=Help screen");
  printAt(p, 21, 1, "R=Reject ask/bid/last/open        P=Previous closing price       Esc to cancel");
  printAt(p, 22, 1, "S=Skip any other data item        V=Volume (in hundreds)         U=Unit volume");
  printAt(p, 23, 1, "(The ticker symbol is assumed to be the first data item in each input record.)");
  // The keys are printed over the finished text; printed first, they would be overwritten by it.
  useHighlightColours(p);
  for (const Highlight& key : kOrderKeys) printAt(p, key.row, key.column, key.text);
  useTextColours(p);
}

// H in the order: the help screens; a shown help screen took the whole screen, so the frame
// and the list window come back.
void showImportHelp(Program& p, UpdateScreen& s) {
  clearRows(p, kOrderRow);
  if (!showHelp(p, kImportHelpFile)) return;
  drawUpdateFrame(p, s);
  drawTableWindow(p, s);
}

// Takes the ticker as tickerText gives it, six characters with trailing blanks. If two rows held
// the same ticker, only the first would be found.
PriceRow* rowOfTicker(UpdateScreen& s, std::string_view ticker) {
  for (PriceRow& row : s.rows) {
    if (row.ticker == ticker) return &row;
  }
  return nullptr;
}

// The record's values into the row of its ticker; false when no row has it.
bool takeRecord(Program& p, UpdateScreen& s, const ImportedPrices& record) {
  PriceRow* row = rowOfTicker(s, record.tickerText());
  if (row == nullptr) return false;
  // Every value is replaced, so an item that the order leaves out, such as the volume, sets the
  // row's field to 0.
  row->volume = record.values.volume;
  row->high = record.values.high;
  row->low = record.values.low;
  row->current = record.values.close;
  row->previous = record.previous;
  // Screen rows of the table count from 1, so the first element of the vector is drawn as row 1.
  drawRowLine(p, s, static_cast<int>(row - s.rows.data()) + 1);
  return true;
}

// A read that failed because the drive is not ready: the message and the Enter/Esc prompt.
// Esc leaves the program, the table unwritten.
void askToReadOn(Program& p, FileHandle handle, const Status& status) {
  if (!status.is(error::kDiskNotReady)) reportFatalError(p, status);
  showDiskError(p, status);
  // Returning lets the loop in importRecords try again through the same open handle.
  if (askForDisketteAtRow24(p) == DiskAnswer::kRetry) return;
  (void)p.platform.files.close(handle);
  handOver(p, 'M', "QKMMENU2");
}

}  // namespace

std::optional<std::string> enterItemOrder(Program& p, UpdateScreen& s) {
  drawOrderScreen(p);
  const ItemOrderBlock block{kOrderRow, kBlockColumn, kItemLetters, checkItemOrder};
  for (;;) {
    const OrderResult typed = typeItemOrder(p, block);
    if (typed.end == OrderEnd::kEntered) return typed.order;
    if (typed.end == OrderEnd::kCancelled) return std::nullopt;
    showImportHelp(p, s);
    // The help may have covered the legend, so it is drawn again; typeItemOrder then starts with
    // an empty order.
    drawOrderScreen(p);
  }
}

// Takes over the open handle and closes it after the last line. The result counts records, not
// securities: a ticker that appears twice counts as 2, and its later record is the one that stays
// in the row.
int importRecords(Program& p, UpdateScreen& s, FileHandle handle, const std::string& order) {
  const ItemOrder items = itemOrderOf(order);
  std::string line;
  int matched = 0;
  while (!p.platform.files.endOfFile(handle)) {
    const Status status = p.platform.files.readLine(handle, line);
    if (!status.ok()) {
      askToReadOn(p, handle, status);
      // Skips the parsing below, since no line was read, and goes back to the end-of-file test.
      continue;
    }
    if (const auto record = readPriceRecord(line, items)) matched += takeRecord(p, s, *record) ? 1 : 0;
  }
  (void)p.platform.files.close(handle);
  return matched;
}

Redraw importPrices(Program& p, UpdateScreen& s) {
  drawSelection(p, s, false);
  const auto order = enterItemOrder(p, s);
  // Leaving here or at the file name changes no row, because the first record is read only after
  // both answers.
  if (!order) return Redraw::kCommandArea;
  clearRows(p, kOrderRow);
  const auto file = enterImportFileName(p);
  if (!file) return Redraw::kCommandArea;
  s.importFileName = file->name;
  clearRows(p, kOrderRow);
  useTextColours(p);
  printAt(p, 22, 1, "Importing current volume/prices, one moment please ...");
  const int matched = importRecords(p, s, file->handle, *order);
  clearRows(p, 22);
  s.newData = true;
  showNotice(p, std::to_string(matched) + " records matched a security.");
  return Redraw::kCommandArea;
}

}  // namespace qk::update
