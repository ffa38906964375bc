#include "select/wipe_restore.h"

#include "common/screen/dialogue.h"
#include "common/screen/screen_output.h"
#include "select/add_security.h"
#include "select/list_view.h"
#include "select/pending_deletion.h"
#include "select/recorded_change.h"

namespace qk::select {

namespace {

bool confirmDeletion(Program& p) {
  clearRows(p, 19);
  p.platform.console.beep();
  p.screen.locate(19, 1);
  p.screen.setColour(p.colours.error, p.colours.background);
  p.screen.print("WARNING");
  useTextColours(p);
  p.screen.print(" - you are about to delete all pr");
  p.screen.print("ice history and other data for the");
  printAt(p, 20, 1, "security indicated by the selector block");
  p.screen.print(".  (Data can be Restored for only the");
  printAt(p, 21, 1, "most recently deleted security, and only");
  p.screen.print(" if the add/delete program has not been");
  printAt(p, 22, 1, "terminated).  Verify that you wish to delete this security");
  return askYesNo(p).yesNoAnswer;
}

// The lines above the deleted one close the gap: the selector block stays on its row, on the
// security that was above.
void closeGapFromAbove(Program& p, SelectScreen& s, int deletedRow) {
  --s.topEntry();
  --s.selectedEntry();
  --s.entryCount();
  scrollTopDown(p, deletedRow);
  drawLine(p, s.entry(s.topEntry()), kFirstListRow);
}

// The lines below the deleted one close the gap. Returns false when the index is now empty.
bool closeGapFromBelow(Program& p, SelectScreen& s, int deletedRow) {
  scrollListUp(p, deletedRow);
  const int lastBefore = s.lastShown();
  --s.entryCount();
  if (s.lastShown() == lastBefore) {
    drawLine(p, s.entry(lastBefore), kLastListRow);
    return true;
  }
  if (s.selectedEntry() > s.entryCount()) s.selectedEntry() = s.entryCount();
  return s.entryCount() > 0;
}

// The deletion before this one is completed and the index saved; false when the user gave either
// up. An unsaved change is saved before the deletion; when the user gives that save up the
// deletion is not made either.
bool completeEarlierDeletion(Program& p, SelectScreen& s) {
  RecordedChange change(p, s);
  if (!change.beginPendingDeletion() || !completePendingDeletion(p, s)) return false;
  if (s.index.changed) saveIndexUntilWritten(p, s);
  return !s.index.changed;
}

}  // namespace

Redraw wipeOut(Program& p, SelectScreen& s) {
  if (!confirmDeletion(p)) return Redraw::kLegend;
  clearRows(p, 19);
  if (!completeEarlierDeletion(p, s)) return Redraw::kLegend;

  const int selected = s.selectedEntry();
  const int deletedRow = selectedRow(s);
  s.restoreBuffer = s.entry(selected);
  s.entry(selected) = blankIndexRecord();
  s.index.changed = true;
  if (selected < s.entryCount()) closeGapAt(s, selected);

  const bool fromAbove = s.topEntry() > 1 && (s.entryCount() <= s.lastShown() ||
                                               selected - s.topEntry() <= s.lastShown() - selected);
  if (fromAbove) {
    closeGapFromAbove(p, s, deletedRow);
  } else if (!closeGapFromBelow(p, s, deletedRow)) {
    s.topEntry() = s.selectedEntry() = 1;
    s.workingCopy = blankIndexRecord();
    return addSecurity(p, s);
  }
  return Redraw::kLegend;
}

Redraw reInsert(Program& p, SelectScreen& s) {
  if (s.entryCount() > 0) drawWorkingItem(p, s, s.currentColumn, false);
  s.workingCopy = s.restoreBuffer;
  s.restoreBuffer = blankIndexRecord();
  s.entry(s.entryCount() + 1) = s.workingCopy;
  s.index.changed = true;
  if (s.selectedEntry() == s.entryCount() + 1) {
    ++s.entryCount();
    drawLine(p, s.workingCopy, selectedRow(s));
  } else {
    openGapAt(s, s.selectedEntry());
    s.entry(s.selectedEntry()) = s.workingCopy;
    ++s.entryCount();
    scrollListDown(p, selectedRow(s));
    drawLine(p, s.workingCopy, selectedRow(s));
  }
  drawCounts(p, s);
  return Redraw::kNothing;
}

}  // namespace qk::select
