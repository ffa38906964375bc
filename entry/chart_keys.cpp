#include "entry/chart_keys.h"

#include <array>
#include <string_view>

#include "common/hand_over.h"
#include "common/help_viewer.h"
#include "common/keyboard.h"
#include "common/messages.h"
#include "common/start_up.h"
#include "entry/chart_draw.h"
#include "entry/chart_message_row.h"
#include "entry/chart_print.h"
#include "entry/chart_view.h"
#include "entry/portfolio_holding.h"

namespace qk::entry {

namespace {

constexpr std::string_view kChartKeyPrompt = "-  +  1-9  E  P  X=eXit  Q=Quit  H=Help";
constexpr char kChartHelpFile[] = "QKGRAPH2.HLP";

// The chart while it is shown: the graphics screen and the view on it.
struct ChartRun {
  EntryScreen& s;
  ChartColours colours;
  ChartView view;
  GraphicsScreen screen;
  // What row 25 shows at the next key wait in place of the key prompt ("Printer fault").
  std::string_view message;
};

// What the chart does after a key.
enum class ChartStep { kNextKey, kNewChart, kEntryScreen };

using ChartCommand = ChartStep (*)(Program&, ChartRun&);

// Leaves graphics mode however the chart is left: E, help, a cancelled exit and the program's
// ends restore it themselves; a hang-up or the fatal report unwinds through this.
struct GraphicsModeScope {
  Program& p;
  ~GraphicsModeScope() { p.platform.graphics.leaveGraphicsMode(); }
};

void drawView(Program& p, ChartRun& run) {
  drawChart(run.screen, run.s, run.view, run.colours, chartHolding(p, run.s, run.view));
}

// New chart: the default view, the scheme's colours, graphics mode, then the drawing. False
// when graphics mode cannot be entered.
bool newChart(Program& p, ChartRun& run) {
  run.view = newChartView(run.s.history);
  run.colours = chartColours(p.settings.graphicsScheme());
  applyChartColours(run.screen, run.colours);
  if (!p.platform.graphics.enterGraphicsMode().ok()) return false;
  p.screen.clear();
  drawView(p, run);
  return true;
}

// A view change that may be refused: refused, a beep; else the chart drawn anew.
ChartStep redrawn(Program& p, ChartRun& run, bool changed) {
  if (changed) {
    drawView(p, run);
  } else {
    p.platform.console.beep();
  }
  return ChartStep::kNextKey;
}

ChartStep laterDates(Program& p, ChartRun& run) { return redrawn(p, run, showLaterDates(run.view, run.s.history)); }
ChartStep earlierDates(Program& p, ChartRun& run) {
  return redrawn(p, run, showEarlierDates(run.view, run.s.history));
}

ChartStep printTheChart(Program& p, ChartRun& run) {
  if (printChart(p, run.s, run.screen, viewCapacity(run.view.spacing)) == ChartPrintEnd::kPrinterFault) {
    run.message = kPrinterFaultText;
    p.platform.console.beep();
  }
  return ChartStep::kNextKey;
}

ChartStep backToEntryScreen(Program& p, ChartRun&) {
  restoreTextMode(p);
  return ChartStep::kEntryScreen;
}

// Text mode, a cleared screen and the unsaved changes written, unless the user gives the
// write up.
void readyToLeave(Program& p, EntryScreen& s) {
  restoreTextMode(p);
  p.screen.clear();
  saveBeforeLeaving(p, s);
}

ChartStep exitToSelect(Program& p, ChartRun& run) {
  readyToLeave(p, run.s);
  handOver(p, 'A', "QKADDEL2");
}

ChartStep quitProgram(Program& p, ChartRun& run) {
  readyToLeave(p, run.s);
  quitToDos(p);
}

ChartStep showChartHelp(Program& p, ChartRun&) {
  restoreTextMode(p);
  p.screen.clear();
  showHelp(p, kChartHelpFile);
  return ChartStep::kNewChart;
}

// The digits 1-9 and 0 (spacing 10), + and -, then each command letter in both cases.
constexpr std::string_view kChartKeys = "1234567890+-pPeExXhHqQ";
constexpr std::size_t kDigitKeys = 10;
constexpr std::array<ChartCommand, 7> kChartCommands{laterDates,   earlierDates,  printTheChart, backToEntryScreen,
                                                     exitToSelect, showChartHelp, quitProgram};

ChartStep chartKey(Program& p, ChartRun& run) {
  const std::size_t at = p.lastKey.isExtended() || p.lastKey.isNone() ? std::string_view::npos
                                                                       : kChartKeys.find(p.lastKey.first);
  if (at == std::string_view::npos) {
    p.platform.console.beep();
    return ChartStep::kNextKey;
  }
  if (at < kDigitKeys) return redrawn(p, run, changeSpacing(run.view, run.s.history, static_cast<int>(at) + 1));
  const std::size_t command = at < kDigitKeys + 2 ? at - kDigitKeys : (at - kDigitKeys - 2) / 2 + 2;
  return kChartCommands[command](p, run);
}

// The chart keys until one leaves the chart (kEntryScreen) or asks for New chart.
ChartStep chartKeys(Program& p, ChartRun& run) {
  for (;;) {
    showOnChartRow(p, run.screen, run.message.empty() ? kChartKeyPrompt : run.message);
    waitKey(p);
    run.message = {};
    if (const ChartStep step = chartKey(p, run); step != ChartStep::kNextKey) return step;
  }
}

}  // namespace

void restoreTextMode(Program& p) {
  p.platform.graphics.leaveGraphicsMode();
  applyTextScheme(p);
  p.screen.setCursorVisible(false);
  p.platform.console.show(p.screen);
}

ChartEnd runChart(Program& p, EntryScreen& s) {
  GraphicsModeScope scope{p};
  ChartRun run{s, {}, {}, {}, {}};
  for (bool first = true;; first = false) {
    if (!newChart(p, run)) return first ? ChartEnd::kNoGraphics : ChartEnd::kNoGraphicsLater;
    if (chartKeys(p, run) == ChartStep::kEntryScreen) return ChartEnd::kEntryScreen;
  }
}

}  // namespace qk::entry
