#include "update/price_update.h"

#include "common/screen/hand_over.h"
#include "common/screen/hang_up.h"
#include "common/screen/key_loop.h"
#include "common/screen/messages.h"
#include "common/screen/start_up.h"
#include "update/history_import.h"
#include "update/manual_input.h"
#include "update/price_import.h"
#include "update/transfer_command.h"
#include "update/update_command.h"
#include "update/update_commands.h"
#include "update/update_screen.h"
#include "update/update_start.h"

namespace qk::update {

namespace {

// The highlight is taken off before moveList changes the window and the selected row, while its
// old place is still known; highlightSelection puts it back.
Redraw browseKey(Program& p, UpdateScreen& s, BrowseKey key) {
  drawSelection(p, s, false);
  const std::uint8_t fill = makeAttribute(p.colours.text, p.colours.background);
  switch (moveList(s.window, s.rowCount(), kTableRules, key)) {
    case ListMove::kMoved: break;
    case ListMove::kScrolledDown:
      p.screen.scrollDown(kTableFirstRow, 1, kTableFirstRow + kTableRows - 1, 80, fill);
      drawRowLine(p, s, s.window.top);
      break;
    case ListMove::kScrolledUp:
      p.screen.scrollUp(kTableFirstRow, 1, kTableFirstRow + kTableRows - 1, 80, fill);
      drawRowLine(p, s, s.window.bottom);
      break;
    case ListMove::kRedrawn: drawTableWindow(p, s); break;
    case ListMove::kAtBeginning: showError(p, kAtBeginningText); break;
    case ListMove::kAtEnd: showError(p, kAtEndText); break;
    case ListMove::kEmpty: showError(p, kNoDataText); break;
  }
  return Redraw::kNothing;
}

// The whole screen includes the command area, hence the fall through into that case.
void redraw(Program& p, UpdateScreen& s, Redraw what) {
  switch (what) {
    case Redraw::kWholeScreen:
      drawUpdateFrame(p, s);
      drawTableWindow(p, s);
      [[fallthrough]];
    case Redraw::kCommandArea: drawUpdateCommands(p, s); break;
    case Redraw::kNothing: break;
  }
}

void highlightSelection(Program& p, UpdateScreen& s) { drawSelection(p, s, true); }

// Up, Down, PgUp, PgDn, Home and End, and the command letters.
constexpr KeyBindings<UpdateScreen, Redraw> kKeys{{{'H', showUpdateHelp},
                                                  {'I', importPrices},
                                                  {'T', transferWeeklyData},
                                                  {'X', exitToMenu},
                                                  {'M', manualInput},
                                                  {'U', updateHistories}},
                                                 kLineBrowseKeys,
                                                 browseKey};

constexpr KeyLoopScreen<UpdateScreen, Redraw> kScreen{kKeys, redraw, highlightSelection};

}  // namespace

void priceUpdate(Program& p) {
  startUp(p);
  const char letter = p.settings.handOverLetter();
  if (letter == 'I') runScreen(p, [&] { importHistory(p); });
  if (letter != 'W' && letter != 'D') handOver(p, 'M', "QKMMENU2");
  UpdateScreen s;
  // The U command takes this as the update date when Enter alone is pressed, and refuses a later
  // one.
  s.today = todayFrom(p.platform.clock.today());
  runScreen(p, [&] {
    startPriceUpdate(p, s);
    runKeyLoop(p, s, kScreen, Redraw::kCommandArea);
  });
}

RunResult runPriceUpdate(Platform& platform) {
  return runProgram(platform, profileOf(ProgramKind::kPriceUpdate), priceUpdate);
}

}  // namespace qk::update
