#include "update/transfer_command.h"

#include "common/dialogue.h"
#include "common/disk_prompts.h"
#include "common/help_viewer.h"
#include "common/history_file.h"
#include "common/keyboard.h"
#include "common/messages.h"
#include "common/moving_averages.h"
#include "common/screen_output.h"
#include "update/update_command.h"
#include "update/weekly_transfer.h"

namespace qk::update {

namespace {

constexpr std::string_view kDailyReadingText = "Reading daily price history, one moment please ...";
constexpr std::string_view kWeeklyReadingText = kReadingHistoryDataText;

void printQuestion(Program& p) {
  useTextColours(p);
  printAt(p, 19, 1, "Do you want to update ALL stocks which have weekly data (Y=Yes, N=No)?");
  printAt(p, 20, 1, "Reply N to update only the selected stock, or Y to update all of them.");
  printAt(p, 21, 1, "Or press H (for HELP) to get more information, or press Esc to cancel.");
  useHighlightColours(p);
  printAt(p, 20, 7, "N");
  printAt(p, 20, 47, "Y");
  printAt(p, 21, 10, "H");
  printAt(p, 21, 57, "Esc");
  useTextColours(p);
}

enum class Answer { kAll, kSelected, kCancel };

Answer askWhichSecurities(Program& p, UpdateScreen& s) {
  for (;;) {
    clearRows(p, 19);
    printQuestion(p);
    for (;;) {
      waitKeyAt(p, 19, 71);
      if (p.escPressed) return Answer::kCancel;
      const char key = p.lastKey.first;
      if (key == 'y' || key == 'Y') return Answer::kAll;
      if (key == 'n' || key == 'N') return Answer::kSelected;
      if (key == 'h' || key == 'H') break;
      wrongKey(p);
    }
    clearRows(p, 19);
    showHelp(p, "QKDTOWK2.HLP");
    if (p.helpShown) {
      drawUpdateFrame(p, s);
      drawTableWindow(p, s);
    }
  }
}

// The daily history of `row` into its weekly one; the weekly file recomputed and written when a
// slot was filled (a write given up at the prompt leaves it as it was). Returns the weeks filled
// in the file written: 0 when nothing was written.
int transferRow(Program& p, const PriceRow& row) {
  const std::string dailyName = rowHistoryName(p, row, false);
  const std::string weeklyName = rowHistoryName(p, row, true);
  PriceHistory weekly;
  if (readPriceHistory(p, weeklyName, weekly, kWeeklyReadingText) != HistoryRead::kRead) return 0;
  PriceHistory daily;
  if (readPriceHistory(p, dailyName, daily, kDailyReadingText) != HistoryRead::kRead) return 0;
  const int filled = transferWeeks(daily, weekly);
  if (filled == 0) return 0;
  showComputingAverages(p);
  recomputeAllAverages(weekly);
  clearRows(p, 24);
  return writePriceHistory(p, weeklyName, weekly) ? filled : 0;
}

// The warning before the transfer of every security and the Enter/Esc prompt: false on Esc.
bool confirmTransfer(Program& p) {
  printUpdateWarning(p, 22);
  p.platform.console.beep();
  const DiskAnswer answer = askForDisketteAtRow24(p);
  clearRows(p, 22);
  return answer == DiskAnswer::kRetry;
}

}  // namespace

Redraw transferWeeklyData(Program& p, UpdateScreen& s) {
  if (!s.weekly) {
    wrongKey(p);
    return Redraw::kNothing;
  }
  drawSelection(p, s, false);
  const Answer answer = askWhichSecurities(p, s);
  if (answer == Answer::kCancel) return Redraw::kCommandArea;
  clearRows(p, 19);
  int filled = 0;
  if (answer == Answer::kSelected) {
    filled = transferRow(p, s.selectedRow());
  } else if (confirmTransfer(p)) {
    for (const PriceRow& row : s.rows) filled += transferRow(p, row);
  } else {
    return Redraw::kCommandArea;
  }
  clearRows(p, 22);
  showNotice(p, std::to_string(filled) + " weeks filled.");
  return Redraw::kCommandArea;
}

}  // namespace qk::update
