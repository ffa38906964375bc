// The start of the holdings screen: the index, TRANSACT.POR and the latest close of every listed
// security are read, and the holdings drawn. An index that cannot be used, or a prompt given up,
// goes back to the master menu with "S"; a damaged TRANSACT.POR is refused and left as it is.
#pragma once

#include "portfolio/portfolio_screen.h"

namespace qk::portfolio {

void startPortfolio(Program& p, PortfolioScreen& s);

}  // namespace qk::portfolio
