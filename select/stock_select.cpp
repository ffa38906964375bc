/*
 * Runs the stock select screen around one SelectScreen, which the start, the commands and the key
 * loop share by reference. The start loads the index before the first key is read, and the hang-up
 * write is set between the two, when there is an index to save. Commands answer with a Redraw
 * value, which redraw turns into drawing.
 */
#include "select/stock_select.h"


#include "common/screen/hang_up.h"
#include "common/screen/index_file.h"
#include "common/screen/key_loop.h"
#include "select/browse.h"
#include "select/commands.h"
#include "select/leave_commands.h"
#include "select/list_view.h"
#include "select/select_screen.h"
#include "select/select_start.h"

namespace qk::select {

namespace {

// Main loop step 1 and 2: the working copy of the line under the selector block, shown
// highlighted on the current item.
void showSelectorBlock(Program& p, SelectScreen& s) {
  // The selected entry may be N + 1, the append line, which holds no security.
  const bool onSecurity = s.entryCount() > 0 && s.selectedEntry() <= s.entryCount();
  s.workingCopy = onSecurity ? s.entry(s.selectedEntry()) : blankIndexRecord();
  drawWorkingItem(p, s, s.currentColumn, true);
}

Redraw browseKey(Program& p, SelectScreen& s, BrowseKey key) {
  // The highlight comes off while the selected entry and current column still name the old item;
  // browse may change both.
  drawWorkingItem(p, s, s.currentColumn, false);
  browse(p, s, key);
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

constexpr KeyBindings<SelectScreen, Redraw> kKeys{{{'W', wipeCommand},
                                                  {'R', reInsertCommand},
                                                  {'A', addCommand},
                                                  {'C', correctCommand},
                                                  {'H', helpCommand},
                                                  {'Q', quitProgram},
                                                  {'X', exitToMenu},
                                                  {'G', drawGraph},
                                                  {'E', enterData}},
                                                 kAllBrowseKeys,
                                                 browseKey};

constexpr KeyLoopScreen<SelectScreen, Redraw> kScreen{kKeys, redraw, showSelectorBlock};

}  // namespace

void stockSelect(Program& p) {
  // Declared outside runScreen because hangUpWrite keeps a reference to it, which must stay valid
  // while the screen runs.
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
