// The commands of the holdings screen. Each returns what the key loop redraws; Esc at any step
// of a dialogue leaves everything as it was, nothing written.
#pragma once

#include <string_view>

#include "portfolio/portfolio_screen.h"

namespace qk::portfolio {

// A split or its deletion refused while sold records take part in it.
inline constexpr std::string_view kSalesAfterSplitText = "Delete the sales after that date first.";

Redraw buyShares(Program& p, PortfolioScreen& s);
Redraw sellShares(Program& p, PortfolioScreen& s);
Redraw enterDividend(Program& p, PortfolioScreen& s);
Redraw splitShares(Program& p, PortfolioScreen& s);
Redraw showPortfolioHelp(Program& p, PortfolioScreen& s);
[[noreturn]] Redraw exitToMenu(Program& p, PortfolioScreen& s);

// Rows 20-23: the browse keys and the commands above, each letter in the highlight colour.
void printCommandLines(Program& p);

// The dialogue's question at column 1 of `row` (the row blanked first); the cursor then waits
// two columns after it.
void askAt(Program& p, int row, const std::string& question);
// The change of the entries is written whole; then the rows are built again, the selection kept
// on `ticker`, and `notice` shown. False (entries as they were) when the write was given up.
bool commitChange(Program& p, PortfolioScreen& s, const Entries& changed, const std::string& ticker,
                  const std::string& notice);

}  // namespace qk::portfolio
