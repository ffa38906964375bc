#include "common/screen/data_file_traps.h"
#include "common/screen/dialogue.h"
#include "common/screen/history_file.h"
#include "entry/entry_screen.h"

namespace qk::entry {

bool saveChanges(Program& p, EntryScreen& s) {
  if (!s.unsaved) return true;
  showWorking(p, kWritingHistoryDataText);
  const HistoryOutcome outcome = saveHistoryRing(p, s.historyName, s.history);
  clearRows(p, 22);
  if (outcome != HistoryOutcome::kDone) return false;
  s.unsaved = false;
  return true;
}

void saveBeforeLeaving(Program& p, EntryScreen& s) {
  if (saveChanges(p, s)) return;
  // The user gave the write up: the key leaves without it, and a hang-up on the way out has
  // nothing left to save.
  p.hangUpWrite = nullptr;
}

}  // namespace qk::entry
