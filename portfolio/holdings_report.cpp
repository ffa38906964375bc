/*
 * Lays the holdings out as pages of text and prints them. Each ticker, and at the end the totals,
 * becomes a group of finished lines, and reportPages deals these groups onto pages that each get
 * their own header. printHoldings has all the pages built before printing starts, so its notice
 * can give their number.
 */
#include "portfolio/holdings_report.h"

#include <string>

#include "common/data/calendar.h"
#include "common/screen/messages.h"
#include "common/screen/printed_pages.h"
#include "portfolio/holding_line.h"

namespace qk::portfolio {

namespace {

const std::string kMargin(kReportMarginColumns, ' ');
// Built from kMargin, which therefore has to be defined above it.
const std::string kRule = kMargin + std::string(80 - kReportMarginColumns, '-');

std::vector<std::string> pageHeader(const PortfolioScreen& s, int page) {
  return {kMargin + "PORTFOLIO MARKET VALUE ANALYSIS   " + dateText(s.today.dayNumber) + "   PAGE " + std::to_string(page),
          kRule,
          kMargin + " TICKER       SHARES        MARKET    UNREALIZED GAIN OR LOSS     ANNUAL",
          kMargin + " SYMBOL         HELD         VALUE       DOLLARS   PERCENT      RETURN",
          kRule};
}

// The lines that stay together on a page: a ticker's line and its details, then the totals.
std::vector<std::vector<std::string>> reportGroups(const PortfolioScreen& s) {
  std::vector<std::vector<std::string>> groups;
  for (const HoldingRow& row : s.rows) groups.push_back({kMargin + holdingLine(row), kMargin + detailsLine(row)});
  const Totals totals = totalsOf(s.rows);
  groups.push_back({"", kMargin + totalsLine(totals), kMargin + totalsDetailsLine(totals)});
  return groups;
}

}  // namespace

std::vector<ReportPage> reportPages(const PortfolioScreen& s) {
  std::vector<ReportPage> pages;
  for (const std::vector<std::string>& group : reportGroups(s)) {
    // Were the limit 20 lines, 5 of header and 7 tickers would make 19; the eighth ticker's two
    // lines would reach 21, so they start page 2.
    if (pages.empty() ||
        pages.back().header.size() + pages.back().lines.size() + group.size() > kReportPageLines) {
      pages.push_back({pageHeader(s, static_cast<int>(pages.size()) + 1), {}});
    }
    pages.back().lines.insert(pages.back().lines.end(), group.begin(), group.end());
  }
  return pages;
}

Redraw printHoldings(Program& p, PortfolioScreen& s) {
  // Without this check an empty portfolio would still print a page, as the totals group is added
  // even when there are no rows.
  if (s.rows.empty()) {
    showError(p, kNoHoldingsText);
    return Redraw::kNothing;
  }
  drawSelection(p, s, false);
  const std::vector<ReportPage> pages = reportPages(s);
  if (printReport(p, pages) == PrintEnd::kPrinted) {
    showNotice(p, "Holdings printed: " + std::to_string(pages.size()) + " page(s).");
  }
  return Redraw::kCommandArea;
}

}  // namespace qk::portfolio
