#include "entry/average_command.h"

#include <array>
#include <cstdint>
#include <string>

#include "common/screen/data_file_traps.h"
#include "common/screen/dialogue.h"
#include "common/screen/messages.h"
#include "common/data/moving_averages.h"
#include "common/screen/number_input.h"
#include "common/screen/screen_output.h"

namespace qk::entry {

namespace {

using Periods = std::array<std::int16_t, 3>;

constexpr std::size_t kFirst = 0;
constexpr std::size_t kLast = 2;

void explainPeriods(Program& p, const EntryScreen& s) {
  useTextColours(p);
  printAt(p, 19, 1,
          "The moving average periods must be at least 3 but not more than " +
              std::to_string(s.history.header.slotCount) + " days/weeks.");
  printAt(p, 20, 1, "Enter zero where moving averages are not wanted.  For best results, enter the");
  printAt(p, 21, 1, "long-term (or only) period last, so its averages are in the rightmost column.");
}

// One period on row 22: whole numbers 0..N, Enter alone keeps it, 1 and 2 refused. The label on
// row 5 follows a new value. False on Esc.
bool askPeriod(Program& p, EntryScreen& s, std::size_t which, const char* prompt) {
  for (;;) {
    useTextColours(p);
    printAt(p, 22, 1, prompt);
    const NumberResult number =
        readFractionNumber(p, {false, 0, static_cast<float>(s.history.header.slotCount)});
    if (number.escPressed()) return false;
    if (!number.typed()) return true;
    const auto period = static_cast<std::int16_t>(number.numberValue);
    if (period == 1 || period == 2) {
      showError(p, "Must be at least 3 days or weeks.");
      continue;
    }
    s.history.header.averagePeriods[which] = period;
    drawAverageLabels(p, s);
    return true;
  }
}

// Every slot's averages for the periods now in the header; an average whose period changed
// starts from 0, so that no value of the old period survives the under-filled rule.
void computeForNewPeriods(Program& p, EntryScreen& s, const Periods& before) {
  showWorking(p, std::string(kComputingAveragesText) + std::string(31, ' '));
  const Periods& periods = s.history.header.averagePeriods;
  for (HistorySlot& slot : s.history.slots) {
    float* averages[] = {&slot.firstAverage, &slot.middleAverage, &slot.lastAverage};
    for (std::size_t k = 0; k < periods.size(); ++k) {
      if (periods[k] != before[k]) *averages[k] = 0;
    }
  }
  if (s.anyAveragePeriod()) recomputeAllAverages(s.history);
  drawAveragesFrom(p, s, s.browse.top);
}

// No (or Esc) to "permanent": the trial stays in memory and on the screen while the
// unsaved-changes flag stays clear (the history was written at the start of the command), so
// the file keeps what it has until a later change is written with the trial.
void keepAsTrial(Program& p) {
  useTextColours(p);
  printAt(p, 20, 1, "You must then eXit back to the stock select screen,");
  printAt(p, 21, 1, "before you make further changes to volume or prices.");
  p.platform.console.beep();
  printAt(p, 22, 1, "Press Enter or Esc to continue.");
  waitEnterOrEsc(p);
}

}  // namespace

Redraw setAveragePeriods(Program& p, EntryScreen& s) {
  clearCommandArea(p);
  Periods& periods = s.history.header.averagePeriods;
  const Periods before = periods;
  if (!saveChanges(p, s)) return Redraw::kCommandArea;
  explainPeriods(p, s);
  if (!askPeriod(p, s, kFirst, "Enter the  FIRST moving average period:") ||
      !askPeriod(p, s, kLast, "Enter the  LAST  moving average period:")) {
    periods = before;
    drawAverageLabels(p, s);
    return Redraw::kCommandArea;
  }
  if (periods == before) return Redraw::kCommandArea;
  computeForNewPeriods(p, s, before);
  clearCommandArea(p);
  useTextColours(p);
  printAt(p, 19, 1, "Are these moving averages to be permanent");
  if (askYesNo(p).yesNoAnswer) {
    s.unsaved = true;
  } else {
    keepAsTrial(p);
  }
  return Redraw::kCommandArea;
}

}  // namespace qk::entry
