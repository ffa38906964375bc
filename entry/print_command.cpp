/*
 * Builds every page from the screen's loaded history and figures before printReport sends the
 * first.
 */
#include "entry/print_command.h"

#include "common/screen/printed_pages.h"
#include "entry/price_report.h"

namespace qk::entry {

Redraw printPriceReport(Program& p, EntryScreen& s) {
  (void)printReport(p, priceReportPages(s.history, s.security(), s.figures));
  return Redraw::kCommandArea;
}

}  // namespace qk::entry
