/*
 * Carries out the steps that the commands of the holdings screen share: the key lines, the
 * question line, the saving of a change, help and the way back to the menu. A change comes in as
 * its own set of entries and replaces those of the screen only once it is written.
 */
#include "portfolio/portfolio_commands.h"

#include "common/screen/dialogue.h"
#include "common/screen/hand_over.h"
#include "common/screen/help_viewer.h"
#include "common/screen/messages.h"
#include "common/data/picture.h"
#include "common/screen/screen_output.h"
#include "portfolio/transaction_file.h"

namespace qk::portfolio {

namespace {

// A command line: its letters in the highlight colour, the rest normal.
void printLetterLine(Program& p, int row, std::initializer_list<std::string_view> pieces) {
  p.screen.locate(row, 1);
  printKeyPrompt(p, pieces);
}

}  // namespace

void printCommandLines(Program& p) {
  printLetterLine(p, 20, {"The  ", "Home End PgUp PgDn  \x18 \x19", "  keys are used to browse, or to select a ticker."});
  printLetterLine(p, 21, {"", "B", "=Buy shares  ", "S", "=Sell shares of the selected ticker  ", "V",
                          "=diVidend received"});
  printLetterLine(p, 22, {"", "K", "=stock split (3 for 2: 1 1/2 new for each)  ", "T",
                          "=Transactions: Correct, Delete"});
  printLetterLine(p, 23, {"", "P", "=Print the holdings  ", "X", "=eXit to Master Menu  ", "H", "=Help screens"});
}

void askAt(Program& p, int row, const std::string& question) {
  useTextColours(p);
  // On row 24 the blanking stops at column 79, so column 80 keeps what it had.
  printAt(p, row, 1, std::string(row == 24 ? 79 : 80, ' '));
  printAt(p, row, 1, question);
  // A question of 10 characters leaves column 11 blank and the cursor in column 12.
  p.screen.locate(row, static_cast<int>(question.size()) + 2);
}

bool commitChange(Program& p, PortfolioScreen& s, const Entries& changed, const std::string& ticker,
                  const std::string& notice) {
  // Written first: when this fails, s still holds the old entries and the rows drawn from them.
  if (!saveTransactions(p, changed)) return false;
  s.entries = changed;
  // Must come before rebuildRows, which builds the rows from s.prices.
  readPriceOnce(p.platform.files, p.settings.dataPath(), s.index, s.prices, ticker);
  rebuildRows(s, ticker);
  drawHoldingsWindow(p, s);
  showNotice(p, notice);
  return true;
}

Redraw showPortfolioHelp(Program& p, PortfolioScreen& s) {
  drawSelection(p, s, false);
  clearRows(p, kDetailRow);
  // Without a help screen shown, only the rows cleared above need drawing again.
  return showHelp(p, p.profile.helpFile) ? Redraw::kWholeScreen : Redraw::kCommandArea;
}

Redraw exitToMenu(Program& p, PortfolioScreen&) { handOver(p, 'M', "QKMMENU2"); }

}  // namespace qk::portfolio
