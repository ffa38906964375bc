#include "select/history_setup.h"

#include <cstdlib>
#include <string>

#include "common/screen/dialogue.h"
#include "common/screen/history_file.h"
#include "common/data/history_format.h"
#include "common/screen/messages.h"
#include "common/screen/screen_output.h"
#include "select/file_traps.h"
#include "select/list_view.h"

namespace qk::select {

namespace {

enum class ExistingFile { kNone, kUsable, kUnusable, kDamaged, kCancelled };

// Looks for a file of the name, read whole: kUsable when it reads and its period is the chosen
// kind's, with `header` read; kDamaged when decodeHistory refuses it. Opening errors of a
// missing file (disk full, too many files, write-protected) count as no file; a drive not ready
// or a folder gone asks for the diskette.
ExistingFile findExistingFile(Program& p, const std::string& name, HistoryKind kind,
                              HistoryHeader& header) {
  PriceHistory history;
  const std::optional<RingReadResult> read = readPriceFile(p, name, history);
  if (!read) return ExistingFile::kCancelled;
  switch (*read) {
    case RingReadResult::kMissing: return ExistingFile::kNone;
    case RingReadResult::kDamaged: return ExistingFile::kDamaged;
    case RingReadResult::kTooManySlots: return ExistingFile::kUnusable;
    case RingReadResult::kOk: break;
  }
  const int period = kind == HistoryKind::kDaily ? kDailyPeriod : kWeeklyPeriod;
  if (history.header.period != period) return ExistingFile::kUnusable;
  header = history.header;
  return ExistingFile::kUsable;
}

// Asks whether to keep the file; Yes or Esc keep it.
bool keepExistingFile(Program& p) {
  p.platform.console.beep();
  clearRows(p, 19);
  printAt(p, 19, 1, "Price history file already exists.  Do you want to keep it");
  const YesNoResult answer = askYesNo(p);
  return answer.escPressed || answer.yesNoAnswer;
}

void createNewFile(Program& p, SelectScreen& s, const std::string& name, HistoryKind kind) {
  int slots = std::abs(historySizeOf(s.workingCopy));
  const HistoryOutcome outcome = createHistoryFile(p, name, slots, kind, s.today);
  if (outcome == HistoryOutcome::kDone) return;
  // The size drops to 0 before the advice appears, so the item already reads NONE while the
  // program waits for Esc.
  setHistorySize(p, s, 0);
  if (outcome == HistoryOutcome::kFull)
    waitAfterFullDisk(p, "In order to add another stock, it will be necessary to delete an",
                      "existing stock from this disk, or to start with another data disk.");
}

}  // namespace

void setHistorySize(Program& p, SelectScreen& s, int size) {
  changeRecord(s.workingCopy,
               [&](IndexRecord& r) { r.historySize = static_cast<std::int16_t>(size); });
  drawWorkingItem(p, s, column::kHistorySize, false);
}

// The text stays on the screen after Esc; the callers clear the rows from 19 down.
void waitAfterFullDisk(Program& p, std::string_view first, std::string_view second) {
  useTextColours(p);
  printAt(p, 19, 1, first);
  printAt(p, 20, 1, second);
  p.screen.locate(21, 1);
  printKeyPrompt(p, {"Press the ", "Esc", " key to restore the menu."});
  waitForEsc(p);
}

void setUpPriceHistory(Program& p, SelectScreen& s) {
  const std::int16_t size = historySizeOf(s.workingCopy);
  const HistoryKind kind = historyKindOf(size);
  const std::string name = priceFileName(p.settings.dataPath(), decodeIndexRecord(s.workingCopy));
  HistoryHeader header;
  const ExistingFile found = findExistingFile(p, name, kind, header);
  switch (found) {
    case ExistingFile::kCancelled:
      setHistorySize(p, s, 0);
      return;
    case ExistingFile::kUnusable:
    case ExistingFile::kDamaged:
      // The file stays as it is: the security goes on without a history.
      setHistorySize(p, s, 0);
      showError(p, found == ExistingFile::kDamaged ? kHistoryDamagedText : kHistoryNotAvailableText);
      return;
    case ExistingFile::kUsable:
      if (keepExistingFile(p)) {
        setHistorySize(p, s, kind == HistoryKind::kDaily ? -header.slotCount : header.slotCount);
        return;
      }
      if (removePriceFile(p, name) == RemoveOutcome::kCancelled) {
        setHistorySize(p, s, 0);
        return;
      }
      break;
    case ExistingFile::kNone:
      break;
  }
  createNewFile(p, s, name, kind);
}

}  // namespace qk::select
