// T: the transactions of the selected ticker as a list, with C to correct the selected one and D
// to delete it (after a question); X or Esc goes back to the holdings.
#pragma once

#include <string>

#include "portfolio/portfolio_screen.h"

namespace qk::portfolio {

// The line of one record: its kind, purchase and sale dates, shares, cost, and proceeds or amount.
std::string transactionLine(const PortfolioEntry& e);

Redraw listTransactions(Program& p, PortfolioScreen& s);

}  // namespace qk::portfolio
