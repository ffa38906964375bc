// The data entry screen's L command: the chart's choice between logarithmic and linear price
// and volume scales, kept as the 4th character of the history header's option field ("N" log,
// anything else linear) and written with the history.
#pragma once

#include "entry/entry_screen.h"

namespace qk::entry {

Redraw setScaleOption(Program& p, EntryScreen& s);  // L

// Whether the chart of `header`'s history uses logarithmic scales.
bool logScales(const HistoryHeader& header);

}  // namespace qk::entry
