// The printed price table of the data entry program, as pages of text lines (without line
// ends): every page a header, then one line per slot from the latest slot back to the oldest
// slot with data. The print command sends them with a form feed before every page but the
// first and after the last, and may pause or stop between lines.
#pragma once

#include <string>
#include <vector>

#include "common/data/history_format.h"
#include "common/data/index_format.h"
#include "common/data/report_page.h"
#include "entry/header_figures.h"

namespace qk::entry {

// The oldest slot printed: the first slot, from the oldest on, whose close is at least 0.01; the
// latest slot when none is.
int oldestReportedSlot(const PriceHistory& history);

// The line of one slot: the date at column 5, the volume in "#########", then high, low and
// close in "#######.###" (or "holiday" at column 48), the first and last moving average at
// columns 58 and 69 in "####.###" when at least 0.001.
std::string reportLine(const HistorySlot& slot);

// The header of a page. The first page also carries the earnings, the price goals with the
// potential returns, the dividend, P/E and yield, from the figures as the screen last computed
// them (a single goal then stands for both).
std::vector<std::string> reportHeader(const HistoryHeader& history, const IndexRecord& security,
                                      const HeaderFigures& figures, bool firstPage);

// Every page holds kReportPageLines lines: the first 7 header lines and up to 49 slot lines,
// every later one 5 header lines and up to 51 slot lines.
std::vector<ReportPage> priceReportPages(const PriceHistory& history, const IndexRecord& security,
                                         const HeaderFigures& figures);

}  // namespace qk::entry
