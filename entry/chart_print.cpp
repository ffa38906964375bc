#include "entry/chart_print.h"

#include <string_view>

#include "common/data/ascii_case.h"
#include "common/screen/keyboard.h"
#include "common/data/picture.h"
#include "entry/chart_message_row.h"
#include "platform/graphics_png.h"

namespace qk::entry {

namespace {

// Each pixel of the chart is a 2 x 2 block of the printed picture (640 x 400).
constexpr int kPictureScale = 2;

constexpr std::string_view kPrinterReady = "Is printer ready (Y=Yes, N=No)?";
constexpr std::string_view kEjectPage = "Eject printer page (Y=Yes, N=No)?";

// A question on row 25: pending keys are dropped, then Y or y is yes, N, n or Esc no; any other
// key beeps and the question waits again.
bool askOnChartRow(Program& p, GraphicsScreen& screen, std::string_view question) {
  showOnChartRow(p, screen, question);
  for (;;) {
    const Key key = waitKey(p);
    const char letter = asciiCapital(key.first);
    if (letter == 'Y') return true;
    if (letter == 'N' || escPressed(key)) return false;
    p.platform.console.beep();
  }
}

// The picture of `screen` as the next chart print.
bool printPicture(Program& p, const GraphicsScreen& screen) {
  std::string bytes;
  if (!encodeGraphicsPng(screen, kPictureScale, bytes).ok()) return false;
  std::string name;
  return p.platform.printer.printChartPicture(bytes, name).ok();
}

// A form feed on "LPT1:", opened and closed for it.
bool ejectPage(Program& p) {
  Printer& printer = p.platform.printer;
  if (!printer.open().ok()) return false;
  const bool sent = printer.print("\f").ok();
  const bool closed = printer.close().ok();
  return sent && closed;
}

}  // namespace

std::string chartCaption(const HistoryHeader& header, int viewCapacity) {
  const bool daily = header.period == kDailyPeriod;
  const int first = header.averagePeriods[0];
  const int last = header.averagePeriods[2];
  std::string caption = formatPicture(viewCapacity, daily ? "#### DAYS " : "#### WEEKS");
  if (first <= 0 && last <= 0) return caption + " - NO MOVING AVERAGES PLOTTED";
  if (first > 0 && last > 0) {
    return caption + formatPicture(first, daily ? "   ####D AND" : "   ####W AND") +
           formatPicture(last, daily ? "####D MOVING AVG." : "####W MOVING AVG.");
  }
  return caption + formatPicture(first > 0 ? first : last,
                                 daily ? " WITH#### DAY  MOVING AVERAGE" : " WITH#### WEEK MOVING AVERAGE");
}

ChartPrintEnd printChart(Program& p, const EntryScreen& s, GraphicsScreen& screen, int viewCapacity) {
  if (!askOnChartRow(p, screen, kPrinterReady)) return ChartPrintEnd::kCancelled;
  showOnChartRow(p, screen, chartCaption(s.history.header, viewCapacity));
  if (!printPicture(p, screen)) return ChartPrintEnd::kPrinterFault;
  if (!askOnChartRow(p, screen, kEjectPage)) return ChartPrintEnd::kPrinted;
  return ejectPage(p) ? ChartPrintEnd::kPrinted : ChartPrintEnd::kPrinterFault;
}

}  // namespace qk::entry
