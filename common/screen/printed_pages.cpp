#include "common/screen/printed_pages.h"

#include <optional>
#include <string>

#include "common/screen/dialogue.h"
#include "common/screen/keyboard.h"
#include "common/screen/messages.h"
#include "common/screen/screen_output.h"

namespace qk {

namespace {

constexpr char kFormFeed[] = "\f";
constexpr int kCommandAreaRow = 19;

// How a print step ended: go on, the user cancelled, or the printer failed.
enum class PrintStep { kGoOn, kCancelled, kFault };

// The printer's status as a print step: every failure is a printer fault.
PrintStep stepOf(const Status& status) { return status.ok() ? PrintStep::kGoOn : PrintStep::kFault; }

// The printer, once the screen as it stands is on the terminal: a slow printer keeps the program
// waiting in the call, and what the user sees meanwhile (a question just answered and cleared)
// must not lag behind.
Printer& printerAfterShowing(Program& p) {
  p.platform.console.show(p.screen);
  return p.platform.printer;
}

// Row 24's "Cancel printing" question: true when the user answers Yes or presses Esc.
bool cancelPrinting(Program& p) {
  useTextColours(p);
  printAt(p, 24, 1, "Cancel printing");
  const YesNoResult answer = askYesNo(p);
  const bool cancel = answer.escPressed || answer.yesNoAnswer;
  clearRows(p, 24);
  return cancel;
}

// A key taken without waiting: only Esc stops printing, and only when the user confirms it.
PrintStep escCheck(Program& p) {
  const std::optional<Key> key = p.platform.console.pollKey();
  if (!key || key->code() != keycode::kEsc) return PrintStep::kGoOn;
  return cancelPrinting(p) ? PrintStep::kCancelled : PrintStep::kGoOn;
}

// Before a page: with the pause, "Get printer ready" and Enter or Esc; without it, the Esc
// check.
PrintStep beforePage(Program& p, bool pause) {
  if (!pause) return escCheck(p);
  useTextColours(p);
  p.screen.locate(24, 1);
  printKeyPrompt(p, {"Get printer ready and press ", "Enter", " to continue."});
  return waitEnterOrEsc(p) ? PrintStep::kCancelled : PrintStep::kGoOn;
}

PrintStep printLine(Program& p, const std::string& line) { return stepOf(printerAfterShowing(p).print(line + "\n")); }

// One page: the form feed that ends the page before, the pause or Esc check, the header, then
// its lines with the Esc check before each.
PrintStep printPage(Program& p, const ReportPage& page, bool first, bool pause) {
  if (!first) {
    if (PrintStep step = stepOf(printerAfterShowing(p).print(kFormFeed)); step != PrintStep::kGoOn) return step;
  }
  if (PrintStep step = beforePage(p, pause); step != PrintStep::kGoOn) return step;
  for (const std::string& line : page.header) {
    if (PrintStep step = printLine(p, line); step != PrintStep::kGoOn) return step;
  }
  for (const std::string& line : page.lines) {
    if (PrintStep step = escCheck(p); step != PrintStep::kGoOn) return step;
    if (PrintStep step = printLine(p, line); step != PrintStep::kGoOn) return step;
  }
  return PrintStep::kGoOn;
}

// Every page, then the closing form feed. A cancel leaves the paper where it stopped.
PrintStep printPages(Program& p, const std::vector<ReportPage>& pages, bool pause) {
  for (std::size_t i = 0; i < pages.size(); ++i) {
    if (PrintStep step = printPage(p, pages[i], i == 0, pause); step != PrintStep::kGoOn) return step;
  }
  return stepOf(printerAfterShowing(p).print(kFormFeed));
}

// Row 19's note and row 20's question. Nothing when the user pressed Esc, else the pause flag.
std::optional<bool> askPause(Program& p) {
  clearRows(p, kCommandAreaRow);
  useTextColours(p);
  p.screen.locate(19, 1);
  printKeyPrompt(p, {"Press the ", "Esc", " key to cancel printing at any time."});
  printAt(p, 20, 1, "Do you wish to pause between pages");
  const YesNoResult answer = askYesNo(p);
  if (answer.escPressed) return std::nullopt;
  return answer.yesNoAnswer;
}

PrintEnd endOf(PrintStep step) {
  switch (step) {
    case PrintStep::kGoOn: return PrintEnd::kPrinted;
    case PrintStep::kCancelled: return PrintEnd::kCancelled;
    case PrintStep::kFault: break;
  }
  return PrintEnd::kFault;
}

}  // namespace

PrintEnd printReport(Program& p, const std::vector<ReportPage>& pages) {
  const std::optional<bool> pause = askPause(p);
  if (!pause) {
    clearRows(p, kCommandAreaRow);
    return PrintEnd::kNotStarted;
  }
  clearRows(p, 20);
  PrintStep step = stepOf(printerAfterShowing(p).open());
  try {
    if (step == PrintStep::kGoOn) step = printPages(p, pages, *pause);
  } catch (const ProgramEnd&) {
    // The terminal went away at a pause or a question: the spool file is not left open.
    (void)p.platform.printer.close();
    throw;
  }
  // The printer is closed however printing ended; a close that fails is a fault as well.
  if (stepOf(printerAfterShowing(p).close()) == PrintStep::kFault) step = PrintStep::kFault;
  if (step == PrintStep::kFault) showError(p, kPrinterFaultText);
  return endOf(step);
}

}  // namespace qk
