#include "update/transfer_command.h"

#include "common/screen/dialogue.h"
#include "common/screen/disk_prompts.h"
#include "common/screen/help_viewer.h"
#include "common/screen/history_file.h"
#include "common/screen/keyboard.h"
#include "common/screen/messages.h"
#include "common/data/moving_averages.h"
#include "common/screen/screen_output.h"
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
  // The key letters are printed again over the text, so the columns depend on the wording: the N
  // of "Reply N" stands in column 7.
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
      const Key pressed = waitKeyAt(p, 19, 71);
      if (escPressed(pressed)) return Answer::kCancel;
      const char key = pressed.first;
      if (key == 'y' || key == 'Y') return Answer::kAll;
      if (key == 'n' || key == 'N') return Answer::kSelected;
      if (key == 'h' || key == 'H') break;
      wrongKey(p);
    }
    clearRows(p, 19);
    if (showHelp(p, "QKDTOWK2.HLP")) {
      drawUpdateFrame(p, s);
      drawTableWindow(p, s);
    }
  }
}

// What a run of T did: the weekly slots filled in the files written, and whether a damaged file
// was passed over (its message then stays on row 25).
struct Transferred {
  int weeks = 0;
  bool damagedMet = false;
};

// One history of a row, read whole. A missing one passes the security over without a message;
// a damaged one is reported and passed over too, left as it is.
bool readRowHistory(Program& p, const std::string& name, PriceHistory& history, std::string_view message,
                    Transferred& done) {
  const HistoryRead read = readPriceHistory(p, name, history, message);
  if (read == HistoryRead::kDamaged) {
    showError(p, kHistoryDamagedText);
    done.damagedMet = true;
  }
  return read == HistoryRead::kRead;
}

// The daily history of `row` into its weekly one; the weekly file recomputed and written when a
// slot was filled (a write given up at the prompt leaves it as it was), its weeks then counted.
void transferRow(Program& p, const PriceRow& row, Transferred& done) {
  const std::string dailyName = rowHistoryName(p, row, false);
  const std::string weeklyName = rowHistoryName(p, row, true);
  PriceHistory weekly;
  if (!readRowHistory(p, weeklyName, weekly, kWeeklyReadingText, done)) return;
  PriceHistory daily;
  if (!readRowHistory(p, dailyName, daily, kDailyReadingText, done)) return;
  const int filled = transferWeeks(daily, weekly);
  if (filled == 0) return;
  showComputingAverages(p);
  recomputeAllAverages(weekly);
  clearRows(p, 24);
  if (writePriceHistory(p, weeklyName, weekly)) done.weeks += filled;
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
  Transferred done;
  if (answer == Answer::kSelected) {
    transferRow(p, s.selectedRow(), done);
  } else if (confirmTransfer(p)) {
    for (const PriceRow& row : s.rows) transferRow(p, row, done);
  } else {
    return Redraw::kCommandArea;
  }
  clearRows(p, 22);
  if (!done.damagedMet) showNotice(p, std::to_string(done.weeks) + " weeks filled.");
  return Redraw::kCommandArea;
}

}  // namespace qk::update
