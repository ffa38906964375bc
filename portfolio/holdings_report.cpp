#include "portfolio/holdings_report.h"

#include "common/data/calendar.h"
#include "common/screen/data_file_traps.h"
#include "common/screen/dialogue.h"
#include "common/screen/messages.h"
#include "portfolio/holding_line.h"

namespace qk::portfolio {

namespace {

constexpr int kHeadingLines = 5;

std::string pageHeading(const PortfolioScreen& s, int page) {
  return "PORTFOLIO MARKET VALUE ANALYSIS   " + dateText(s.today.dayNumber) + "   PAGE " + std::to_string(page) +
         "\n\n TICKER       SHARES        MARKET    UNREALIZED GAIN OR LOSS     ANNUAL\n"
         " SYMBOL         HELD         VALUE       DOLLARS   PERCENT      RETURN\n\n";
}

}  // namespace

std::vector<std::string> reportPages(const PortfolioScreen& s) {
  std::vector<std::string> lines;
  for (const HoldingRow& row : s.rows) lines.push_back(holdingLine(row));
  lines.push_back("");
  lines.push_back(totalsLine(totalsOf(s.rows)));
  std::vector<std::string> pages;
  const std::size_t perPage = kReportPageLines - kHeadingLines;
  for (std::size_t first = 0; first < lines.size(); first += perPage) {
    std::string page = pageHeading(s, static_cast<int>(pages.size()) + 1);
    for (std::size_t i = first; i < std::min(lines.size(), first + perPage); ++i) page += lines[i] + "\n";
    pages.push_back(page + "\f");
  }
  return pages;
}

Redraw printHoldings(Program& p, PortfolioScreen& s) {
  if (s.rows.empty()) {
    showError(p, kNoHoldingsText);
    return Redraw::kNothing;
  }
  drawSelection(p, s, false);
  clearRows(p, kDetailRow);
  showWorking(p, "Printing the holdings, one moment please ...");
  p.platform.console.show(p.screen);
  Printer& printer = p.platform.printer;
  Status status = printer.open();
  const std::vector<std::string> pages = reportPages(s);
  for (std::size_t i = 0; status.ok() && i < pages.size(); ++i) status = printer.print(pages[i]);
  const Status closed = printer.close();
  clearRows(p, kDetailRow);
  if (!status.ok() || !closed.ok()) {
    showError(p, kPrinterFaultText);
  } else {
    showNotice(p, "Holdings printed: " + std::to_string(pages.size()) + " page(s).");
  }
  return Redraw::kCommandArea;
}

}  // namespace qk::portfolio
