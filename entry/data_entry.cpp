/*
 * Connects the data entry program's keys with its commands and its drawing. dataEntry prepares one
 * EntryScreen, draws it and hands it to the key loop with kScreen, which holds the key table, the
 * redraw function and the highlighting of the selected cell. Commands and browsing work on that
 * shared state and return a Redraw value that tells how much of the screen is to be drawn again.
 */
#include "entry/data_entry.h"

#include "common/screen/hang_up.h"
#include "common/screen/key_loop.h"
#include "common/screen/messages.h"
#include "entry/adjust_commands.h"
#include "entry/average_command.h"
#include "entry/entry_screen.h"
#include "entry/entry_start.h"
#include "entry/leave_commands.h"
#include "entry/price_commands.h"
#include "entry/print_command.h"
#include "entry/scale_command.h"

namespace qk::entry {

namespace {

using Command = Redraw (*)(Program&, EntryScreen&);

// The old cell is drawn normally before browse changes the selection, because drawCell takes its
// position from s.browse. Afterwards a scroll draws just the line it brings in, and kRedrawn draws
// the whole list.
Redraw browseKey(Program& p, EntryScreen& s, BrowseKey key) {
  drawCell(p, s, selectedCell(s), false);
  switch (browse(s.browse, s.history.header, key)) {
    case ListMove::kMoved: break;
    case ListMove::kScrolledDown:
      // Moving the rows down frees the first list row, which the new top slot then fills.
      scrollList(p, false);
      drawLine(p, s, s.browse.top, kFirstListRow);
      break;
    case ListMove::kScrolledUp:
      scrollList(p, true);
      drawLine(p, s, s.browse.bottom, rowOf(s.browse, s.history.header, s.browse.bottom));
      break;
    case ListMove::kRedrawn: drawList(p, s); break;
    case ListMove::kAtBeginning: showError(p, kAtOldestText); break;
    case ListMove::kAtEnd: showError(p, kAtLatestText); break;
    case ListMove::kEmpty: break;  // a ring has at least one slot
  }
  // The list is already up to date here, so nothing is left for redraw to do.
  return Redraw::kNothing;
}

void redraw(Program& p, EntryScreen& s, Redraw what) {
  switch (what) {
    case Redraw::kWholeScreen: drawEntryScreen(p, s); break;
    case Redraw::kCommandArea: drawCommandArea(p, s); break;
    case Redraw::kNothing: break;
  }
}

void highlightSelectedCell(Program& p, EntryScreen& s) { drawCell(p, s, selectedCell(s), true); }

// Every command first draws the highlighted cell normally again.
template <Command command>
Redraw unhighlighted(Program& p, EntryScreen& s) {
  // This has to come before the command, which may change the selection or the slot's contents
  // that drawCell reads.
  drawCell(p, s, selectedCell(s), false);
  return command(p, s);
}

constexpr KeyBindings<EntryScreen, Redraw> kKeys{{{'C', unhighlighted<correctItem>},
                                                 {'E', unhighlighted<enterPrices>},
                                                 {'U', unhighlighted<updatePrices>},
                                                 {'M', unhighlighted<setAveragePeriods>},
                                                 {'S', unhighlighted<stockSplit>},
                                                 {'D', unhighlighted<distribution>},
                                                 {'L', unhighlighted<setScaleOption>},
                                                 {'P', unhighlighted<printPriceReport>},
                                                 {'G', unhighlighted<showChart>},
                                                 {'I', unhighlighted<importHistory>},
                                                 {'H', unhighlighted<showEntryHelp>},
                                                 {'X', unhighlighted<exitToSelect>},
                                                 {'Q', unhighlighted<quitProgram>}},
                                                kAllBrowseKeys,
                                                browseKey};

constexpr KeyLoopScreen<EntryScreen, Redraw> kScreen{kKeys, redraw, highlightSelectedCell};

}  // namespace

void dataEntry(Program& p) {
  // Declared outside the body given to runScreen because hangUpWrite keeps a reference to it; it
  // must exist as long as that function can be called.
  EntryScreen s;
  runScreen(p, [&] {
    startDataEntry(p, s);
    // From here on leaving writes the history when it has unsaved changes.
    p.hangUpWrite = [&s](Program& q) { saveChanges(q, s); };
    drawEntryScreen(p, s);
    // With "G" the chart comes first; E leads from it to the entry screen.
    const Redraw first = p.settings.handOverLetter() == 'G' ? showChart(p, s) : Redraw::kNothing;
    // What the chart asks to have redrawn is passed on as the first redraw; without G it is
    // kNothing, since the entry screen has just been drawn.
    runKeyLoop(p, s, kScreen, first);
  });
}

RunResult runDataEntry(Platform& platform) {
  return runProgram(platform, profileOf(ProgramKind::kDataEntry), dataEntry);
}

}  // namespace qk::entry
