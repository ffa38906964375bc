#include "entry/data_entry.h"

#include <array>
#include <utility>

#include "common/hang_up.h"
#include "common/key_loop.h"
#include "common/messages.h"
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

// The digit keys of the browse keys, then the command letters in both cases, in the order of
// kCommands.
constexpr KeyTable kKeys{kBrowseScanCodes, "46829371cCeEuUmMsSdDlLpPgGiIhHxXqQ"};
constexpr std::array<Command, 13> kCommands{correctItem,    enterPrices,      updatePrices,  setAveragePeriods,
                                            stockSplit,     distribution,     setScaleOption, printPriceReport,
                                            showChart,      importHistory,    showEntryHelp, exitToSelect,
                                            quitProgram};

// The browse operations 1..8 of kKeys.
constexpr BrowseKey kBrowseKeys[] = {BrowseKey::kLeft,   BrowseKey::kRight,    BrowseKey::kUp,   BrowseKey::kDown,
                                     BrowseKey::kPageUp, BrowseKey::kPageDown, BrowseKey::kHome, BrowseKey::kEnd};

Redraw browseKey(Program& p, EntryScreen& s, int which) {
  drawCell(p, s, selectedCell(s), false);
  switch (browse(s.browse, s.history.header, kBrowseKeys[which - 1])) {
    case ListMove::kMoved: break;
    case ListMove::kScrolledDown:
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

// Before a command: the highlighted cell is drawn normally again.
template <Command command>
Redraw afterUnhighlighting(Program& p, EntryScreen& s) {
  drawCell(p, s, selectedCell(s), false);
  return command(p, s);
}

template <std::size_t... I>
constexpr std::array<Command, sizeof...(I)> unhighlightingFirst(std::index_sequence<I...>) {
  return {afterUnhighlighting<kCommands[I]>...};
}
constexpr auto kLoopCommands = unhighlightingFirst(std::make_index_sequence<kCommands.size()>());

constexpr KeyLoopScreen<EntryScreen, Redraw> kScreen{kKeys, kLoopCommands, browseKey, redraw, highlightSelectedCell};

}  // namespace

void dataEntry(Program& p) {
  EntryScreen s;
  runScreen(p, [&] {
    startDataEntry(p, s);
    // From here on leaving writes the history when it has unsaved changes.
    p.hangUpWrite = [&s](Program& q) { saveChanges(q, s); };
    drawEntryScreen(p, s);
    // With "G" the chart comes first; E leads from it to the entry screen.
    const Redraw first = p.settings.handOverLetter() == 'G' ? showChart(p, s) : Redraw::kNothing;
    runKeyLoop(p, s, kScreen, first);
  });
}

RunResult runDataEntry(Platform& platform) {
  return runProgram(platform, profileOf(ProgramKind::kDataEntry), dataEntry);
}

}  // namespace qk::entry
