#include "update/update_command.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <variant>

#include "common/data/calendar.h"
#include "common/screen/data_file_traps.h"
#include "common/screen/dialogue.h"
#include "common/screen/disk_prompts.h"
#include "common/screen/fatal_report.h"
#include "common/screen/field_input.h"
#include "common/screen/history_file.h"
#include "common/screen/messages.h"
#include "common/screen/screen_output.h"
#include "update/slot_placement.h"
#include "update/date_entry.h"

namespace qk::update {

namespace {

constexpr float kFirstUpdateDate = 60001;  // 1-1-80

// "A:PRICES.TXT" has a drive and "PRICES.TXT" has none; the length test keeps the index inside the
// name.
bool hasDrive(std::string_view name) { return name.size() >= 2 && name[1] == ':'; }

void printDateInstructions(Program& p, const UpdateScreen& s) {
  useTextColours(p);
  printAt(p, 19, 1, "Enter the date for which current prices are to be updated:");
  p.screen.locate(20, 1);
  printKeyPrompt(p, {"(Press ", "Enter", " by itself to use the current DOS system date, which is ",
                     dateText(s.today.dayNumber), ")."});
  if (s.weekly) {
    printAt(p, 21, 1, "If you enter a date which falls on any day other than on a Friday, the program");
    printAt(p, 22, 1, "will update prices for the PREVIOUS Friday.");
  } else {
    printAt(p, 21, 1, "Should the date be on a weekend, data for the PREVIOUS Friday will be updated.");
  }
}

// The update date at row 19, column 59: today for Enter alone; nothing on Esc.
std::optional<float> askUpdateDate(Program& p, const UpdateScreen& s) {
  printDateInstructions(p, s);
  p.screen.locate(19, 59);
  const float today = s.today.dayNumber;
  const DateResult date = enterMmddyy(p, [today](float typed) -> std::optional<std::string_view> {
    if (typed < kFirstUpdateDate || typed > today) return kDateRangeText;
    return std::nullopt;
  });
  if (date.end == DateEntry::kCancelled) return std::nullopt;
  if (date.end == DateEntry::kNothingTyped) return today;
  return date.dayNumber;
}

// The warning, then the diskette prompt when an import read a file from a drive of its own and
// the data are on a drive too, else the Enter/Esc prompt. False on Esc.
bool confirmUpdate(Program& p, const UpdateScreen& s) {
  clearRows(p, 19);
  printUpdateWarning(p, 19);
  p.platform.console.beep();
  const bool bothOnDrives = hasDrive(s.importFileName) && hasDrive(p.settings.dataPath());
  const DiskAnswer answer = bothOnDrives ? askForDiskette(p) : askForDisketteAtRow24(p);
  return answer == DiskAnswer::kRetry;
}

// The selector block goes to `row`, the window moved so that it shows the row.
void selectRow(Program& p, UpdateScreen& s, int row) {
  if (row < s.window.top || row > s.window.bottom) {
    s.window.top = std::max(1, std::min(row, s.rowCount() - kTableRows + 1));
    fillWindow(s.window, s.rowCount(), kTableRules);
    drawTableWindow(p, s);
  }
  s.window.selected = row;
}

// kDone: the row went nowhere and needs no word (no current price, a file too big, no slot of the
// date); kUpdated: its file was written; kKept: the slot of the date kept the price it held.
enum class RowEnd { kDone, kUpdated, kKept, kStop };

// Row `i` into its history for `date`: the previous price shown from the file, the prices placed,
// the file written when a slot took them.
RowEnd updateRow(Program& p, UpdateScreen& s, int i, float date) {
  PriceRow& row = s.rows[static_cast<std::size_t>(i - 1)];
  if (row.current == 0) return RowEnd::kDone;
  const std::string name = rowHistoryName(p, row, s.weekly);
  PriceHistory history;
  RandomFile file(p.platform.files);  // read and written back under one look-up of its name
  switch (readPriceHistory(p, name, history, kReadingHistoryDataText, &file)) {
    case HistoryRead::kRead: break;
    case HistoryRead::kTooBig: return RowEnd::kDone;
    case HistoryRead::kCancelled: return RowEnd::kStop;
    case HistoryRead::kMissing:
      showError(p, kHistoryMissingText);
      selectRow(p, s, i);
      return RowEnd::kStop;
    case HistoryRead::kDamaged:
      showError(p, kHistoryDamagedText);
      selectRow(p, s, i);
      return RowEnd::kStop;
  }
  if (const std::optional<float> previous = previousPrice(history, date)) {
    row.previous = *previous;
    drawRowColumn(p, s, i, RowColumn::kPrevious);
    drawRowColumn(p, s, i, RowColumn::kChange);
  }
  // An update date before the latest slot fills an older slot, which recomputes every average.
  const bool older = history.slots[static_cast<std::size_t>(history.header.latestSlot - 1)].date > date;
  if (older) showComputingAverages(p);
  const Placement placement = placeCurrentPrices(history, {row.volume, row.high, row.low, row.current}, date);
  if (older) clearRows(p, 24);
  if (placement == Placement::kKeptPrice) return RowEnd::kKept;
  if (placement == Placement::kPassedOver) return RowEnd::kDone;
  return writePriceHistory(p, name, history, &file) ? RowEnd::kUpdated : RowEnd::kStop;
}

// "n histories updated." and, when some rows met a slot that kept its price, " m kept their
// price." (at most 44 characters for the 111 rows of the table).
void showUpdatedCount(Program& p, int updated, int kept) {
  std::string notice = std::to_string(updated) + " histories updated.";
  if (kept > 0) notice += " " + std::to_string(kept) + " kept their price.";
  showNotice(p, notice);
}

}  // namespace

std::string rowHistoryName(const Program& p, const PriceRow& row, bool weekly) {
  std::string ticker = row.ticker;
  // For a ticker of blanks alone find_last_not_of gives npos, and npos + 1 wraps to 0, so the
  // whole text goes.
  ticker.erase(ticker.find_last_not_of(' ') + 1);
  return priceFileName(p.settings.dataPath(), ticker, static_cast<std::int16_t>(weekly ? kWeeklyPeriod : -kDailyPeriod));
}

HistoryRead readPriceHistory(Program& p, const std::string& name, PriceHistory& history,
                             std::string_view message, RandomFile* keepOpen) {
  for (;;) {
    showWorking(p, message);
    RingReadResult result = RingReadResult::kMissing;
    const Status status = readHistoryRing(p.platform.files, name, history, result, keepOpen);
    clearRows(p, 22);
    if (status.ok()) {
      switch (result) {
        case RingReadResult::kOk: return HistoryRead::kRead;
        case RingReadResult::kMissing: return HistoryRead::kMissing;
        case RingReadResult::kDamaged: return HistoryRead::kDamaged;
        case RingReadResult::kTooManySlots: return HistoryRead::kTooBig;
      }
    }
    if (isCreateError(status)) return HistoryRead::kMissing;
    if (!status.is(error::kDiskNotReady) && !status.is(error::kPathNotFound)) reportFatalError(p, status);
    if (askAfterDiskError(p, status) == DiskAnswer::kGiveUp) return HistoryRead::kCancelled;
  }
}

bool writePriceHistory(Program& p, const std::string& name, const PriceHistory& history,
                       RandomFile* open) {
  showWorking(p, kWritingHistoryDataText);
  const HistoryOutcome outcome = saveHistoryRing(p, name, history, open);
  clearRows(p, 22);
  return outcome == HistoryOutcome::kDone;
}

void showComputingAverages(Program& p) {
  useTextColours(p);
  printAt(p, 24, 1, kComputingAveragesText);
}

void printUpdateWarning(Program& p, int row) {
  p.screen.locate(row, 1);
  useWarningColours(p);
  p.screen.print("WARNING:");
  useTextColours(p);
  p.screen.print(" Updating of the price history files is about to begin.");
  printAt(p, row + 1, 1, "There will be a lot of disk activity - please do not interrupt.");
}

Redraw updateHistories(Program& p, UpdateScreen& s) {
  if (!s.newData) {
    showError(p, kNoNewDataText);
    return Redraw::kNothing;
  }
  drawSelection(p, s, false);
  clearRows(p, 19);
  const std::optional<float> date = askUpdateDate(p, s);
  if (!date || !confirmUpdate(p, s)) return Redraw::kCommandArea;
  clearRows(p, 19);
  // The files are made durable together at the end, or at a stop those before it.
  HeldHistoryWrites held(p);
  int updated = 0;
  int kept = 0;
  for (int i = 1; i <= s.rowCount(); ++i) {
    const RowEnd end = updateRow(p, s, i, *date);
    if (end == RowEnd::kStop) {
      held.commit();
      return Redraw::kCommandArea;
    }
    updated += end == RowEnd::kUpdated ? 1 : 0;
    kept += end == RowEnd::kKept ? 1 : 0;
  }
  if (held.commit() != HistoryOutcome::kDone) return Redraw::kCommandArea;
  s.newData = false;
  showUpdatedCount(p, updated, kept);
  return Redraw::kCommandArea;
}

}  // namespace qk::update
