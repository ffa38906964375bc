#include "select/select_start.h"

#include "common/screen/data_folder_lock.h"
#include "common/screen/dialogue.h"
#include "common/screen/disk_prompts.h"
#include "common/screen/index_file.h"
#include "common/screen/messages.h"
#include "common/screen/screen_output.h"
#include "common/screen/start_up.h"
#include "select/add_security.h"
#include "select/leave_commands.h"
#include "select/list_view.h"

namespace qk::select {

namespace {

[[noreturn]] void backToMenu(Program& p) { handOver(p, 'S', 0, "QKMMENU2"); }

// Only Esc is accepted, and leads back to the master menu.
[[noreturn]] void waitForEscToMenu(Program& p) {
  useTextColours(p);
  p.screen.locate(24, 1);
  printKeyPrompt(p, {"Press the ", "Esc", " key to return to the Master Menu."});
  waitForEsc(p);
  backToMenu(p);
}

// An index no program may use: too big, or damaged. Nothing has been written to it.
[[noreturn]] void refuseIndex(Program& p, IndexOutcome why) {
  showError(p, why == IndexOutcome::kDamaged ? kIndexDamagedText : kIndexTooBigText);
  waitForEscToMenu(p);
}

// A new, empty index on the drive; the caller goes on with N = 0.
void createNewIndex(Program& p, SelectScreen& s) {
  for (;;) {
    switch (const IndexOutcome outcome = createIndex(p, s.index)) {
      case IndexOutcome::kDone: return;
      case IndexOutcome::kCancelled: continue;
      case IndexOutcome::kDiskFull:
      case IndexOutcome::kDirectoryFull: waitForEscToMenu(p);
      case IndexOutcome::kRefused:
      case IndexOutcome::kDamaged: refuseIndex(p, outcome);
      case IndexOutcome::kMissing:
      case IndexOutcome::kGivenUp: backToMenu(p);
    }
  }
}

// No index on the drive: true when a new one was created, false to look again.
bool askNewDataDisk(Program& p, SelectScreen& s) {
  clearRows(p, 22);
  printAt(p, 22, 1, "Are you starting a new data disk");
  const YesNoResult answer = askYesNo(p);
  if (answer.escPressed) {
    clearRows(p, 22);
    backToMenu(p);
  }
  if (!answer.yesNoAnswer) {
    showError(p, kWrongDiskText);
    if (askForDiskette(p) == DiskAnswer::kGiveUp) backToMenu(p);
    return false;
  }
  clearRows(p, 22);
  createNewIndex(p, s);
  return true;
}

void openIndex(Program& p, SelectScreen& s) {
  for (;;) {
    if (!lockDataFolder(p)) backToMenu(p);
    switch (const IndexOutcome outcome = renewIndexStamp(p, s.index)) {
      case IndexOutcome::kDone: break;
      case IndexOutcome::kMissing:
        if (askNewDataDisk(p, s)) return;
        continue;
      case IndexOutcome::kRefused:
      case IndexOutcome::kDamaged: refuseIndex(p, outcome);
      default: backToMenu(p);
    }
    switch (const IndexOutcome outcome = loadIndex(p, s.index)) {
      case IndexOutcome::kDone: return;
      case IndexOutcome::kRefused:
      case IndexOutcome::kDamaged: refuseIndex(p, outcome);
      default: backToMenu(p);
    }
  }
}

// "WARNING: DON'T SWITCH DATA DISKETTES NOW" when the data path is a bare drive: in the error
// colour on the message line, without a beep.
void warnOfDisketteDrive(Program& p) {
  if (p.settings.at(16) != '7' || p.settings.at(SettingsRecord::kPathEnd) != ':') return;
  p.screen.locate(25, 1);
  p.screen.setColour(p.colours.error, p.colours.background);
  p.screen.print("WARNING: DON'T SWITCH DATA DISKETTES NOW");
  useTextColours(p);
  p.messageLineClear = false;
}

}  // namespace

void startStockSelect(Program& p, SelectScreen& s) {
  s.today = todayFrom(p.platform.clock.today());
  startUp(p);
  drawHeading(p);
  openIndex(p, s);
  drawList(p, s);
  warnOfDisketteDrive(p);
  s.currentColumn = column::kSymbol;
  if (s.entryCount() <= 0) {
    s.topEntry() = s.selectedEntry() = 1;
    s.workingCopy = blankIndexRecord();
    addSecurity(p, s);
  }
  drawSeparator(p);
  drawLegend(p, s);
}

}  // namespace qk::select
