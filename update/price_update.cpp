#include "update/price_update.h"

#include <array>

#include "common/hand_over.h"
#include "common/hang_up.h"
#include "common/key_loop.h"
#include "common/messages.h"
#include "common/start_up.h"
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

using Command = Redraw (*)(Program&, UpdateScreen&);

// Up, Down, PgUp, PgDn, Home, End as extended keys and as the keypad's digits, then the command
// letters in both cases, in the order of kCommands.
// The order of the letters in the dispatch string: H, I, T, X, M, U.
constexpr KeyTable kKeys{"HPIQGO", "829371hHiItTxXmMuU"};
constexpr std::array<Command, 6> kCommands{showUpdateHelp, importPrices, transferWeeklyData,
                                           exitToMenu,     manualInput,  updateHistories};
// The browse operations 1..6 of kKeys.
constexpr BrowseKey kTableKeys[] = {BrowseKey::kUp,       BrowseKey::kDown, BrowseKey::kPageUp,
                                    BrowseKey::kPageDown, BrowseKey::kHome, BrowseKey::kEnd};

Redraw browseKey(Program& p, UpdateScreen& s, int which) {
  drawSelection(p, s, false);
  const std::uint8_t fill = makeAttribute(p.colours.text, p.colours.background);
  switch (moveList(s.window, s.rowCount(), kTableRules, kTableKeys[which - 1])) {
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

constexpr KeyLoopScreen<UpdateScreen, Redraw> kScreen{kKeys, kCommands, browseKey, redraw, highlightSelection};

}  // namespace

void priceUpdate(Program& p) {
  startUp(p);
  const char letter = p.settings.handOverLetter();
  if (letter == 'I') runScreen(p, [&] { importHistory(p); });
  if (letter != 'W' && letter != 'D') handOver(p, 'M', "QKMMENU2");
  UpdateScreen s;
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
