/*
 * Runs the holdings screen from start-up to hand-over. runPortfolio gives portfolio to runProgram;
 * after the check of the hand-over letter, the key loop sends letters to the commands and browse
 * keys to browseKey. Each handler works on the one PortfolioScreen and returns a Redraw, which
 * redraw turns into drawing.
 */
#include "portfolio/portfolio_program.h"

#include "common/screen/hand_over.h"
#include "common/screen/hang_up.h"
#include "common/screen/key_loop.h"
#include "common/screen/messages.h"
#include "common/screen/start_up.h"
#include "portfolio/holdings_report.h"
#include "portfolio/portfolio_commands.h"
#include "portfolio/portfolio_start.h"
#include "portfolio/transaction_list.h"

namespace qk::portfolio {

namespace {

Redraw browseKey(Program& p, PortfolioScreen& s, BrowseKey key) {
  // Before moveList, because drawSelection goes by window.selected: afterwards it would repaint
  // the new line and leave the old one highlighted.
  drawSelection(p, s, false);
  const std::uint8_t fill = makeAttribute(p.colours.text, p.colours.background);
  constexpr int kLastRow = kListFirstRow + kListRows - 1;
  switch (moveList(s.window, s.rowCount(), kListRules, key)) {
    case ListMove::kMoved: break;
    case ListMove::kScrolledDown:
      // The lines already shown move down by one in the screen itself, so only the row that came
      // in at the top has to be drawn.
      p.screen.scrollDown(kListFirstRow, 1, kLastRow, 80, fill);
      drawHoldingLine(p, s, s.window.top);
      break;
    case ListMove::kScrolledUp:
      p.screen.scrollUp(kListFirstRow, 1, kLastRow, 80, fill);
      drawHoldingLine(p, s, s.window.bottom);
      break;
    case ListMove::kRedrawn: drawHoldingsWindow(p, s); break;
    // The details row is left alone here and in the next two cases. The highlight taken off above
    // is for highlightSelection to put back.
    case ListMove::kAtBeginning: showError(p, kAtBeginningText); return Redraw::kNothing;
    case ListMove::kAtEnd: showError(p, kAtEndText); return Redraw::kNothing;
    case ListMove::kEmpty: showError(p, kNoHoldingsText); return Redraw::kNothing;
  }
  drawDetails(p, s);
  return Redraw::kNothing;
}

void redraw(Program& p, PortfolioScreen& s, Redraw what) {
  switch (what) {
    case Redraw::kWholeScreen:
      drawPortfolioFrame(p);
      drawHoldingsWindow(p, s);
      // The frame clears the whole screen, so the details and command lines must be drawn after it
      // too.
      [[fallthrough]];
    case Redraw::kCommandArea: drawPortfolioCommands(p, s); break;
    case Redraw::kNothing: break;
  }
}

void highlightSelection(Program& p, PortfolioScreen& s) { drawSelection(p, s, true); }

constexpr KeyBindings<PortfolioScreen, Redraw> kKeys{{{'B', buyShares},
                                                     {'S', sellShares},
                                                     {'V', enterDividend},
                                                     {'K', splitShares},
                                                     {'T', listTransactions},
                                                     {'P', printHoldings},
                                                     {'H', showPortfolioHelp},
                                                     {'X', exitToMenu}},
                                                    kLineBrowseKeys,
                                                    browseKey};

// Joins the key table with the two drawing functions that the loop is given.
constexpr KeyLoopScreen<PortfolioScreen, Redraw> kScreen{kKeys, redraw, highlightSelection};

void portfolio(Program& p) {
  startUp(p);
  // Started with any letter but M, the program goes to the menu at once; handOver does not return,
  // so no holdings are loaded.
  if (p.settings.handOverLetter() != 'M') handOver(p, 'M', "QKMMENU2");
  PortfolioScreen s;
  s.today = todayFrom(p.platform.clock.today());
  runScreen(p, [&] {
    startPortfolio(p, s);
    // The first redraw covers only the details and command lines, so the frame and the list must
    // already stand when startPortfolio returns.
    runKeyLoop(p, s, kScreen, Redraw::kCommandArea);
  });
}

}  // namespace

RunResult runPortfolio(Platform& platform) {
  return runProgram(platform, profileOf(ProgramKind::kPortfolio), portfolio);
}

}  // namespace qk::portfolio
