/*
 * Imports price and volume records from a text file into the price history of the selected
 * security. importHistory reads the security and its history ring, asks for the beginning date,
 * the item order and the file, and merges the records into the ring in memory. The ring is saved
 * once, after the averages are recomputed, so giving up at an earlier step leaves the history file
 * as it was. No path returns to the caller: each one ends by handing over to another program.
 */
#include "update/history_import.h"

#include <string>
#include <variant>

#include "common/data/calendar.h"
#include "common/screen/data_file_traps.h"
#include "common/screen/dialogue.h"
#include "common/screen/disk_prompts.h"
#include "common/screen/fatal_report.h"
#include "common/screen/field_input.h"
#include "common/screen/hand_over.h"
#include "common/screen/help_viewer.h"
#include "common/screen/history_file.h"
#include "common/screen/index_file.h"
#include "common/screen/index_read_prompts.h"
#include "common/screen/keyboard.h"
#include "common/screen/messages.h"
#include "common/data/moving_averages.h"
#include "common/screen/screen_output.h"
#include "update/date_entry.h"
#include "update/history_record.h"
#include "update/import_file_entry.h"
#include "update/import_record.h"
#include "update/import_run.h"
#include "update/item_order_entry.h"

namespace qk::update {

namespace {

constexpr std::string_view kHelpFile = "QKPRHIS2.HLP";
constexpr int kOrderRow = 13;
// The column right after the 66 characters of the question that drawOrderScreen prints on this
// row.
constexpr int kOrderColumn = 67;

// What the steps share. The security has to be read first, since the file name and the history
// follow from it.
struct ImportState {
  ListedSecurity security;
  std::string historyName;
  PriceHistory history;
  Today today;
};

// Neither hand-over returns, which is why callers need no return statement after a cancelled step.
[[noreturn]] void backToMenu(Program& p) { handOver(p, 'M', "QKMMENU2"); }
[[noreturn]] void backToDataEntry(Program& p) { handOver(p, 'E', "QKENTRY2"); }

// The selected security of the index, with the prompts until it reads or the user gives up.
ListedSecurity readSecurity(Program& p) {
  ListedSecurity security;
  const auto result = readIndexWithPrompts(p, [&](IndexReadResult& found) {
    return readSelectedSymbol(p.platform.files, p.settings.dataPath(), p.settings.indexStamp(), security, found);
  });
  // Without a usable security there is nothing to enter data for either, so this goes to the menu.
  // A history size of 0 counts as none.
  if (result != IndexReadResult::kOk || security.historySize == 0) backToMenu(p);
  clearRows(p, 22);
  return security;
}

// The sign of the size tells the kind: positive is weekly, negative is daily. Zero has been ruled
// out by readSecurity.
bool isWeekly(const ListedSecurity& security) { return security.historySize > 0; }

void drawTitle(Program& p, const ImportState& s) {
  useTextColours(p);
  printAt(p, 1, 1, std::string(isWeekly(s.security) ? "IMPORT WEEKLY" : "IMPORT DAILY") +
                       " HISTORICAL PRICE/VOLUME DATA FOR " + s.security.symbol);
  printAt(p, 1, 60, "RELEASE 2.54");
}

// The price history, with the prompts until it reads; back to the data entry program when it
// cannot be read.
void readHistory(Program& p, ImportState& s) {
  // The name is kept because the save at the end writes back to the same file.
  s.historyName = priceFileName(p.settings.dataPath(), s.security.symbol, s.security.historySize);
  if (readHistoryRingUntilRead(p, s.historyName, s.history) != PromptedRead::kRead) backToDataEntry(p);
}

float oldestDate(const PriceHistory& history) {
  // Slot numbers count from 1 and the vector from 0.
  return history.slots[static_cast<std::size_t>(oldestSlot(history.header) - 1)].date;
}

void printDateInstructions(Program& p, const ImportState& s) {
  useTextColours(p);
  printAt(p, 20, 1, "Enter the beginning date for data to be imported:");
  printAt(p, 21, 1, "Dates must be entered as 6 digits in mmddyy format, for example 021489.");
  printAt(p, 22, 1, "The default beginning date is the first date on the price history file,");
  printAt(p, 23, 1, "which is ");
  useHighlightColours(p);
  p.screen.print(dateText(oldestDate(s.history)));
  useTextColours(p);
  p.screen.print(".   The ending date is always the current system date.");
  p.screen.locate(24, 1);
  printKeyPrompt(p, {"Press ", "Enter", " by itself for the default date, or press ", "Esc", " key to cancel."});
}

// The beginning date typed as mmddyy at row 20, column 50: the oldest slot's date when nothing
// is typed, never after today.
float enterBeginningDate(Program& p, const ImportState& s) {
  printDateInstructions(p, s);
  // Printing the instructions left the cursor on row 24, and the date is edited wherever the
  // cursor stands. Column 50 directly follows the question.
  p.screen.locate(20, 50);
  const float today = s.today.dayNumber;
  const DateResult date = enterMmddyy(p, [today](float typed) -> std::optional<std::string_view> {
    // Today itself is accepted; only later dates are refused.
    if (typed > today) return "Cannot be later than current system date";
    return std::nullopt;
  });
  // Done before the result is looked at, so the instructions are gone whichever way the entry
  // ended.
  clearRows(p, 20);
  if (date.end == DateEntry::kCancelled) backToDataEntry(p);
  if (date.end == DateEntry::kNothingTyped) return oldestDate(s.history);
  return date.dayNumber;
}

void printLetter(Program& p, int row, int column, char letter) {
  useHighlightColours(p);
  p.screen.locate(row, column);
  p.screen.print(std::string(1, letter));
}

void drawOrderScreen(Program& p) {
  useTextColours(p);
  printAt(p, 13, 1, "Specify the order in which data items appear on each input record:");
  printAt(p, 15, 1, "Normally, use M for date in the USA (mm/dd/yy or mm-dd-yy format).");
  printAt(p, 16, 1, "A typical example: enter MABCV for date, high, low, close, volume.");
  printAt(p, 17, 1, "Press the Esc key to cancel and go back to the  Data Entry screen.");
  printAt(p, 19, 1, "D=date (Day first)     A=Ask or high     R=Reject ask/bid/last/open");
  printAt(p, 20, 1, "M=date (Month first)   B=Bid or low      S=Skip any other data item");
  printAt(p, 21, 1, "Y=date (Year first)    C=Close or last   U=volume expressed in UNITS");
  printAt(p, 22, 1, "H=Help screen display                    V=Volume expressed in 100's");
  printAt(p, 24, 1, "Note: Date and close or NAV, or date and bid & ask prices, must be included.");
  // One string for each of rows 19 to 21, with the letters for columns 1, 24 and 42. They are
  // printed again over the first letter of each explanation to highlight it. Row 22 has no middle
  // entry and is handled after the loop.
  constexpr std::string_view kColumns[] = {"DAR", "MBS", "YCU"};
  for (int row = 0; row < 3; ++row) {
    printLetter(p, 19 + row, 1, kColumns[row][0]);
    printLetter(p, 19 + row, 24, kColumns[row][1]);
    printLetter(p, 19 + row, 42, kColumns[row][2]);
  }
  printLetter(p, 22, 1, 'H');
  printLetter(p, 22, 42, 'V');
}

void blankOrderScreen(Program& p) {
  // Blanks the rows one by one from 13, the row of the typed order, so that the title on row 1
  // stays.
  for (int row = 13; row <= 18; ++row) printAt(p, row, 1, std::string(80, ' '));
  clearRows(p, 19);
}

// The item order typed letter by letter into the block at row 13; Esc back to the data entry
// program, H the help screens and an empty order again.
std::string enterItemOrder(Program& p) {
  drawOrderScreen(p);
  const ItemOrderBlock block{kOrderRow, kOrderColumn, kHistoryItemLetters, checkHistoryOrder};
  for (;;) {
    // Each pass starts a new order, so letters typed before the help was called are dropped.
    const OrderResult typed = typeItemOrder(p, block);
    if (typed.end == OrderEnd::kEntered) return typed.order;
    clearRows(p, 19);
    if (typed.end == OrderEnd::kCancelled) backToDataEntry(p);
    // Only the help request gets this far, as an entered or cancelled order has already left the
    // loop.
    if (showHelp(p, kHelpFile)) p.screen.clear();
    drawOrderScreen(p);
  }
}

// Every line of the open file through the run; a drive that is not ready gets its prompt, whose
// Esc gives the import up without writing.
void importRecords(Program& p, ImportState& s, ImportRun& run, const ImportFile& file, const std::string& order) {
  useTextColours(p);
  printAt(p, 22, 1, "Importing price history data, one moment please ...");
  // The stored year counts from 1920, so 69 becomes 1989.
  const int currentYear = s.today.year + 1920;
  const HistoryItems items = historyItemsOf(order);
  std::string line;
  while (!p.platform.files.endOfFile(file.handle)) {
    const Status status = p.platform.files.readLine(file.handle, line);
    if (!status.ok()) {
      // Only a drive that is not ready can be retried; any other failure is reported as fatal.
      if (!status.is(error::kDiskNotReady)) reportFatalError(p, status);
      if (askAfterDiskError(p, status) == DiskAnswer::kGiveUp) {
        (void)p.platform.files.close(file.handle);  // read only: nothing to write back
        // Leaves before anything is saved, so records merged so far exist only in memory and are
        // lost.
        backToDataEntry(p);
      }
      // Goes back to the loop condition and reads again once the user has dealt with the drive.
      continue;
    }
    // A line that gives no record is passed over without a message and the import goes on.
    if (const auto record = readHistoryRecord(line, items, currentYear)) mergeImportRecord(run, s.history, *record);
  }
  (void)p.platform.files.close(file.handle);  // read only: nothing to write back
  clearRows(p, 22);
}

bool anyAveragePeriod(const HistoryHeader& header) {
  for (const std::int16_t period : header.averagePeriods)
    if (period > 0) return true;
  return false;
}

void recomputeAverages(Program& p, PriceHistory& history) {
  // Returns before the message is printed, so a history without averages does not show it.
  if (!anyAveragePeriod(history.header)) return;
  useTextColours(p);
  printAt(p, 24, 1, kComputingAveragesText);
  recomputeAllAverages(history);
  clearRows(p, 24);
}

// True for "A:NEW.TXT" and false for "NEW.TXT". The length test keeps the index inside a name of
// one character or none.
bool hasDrive(std::string_view name) { return name.size() >= 2 && name[1] == ':'; }

// The number of records merged on row 25 until Enter (or Esc) is pressed.
void showImportedCount(Program& p, int merged) {
  // The error display is used because it writes to row 25, leaving row 24 for the key prompt.
  showError(p, std::to_string(merged) + " records imported.");
  useTextColours(p);
  p.screen.locate(24, 1);
  printKeyPrompt(p, {"Press ", "Enter", " to continue."});
  waitEnterOrEsc(p);
}

}  // namespace

void importHistory(Program& p) {
  useTextColours(p);
  p.screen.clear();
  ImportState s;
  s.today = todayFrom(p.platform.clock.today());
  s.security = readSecurity(p);
  drawTitle(p, s);
  readHistory(p, s);
  ImportRun run;
  // Both dates have to be in the run before the first record is merged.
  run.today = s.today.dayNumber;
  run.beginning = enterBeginningDate(p, s);
  const std::string order = enterItemOrder(p);
  // Clears the space for the file name dialogue, which comes next.
  blankOrderScreen(p);
  const std::optional<ImportFile> file = enterImportFileName(p);
  clearRows(p, 19);
  if (!file) backToDataEntry(p);
  // This also closes the file, so only its name may be used from here on.
  importRecords(p, s, run, *file, order);
  recomputeAverages(p, s.history);
  // When both names carry a drive letter, the diskette prompt has to come before the save, which
  // writes to the data path. The letters themselves are not compared here.
  if (hasDrive(file->name) && hasDrive(p.settings.dataPath())) askForDiskette(p);
  showWorking(p, kWritingHistoryDataText);
  const HistoryOutcome written = saveHistoryRing(p, s.historyName, s.history);
  clearRows(p, 22);
  // The count appears only after a successful save; any other outcome goes straight to the data
  // entry program.
  if (written == HistoryOutcome::kDone) showImportedCount(p, run.merged);
  backToDataEntry(p);
}

}  // namespace qk::update
