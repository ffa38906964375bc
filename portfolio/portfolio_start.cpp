/*
 * Brings the holdings screen from empty to drawn: the frame, then the index, the transactions, the
 * prices and the rows. The order is needed, since readPrices takes both the index and the entries,
 * and the rows are built from what the earlier steps left in the shared state.
 */
#include "portfolio/portfolio_start.h"

#include "common/screen/data_file_traps.h"
#include "common/screen/dialogue.h"
#include "common/screen/hand_over.h"
#include "common/screen/index_file.h"
#include "common/screen/index_read_prompts.h"
#include "common/screen/messages.h"
#include "common/screen/screen_output.h"
#include "portfolio/transaction_file.h"

namespace qk::portfolio {

namespace {

[[noreturn]] void backToMenu(Program& p, char letter) { handOver(p, letter, "QKMMENU2"); }

// A damaged file is never rewritten: the message, and back to the master menu.
[[noreturn]] void refuseDamaged(Program& p) { backToMenuAfter(p, kTransactionsDamagedText); }

}  // namespace

void startPortfolio(Program& p, PortfolioScreen& s) {
  drawPortfolioFrame(p);
  // The records are cleared inside the lambda, so a repeated read does not add to those of a
  // failed one.
  const auto read = readIndexWithPrompts(p, [&](IndexReadResult& found) {
    showWorking(p, kReadingIndexText);
    s.index.clear();
    return readIndexEntries(p.platform.files, p.settings.dataPath(), s.index, found);
  });
  if (!read) backToMenu(p, 'S');
  clearRows(p, 22);
  // The last two cases need no break: their calls do not return.
  switch (loadTransactions(p, s.entries)) {
    case LoadEnd::kRead: break;
    case LoadEnd::kDamaged: refuseDamaged(p);
    case LoadEnd::kGivenUp: backToMenu(p, 'S');
  }
  s.prices = readPrices(p.platform.files, p.settings.dataPath(), s.index, s.entries);
  rebuildRows(s, "");
  drawHoldingsWindow(p, s);
}

}  // namespace qk::portfolio
