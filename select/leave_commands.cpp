#include "select/leave_commands.h"

#include "common/screen/dialogue.h"
#include "common/screen/history_file.h"
#include "common/screen/index_file.h"
#include "common/screen/messages.h"
#include "common/screen/start_up.h"
#include "select/list_view.h"
#include "select/pending_deletion.h"
#include "select/recorded_change.h"

namespace qk::select {

namespace {

constexpr char kNotHere[] = "Can only Add or Re-insert here.";

// Completes the pending deletion and saves the index; false when the user pressed Esc at a disk
// prompt of either. A save the user gave up at the write trap leaves without it.
bool readyToLeave(Program& p, SelectScreen& s) {
  clearRows(p, 19);
  RecordedChange change(p, s);
  if (!change.beginPendingDeletion() || !completePendingDeletion(p, s)) return false;
  const IndexOutcome saved = saveIndex(p, s.index);
  return saved == IndexOutcome::kDone || saved == IndexOutcome::kGivenUp;
}

// The checks of E and G: a security with a price history under the selector block.
bool historySelected(Program& p, const SelectScreen& s) {
  if (s.selectedEntry() > s.entryCount() || s.entryCount() <= 0) {
    showError(p, kNotHere);
    return false;
  }
  if (historySizeOf(s.workingCopy) == 0) {
    showError(p, kHistoryNotAvailableText);
    return false;
  }
  return true;
}

Redraw startDataEntry(Program& p, SelectScreen& s, char letter) {
  if (!readyToLeave(p, s)) return Redraw::kLegend;
  handOver(p, letter, s.index.stamp, "QKENTRY2");
}

}  // namespace

Redraw enterData(Program& p, SelectScreen& s) {
  drawWorkingItem(p, s, s.currentColumn, false);
  if (!historySelected(p, s)) return Redraw::kNothing;
  return startDataEntry(p, s, 'E');
}

Redraw drawGraph(Program& p, SelectScreen& s) {
  drawWorkingItem(p, s, s.currentColumn, false);
  if (!historySelected(p, s)) return Redraw::kNothing;
  if (!p.platform.console.colourGraphicsPresent()) {
    showError(p, "CGA (graphics adapter) not available.");
    return Redraw::kNothing;
  }
  return startDataEntry(p, s, 'G');
}

Redraw exitToMenu(Program& p, SelectScreen& s) {
  drawWorkingItem(p, s, s.currentColumn, false);
  if (!readyToLeave(p, s)) return Redraw::kLegend;
  handOver(p, 'M', 0, "QKMMENU2");
}

Redraw quitProgram(Program& p, SelectScreen& s) {
  drawWorkingItem(p, s, s.currentColumn, false);
  if (!readyToLeave(p, s)) return Redraw::kLegend;
  quitToDos(p);
}

}  // namespace qk::select
