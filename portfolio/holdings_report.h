// P: the holdings on the printer (LPT1.PRN) as the price report prints, with the pause question
// and Esc. Every page is headed by the title, the date, "PAGE n" and the column headings; under
// each ticker's line as the screen shows it stand its details, and the totals come last.
#pragma once

#include <vector>

#include "common/data/report_page.h"
#include "portfolio/portfolio_screen.h"

namespace qk::portfolio {

// The report's pages: kReportPageLines lines at most, the 5 header lines counted, every line
// after a left margin of kReportMarginColumns. A ticker's two lines, and the totals with the
// blank line before them, stay on one page.
std::vector<ReportPage> reportPages(const PortfolioScreen& s);

Redraw printHoldings(Program& p, PortfolioScreen& s);

}  // namespace qk::portfolio
