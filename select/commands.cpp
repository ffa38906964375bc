/*
 * Checks whether a command is possible in the present state of the list before handing it to the
 * code that carries it out. A refused command shows its message and returns Redraw::kNothing;
 * otherwise the redraw code comes from the called command, or for help from what showHelp returns.
 */
#include "select/commands.h"

#include "common/screen/dialogue.h"
#include "common/screen/help_viewer.h"
#include "common/screen/messages.h"
#include "select/add_security.h"
#include "select/correct_item.h"
#include "select/leave_commands.h"
#include "select/list_view.h"
#include "select/wipe_restore.h"

namespace qk::select {

namespace {

constexpr char kNotHere[] = "Can only Add or Re-insert here.";
constexpr char kIndexFull[] = "Sorry, the index is full!";

bool onSecurity(const SelectScreen& s) {
  // The selection can stand one past the last record: with 5 entries, 6 is the append line and
  // holds no security.
  return s.entryCount() > 0 && s.selectedEntry() <= s.entryCount();
}

bool indexFull(const SelectScreen& s) { return s.entryCount() >= s.index.capacity; }

Redraw refuse(Program& p, std::string_view message) {
  showError(p, message);
  return Redraw::kNothing;
}

}  // namespace

Redraw wipeCommand(Program& p, SelectScreen& s) {
  // onSecurity is false for an empty index as well, so this test must come first to give the more
  // fitting message.
  if (s.entryCount() <= 0) return refuse(p, kNoDataText);
  if (!onSecurity(s)) return refuse(p, kNotHere);
  return wipeOut(p, s);
}

Redraw reInsertCommand(Program& p, SelectScreen& s) {
  drawWorkingItem(p, s, s.currentColumn, false);
  if (indexFull(s)) return refuse(p, kIndexFull);
  if (isEmptyIndexRecord(s.restoreBuffer)) return refuse(p, "No Deleted entry available to Re-insert.");
  return reInsert(p, s);
}

Redraw addCommand(Program& p, SelectScreen& s) {
  drawWorkingItem(p, s, s.currentColumn, false);
  if (indexFull(s)) return refuse(p, kIndexFull);
  return addSecurity(p, s);
}

Redraw correctCommand(Program& p, SelectScreen& s) {
  if (!onSecurity(s)) return refuse(p, kNotHere);
  return correctItem(p, s);
}

Redraw helpCommand(Program& p, SelectScreen& s) {
  drawWorkingItem(p, s, s.currentColumn, false);
  clearRows(p, 19);
  return showHelp(p, p.profile.helpFile) ? Redraw::kWholeScreen : Redraw::kLegend;
}

}  // namespace qk::select
