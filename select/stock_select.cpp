#include "select/stock_select.h"


#include "common/hang_up.h"
#include "common/index_file.h"
#include "common/key_loop.h"
#include "select/browse.h"
#include "select/commands.h"
#include "select/list_view.h"
#include "select/select_screen.h"
#include "select/select_start.h"

namespace qk::select {

namespace {

// The digit keys of the browse keys, then the command letters W R A C H Q X G E in both cases.
constexpr KeyTable kKeys{kBrowseScanCodes, "46829371wWrRaAcChHqQxXgGeE"};

// The browse operations 1..8 of kKeys.
constexpr BrowseKey kBrowseKeys[] = {BrowseKey::kLeft,     BrowseKey::kRight, BrowseKey::kUp,   BrowseKey::kDown,
                                     BrowseKey::kPageUp, BrowseKey::kPageDown, BrowseKey::kHome, BrowseKey::kEnd};

// Main loop step 1 and 2: the working copy of the line under the selector block, shown
// highlighted on the current item.
void showSelectorBlock(Program& p, SelectScreen& s) {
  const bool onSecurity = s.entryCount() > 0 && s.selectedEntry() <= s.entryCount();
  s.workingCopy = onSecurity ? s.entry(s.selectedEntry()) : blankIndexRecord();
  drawWorkingItem(p, s, s.currentColumn, true);
}

Redraw browseKey(Program& p, SelectScreen& s, int which) {
  drawWorkingItem(p, s, s.currentColumn, false);
  browse(p, s, kBrowseKeys[which - 1]);
  return Redraw::kNothing;
}

void redraw(Program& p, SelectScreen& s, Redraw what) {
  switch (what) {
    case Redraw::kWholeScreen:
      drawHeading(p);
      drawList(p, s);
      drawSeparator(p);
      [[fallthrough]];
    case Redraw::kLegend:
      drawLegend(p, s);
      break;
    case Redraw::kNothing:
      break;
  }
}

constexpr KeyLoopScreen<SelectScreen, Redraw> kScreen{kKeys, kCommands, browseKey, redraw,
                                                       showSelectorBlock};

}  // namespace

void stockSelect(Program& p) {
  SelectScreen s;
  runScreen(p, [&] {
    startStockSelect(p, s);
    // From here on the index in memory is what leaving would save (the pending deletion's file
    // stays on disk).
    p.hangUpWrite = [&s](Program& q) { saveIndex(q, s.index); };
    runKeyLoop(p, s, kScreen, Redraw::kNothing);
  });
}

RunResult runStockSelect(Platform& platform) {
  return runProgram(platform, profileOf(ProgramKind::kStockSelect), stockSelect);
}

}  // namespace qk::select
