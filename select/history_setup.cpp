#include "select/history_setup.h"

#include <cstdlib>
#include <string>

#include "common/data_file_traps.h"
#include "common/dialogue.h"
#include "common/fatal_report.h"
#include "common/history_file.h"
#include "common/history_format.h"
#include "common/messages.h"
#include "common/screen_output.h"
#include "select/file_traps.h"
#include "select/list_view.h"

namespace qk::select {

namespace {

enum class ExistingFile { kNone, kUsable, kUnusable, kCancelled };

// Looks for a file of the name: kUsable when its header passes the check and its period is the
// chosen kind's, with `header` read. Opening errors of a missing file (disk full, too many
// files, write-protected) count as no file; a drive not ready or a folder gone asks for the
// diskette.
ExistingFile findExistingFile(Program& p, const std::string& name, HistoryKind kind,
                              HistoryHeader& header) {
  for (;;) {
    bool exists = false;
    const Status status = readHistoryHeader(p.platform.files, name, exists, header);
    if (isCreateError(status)) return ExistingFile::kNone;
    if (status.is(error::kDiskNotReady) || status.is(error::kPathNotFound)) {
      if (askAgainAfter(p, status)) continue;
      return ExistingFile::kCancelled;
    }
    if (!status.ok()) reportFatalError(p, status);
    if (!exists) return ExistingFile::kNone;
    const int period = kind == HistoryKind::kDaily ? kDailyPeriod : kWeeklyPeriod;
    if (checkHistoryHeader(header) != HistoryHeaderCheck::kValid || header.period != period)
      return ExistingFile::kUnusable;
    return ExistingFile::kUsable;
  }
}

// Asks whether to keep the file; Yes or Esc keep it.
bool keepExistingFile(Program& p) {
  p.platform.console.beep();
  clearRows(p, 19);
  printAt(p, 19, 1, "Price history file already exists.  Do you want to keep it");
  askYesNo(p);
  return p.escPressed || p.yesNoAnswer;
}

void createNewFile(Program& p, SelectScreen& s, const std::string& name, HistoryKind kind) {
  int slots = std::abs(historySizeOf(s.workingCopy));
  const HistoryOutcome outcome = createHistoryFile(p, name, slots, kind, s.today);
  if (outcome == HistoryOutcome::kDone) return;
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
  switch (findExistingFile(p, name, kind, header)) {
    case ExistingFile::kCancelled:
      setHistorySize(p, s, 0);
      return;
    case ExistingFile::kUnusable:
      setHistorySize(p, s, 0);
      showError(p, "Price history file not available.");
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
