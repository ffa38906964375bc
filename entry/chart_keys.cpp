#include "entry/chart_keys.h"

#include <string_view>

#include "common/screen/hand_over.h"
#include "common/screen/help_viewer.h"
#include "common/screen/key_loop.h"
#include "common/screen/keyboard.h"
#include "common/screen/messages.h"
#include "common/screen/start_up.h"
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

// The digit keys 1 to 9, and 0 for 10: the pixels per slot.
template <int spacing>
ChartStep spaceSlots(Program& p, ChartRun& run) {
  return redrawn(p, run, changeSpacing(run.view, run.s.history, spacing));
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

constexpr KeyBindings<ChartRun, ChartStep> kChartKeys{{{'1', spaceSlots<1>},
                                                      {'2', spaceSlots<2>},
                                                      {'3', spaceSlots<3>},
                                                      {'4', spaceSlots<4>},
                                                      {'5', spaceSlots<5>},
                                                      {'6', spaceSlots<6>},
                                                      {'7', spaceSlots<7>},
                                                      {'8', spaceSlots<8>},
                                                      {'9', spaceSlots<9>},
                                                      {'0', spaceSlots<10>},
                                                      {'+', laterDates},
                                                      {'-', earlierDates},
                                                      {'P', printTheChart},
                                                      {'E', backToEntryScreen},
                                                      {'X', exitToSelect},
                                                      {'H', showChartHelp},
                                                      {'Q', quitProgram}}};

// Row 25 shows the key prompt, or the message of the last key until the next one.
void waitForChartKey(Program& p, ChartRun& run) {
  showOnChartRow(p, run.screen, run.message.empty() ? kChartKeyPrompt : run.message);
  waitKey(p);
  run.message = {};
}

void refuseChartKey(Program& p, ChartRun&) { p.platform.console.beep(); }

// The chart draws in its commands: the loop has no redraw step.
constexpr KeyLoopScreen<ChartRun, ChartStep> kChartScreen{kChartKeys, nullptr, nullptr, waitForChartKey,
                                                          refuseChartKey};

// The chart keys until one leaves the chart (kEntryScreen) or asks for New chart.
ChartStep chartKeys(Program& p, ChartRun& run) {
  for (;;) {
    if (const ChartStep step = runKey(p, run, kChartScreen); step != ChartStep::kNextKey) return step;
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
