// P: the holdings as the screen shows them, printed on LPT1.PRN in pages of 55 lines, each page
// headed by the title, the date and the column headings and ended by a form feed.
#pragma once

#include <string>
#include <vector>

#include "portfolio/portfolio_screen.h"

namespace qk::portfolio {

inline constexpr int kReportPageLines = 55;

// The report's pages, each ending with a form feed.
std::vector<std::string> reportPages(const PortfolioScreen& s);

Redraw printHoldings(Program& p, PortfolioScreen& s);

}  // namespace qk::portfolio
