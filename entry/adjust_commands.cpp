#include "entry/adjust_commands.h"

#include <optional>
#include <string>

#include "common/screen/data_file_traps.h"
#include "common/screen/dialogue.h"
#include "common/screen/fatal_report.h"
#include "common/screen/interrupted_change.h"
#include "common/screen/messages.h"
#include "common/data/moving_averages.h"
#include "common/screen/number_input.h"
#include "common/data/picture.h"
#include "common/screen/screen_output.h"
#include "entry/adjustment.h"
#include "entry/signed_number.h"

namespace qk::entry {

namespace {

constexpr std::string_view kAdjustNote = "This will adjust all numbers ABOVE the selector block, plus all moving averages.";
constexpr std::string_view kRecomputingText = "Re-computing high/low/close and moving averages ...";
constexpr int kSplitRow = 23;
constexpr int kFirstNumberColumn = 23;
constexpr int kSecondNumberColumn = 41;

// The fraction field at the cursor with its range. The typed value, or nothing after Esc or an
// empty entry.
std::optional<float> valueOf(const NumberResult& number) {
  if (!number.typed()) return std::nullopt;
  return number.numberValue;
}

std::optional<float> readValueAt(Program& p, int row, int column, const NumberRules& rules) {
  p.screen.locate(row, column);
  return valueOf(readFractionNumber(p, rules));
}

// The caller printed its question; true only for Yes (No and Esc are false).
bool answeredYes(Program& p) {
  return askYesNo(p).yesNoAnswer;
}

// What ends an index write that did not go through: the prompt for another try, or the give-up
// that the user has to confirm.
DiskAnswer askAfterIndexWriteFailed(Program& p, const Status& status, IndexReadResult result) {
  if (!status.ok()) {
    if (isWriteError(status)) return askAfterWriteError(p, status);
    if (status.is(error::kDiskNotReady) || status.is(error::kPathNotFound)) {
      return askUntilConfirmed(p, diskErrorText(status.code()));
    }
    reportFatalError(p, status);
  }
  if (result == IndexReadResult::kDamaged) return askUntilConfirmed(p, kIndexDamagedText);
  return askUntilConfirmed(p, kWrongDiskText);
}

// Writes the selected entry back, header read again with the stamp, until it is written or the
// user gives the write up (false).
bool saveSelectedEntry(Program& p, const EntryScreen& s) {
  for (;;) {
    IndexReadResult result = IndexReadResult::kMissing;
    const Status status =
        writeSelectedEntry(p.platform.files, p.settings.dataPath(), p.settings.indexStamp(), s.selected, result);
    if (status.ok() && result == IndexReadResult::kOk) return true;
    if (askAfterIndexWriteFailed(p, status, result) == DiskAnswer::kGiveUp) return false;
  }
}

// Whether the rescaled values change the index record's bytes (values of 0 stay 0).
bool changesIndexRecord(const SelectedEntry& entry) {
  IndexRecordBytes record = entry.bytes;
  return !encodeIndexValues(entry.record, record).ok() || record != entry.bytes;
}

// The adjusted history and the rescaled index record go to disk together, the history first and
// under an intent record, so that a program ended between the two writes leaves them agreeing.
// False when the user gave either write up: the history on disk is then as it was, and the
// adjusted history stays in memory, unsaved.
bool saveAdjustment(Program& p, EntryScreen& s) {
  const bool indexChanges = changesIndexRecord(s.selected);
  if (indexChanges && !recordChange(p, {s.historyName})) return false;
  s.unsaved = true;
  const bool saved = saveChanges(p, s) && saveSelectedEntry(p, s);
  if (indexChanges) finishChange(p);
  if (!saved) s.unsaved = true;
  return saved;
}

// The question after the history was adjusted; on Yes the index values are rescaled, the header
// refreshed, and the history and the record written. A write given up puts the values back as
// the index holds them.
void adjustIndexRecord(Program& p, EntryScreen& s, float ratio) {
  useTextColours(p);
  printAt(p, 19, 1, "Do you want to adjust dividends, earnings and price goals");
  printAt(p, 20, 1, "(Reply N if current values already reflect the split or dividend.)");
  p.screen.locate(19, 58);
  if (!answeredYes(p)) return;
  clearCommandArea(p);
  const IndexRecord before = s.selected.record;
  adjustIndexValues(s.selected.record, ratio);
  refreshHeader(p, s);
  if (saveAdjustment(p, s)) return;
  s.selected.record = before;
  refreshHeader(p, s);
}

// Rescales the slots above the selected slot by `ratio`, recomputes the moving averages, shows
// the list again, and offers the index values.
Redraw adjust(Program& p, EntryScreen& s, float ratio) {
  useTextColours(p);
  printAt(p, 25, 1, kRecomputingText);
  adjustOlderSlots(s.history, s.browse.selected, ratio);
  recomputeAllAverages(s.history);
  drawList(p, s);
  s.unsaved = true;
  drawCell(p, s, selectedCell(s), true);
  useTextColours(p);
  printAt(p, 25, 1, std::string(kRecomputingText.size(), ' '));
  clearCommandArea(p);
  adjustIndexRecord(p, s, ratio);
  return Redraw::kCommandArea;
}

void showSplitNote(Program& p) {
  clearCommandArea(p);
  useTextColours(p);
  printAt(p, 19, 1, kAdjustNote);
  printAt(p, 20, 1, "You enter two numbers, for example 3 and 2 to represent a 3-for-2 stock split.  ");
  printAt(p, 21, 1, "The first number can be a decimal, for example 1.05-to-1 for 5% stock dividend. ");
  printAt(p, 22, 1, "Note, however, that the second number must be a whole number.");
}

// The two numbers of a split, A new shares for B old ones. Nothing when the user left the
// dialogue with Esc or an empty entry.
struct SplitNumbers {
  float first = 0;
  float second = 0;
};

std::optional<SplitNumbers> readSplitNumbers(Program& p) {
  useTextColours(p);
  printAt(p, kSplitRow, 1, std::string("Type the numbers here:           - FOR -") + "                  (Press Esc to cancel)");
  const std::optional<float> first = readValueAt(p, kSplitRow, kFirstNumberColumn, {true, 1, 20});
  if (!first) return std::nullopt;
  useTextColours(p);
  printAt(p, kSplitRow, kFirstNumberColumn, formatPicture(*first, "###.###### "));
  // Between 1 and 2 the event is a stock dividend of so much for one.
  if (*first > 1 && *first < 2) {
    printAt(p, kSplitRow, kSecondNumberColumn + 1, "1");
    return SplitNumbers{*first, 1};
  }
  const std::optional<float> second = readValueAt(p, kSplitRow, kSecondNumberColumn, {false, 1, 20});
  if (!second) return std::nullopt;
  useTextColours(p);
  printAt(p, kSplitRow, kSecondNumberColumn, std::string(11, ' '));
  printAt(p, kSplitRow, kSecondNumberColumn, signedWhole(static_cast<int>(*second)));
  return SplitNumbers{*first, *second};
}

}  // namespace

Redraw stockSplit(Program& p, EntryScreen& s) {
  showSplitNote(p);
  for (;;) {
    const std::optional<SplitNumbers> numbers = readSplitNumbers(p);
    if (!numbers) return Redraw::kCommandArea;
    if (numbers->first == numbers->second) {
      showError(p, "1.00 ratio illegal, try again.");
      continue;
    }
    if (numbers->first < numbers->second) showError(p, "WARNING - this is a reverse split!");
    useTextColours(p);
    printAt(p, kSplitRow, 52, "Is this OK" + std::string(18, ' '));
    p.screen.locate(kSplitRow, 62);
    const YesNoResult answer = askYesNo(p);
    if (answer.escPressed) return Redraw::kCommandArea;
    if (answer.yesNoAnswer) return adjust(p, s, splitRatio(numbers->first, numbers->second));
  }
}

Redraw distribution(Program& p, EntryScreen& s) {
  clearCommandArea(p);
  const std::optional<float> close = previousClose(s.history, s.browse.selected);
  if (!close) {
    showError(p, "Previous closing price not available.");
    return Redraw::kCommandArea;
  }
  useTextColours(p);
  printAt(p, 19, 1, kAdjustNote);
  printAt(p, 20, 1, "Enter the dollar amount of the distribution (0 to" + formatPicture(*close, "####.###):"));
  const std::optional<float> amount = valueOf(readFractionNumber(p, {true, 0, *close}));
  if (!amount || *amount == 0) return Redraw::kCommandArea;
  float basis = *close;
  if (!s.daily()) {
    useTextColours(p);
    printAt(p, 21, 1, "For best accuracy, enter the closing price or net");
    printAt(p, 22, 1, "asset value on the day before the distribution (optional):");
    const NumberResult typedPrice = readFractionNumber(p, {true, 0, 999.999F});
    if (typedPrice.escPressed()) return Redraw::kCommandArea;
    if (const std::optional<float> price = valueOf(typedPrice)) {
      if (*price < 0.125F) return Redraw::kCommandArea;
      basis = *price;
    }
  }
  useTextColours(p);
  printAt(p, 23, 1, "Is this OK                    (Esc or N to cancel)");
  p.screen.locate(23, 11);
  if (!answeredYes(p)) return Redraw::kCommandArea;
  return adjust(p, s, distributionRatio(*amount, basis));
}

}  // namespace qk::entry
