// The P command of a report: the pages of a report sent to the printer ("LPT1:"), with the
// pause before every page when the user asks for it and Esc honoured between lines.
#pragma once

#include <vector>

#include "common/data/report_page.h"
#include "common/screen/program.h"

namespace qk {

// How a printout ended: Esc at the pause question (the printer never opened), every page
// printed, cancelled by the user, or ended by a printer failure.
enum class PrintEnd { kNotStarted, kPrinted, kCancelled, kFault };

// Clears the command area (rows 19-24); row 19 shows "Press the Esc key to cancel printing at
// any time." and row 20 asks "Do you wish to pause between pages". Esc there clears the command
// area again and ends. Otherwise rows 20-24 are cleared and the printer opened; every page goes
// out with a form feed before it (not before the first), the Esc check before each body line
// and, with the pause, "Get printer ready and press Enter to continue." and a wait for Enter or
// Esc at row 24 before each page (without it, the Esc check). After the last page a form feed;
// a cancel leaves the paper where it stopped. The Esc check takes a key without waiting: Esc
// asks "Cancel printing" at row 24, and Yes or Esc cancels. The printer is closed however
// printing ended (also when the terminal goes away at a question); any failure of the printer,
// its close included, shows "Printer fault" on the message line.
PrintEnd printReport(Program& p, const std::vector<ReportPage>& pages);

}  // namespace qk
