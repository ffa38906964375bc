#include "entry/leave_commands.h"

#include "common/screen/hand_over.h"
#include "common/screen/help_viewer.h"
#include "common/screen/messages.h"
#include "common/screen/start_up.h"
#include "entry/chart_keys.h"

namespace qk::entry {

namespace {

constexpr std::string_view kNoGraphicsText = "CGA (graphics adapter) not available.";

// A slot holds data when its close is at least 0.01 or its volume at least 0.5.
bool holdsData(const HistorySlot& slot) { return slot.close >= 0.01F || slot.volume >= 0.5F; }

// Clears the command area and writes what is unsaved, unless the user gives the write up.
void readyToLeave(Program& p, EntryScreen& s) {
  clearCommandArea(p);
  saveBeforeLeaving(p, s);
}

}  // namespace

bool chartCanBeDrawn(Program& p, const EntryScreen& s) {
  if (!p.platform.graphics.canShowPixels() && !p.platform.console.colourGraphicsPresent()) {
    showError(p, kNoGraphicsText);
    return false;
  }
  for (const HistorySlot& slot : s.history.slots) {
    if (holdsData(slot)) return true;
  }
  showError(p, "No price history data has been entered.");
  return false;
}

Redraw showEntryHelp(Program& p, EntryScreen&) {
  clearCommandArea(p);
  return showHelp(p, p.profile.helpFile) ? Redraw::kWholeScreen : Redraw::kCommandArea;
}

Redraw showChart(Program& p, EntryScreen& s) {
  if (!chartCanBeDrawn(p, s)) return Redraw::kNothing;
  const ChartEnd end = runChart(p, s);
  if (end == ChartEnd::kNoGraphics) {
    showError(p, kNoGraphicsText);
    return Redraw::kNothing;
  }
  // Back as at start-up: the latest slot selected, its volume.
  goToEnd(s.browse, s.history.header);
  s.browse.column = 1;
  if (end == ChartEnd::kEntryScreen) return Redraw::kWholeScreen;
  drawEntryScreen(p, s);
  showError(p, kNoGraphicsText);
  return Redraw::kNothing;
}

Redraw importHistory(Program& p, EntryScreen& s) {
  readyToLeave(p, s);
  handOver(p, 'I', "QKTRANS2");
}

Redraw exitToSelect(Program& p, EntryScreen& s) {
  readyToLeave(p, s);
  handOver(p, 'A', "QKADDEL2");
}

Redraw quitProgram(Program& p, EntryScreen& s) {
  readyToLeave(p, s);
  quitToDos(p);
}

}  // namespace qk::entry
