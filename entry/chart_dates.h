// The date labels under the time axis: a tick and the month, day and year of some shown slots.
#pragma once

#include "common/data/history_format.h"
#include "entry/chart_view.h"
#include "platform/graphics_screen.h"

namespace qk::entry {

// Moves the view's left end forward past slots without a close of at least 0.01 (shortening
// its count), unless no slot up to the right end has one; then labels the left end and evenly
// spread slots after it, as many as fit in 5-column steps, and always the right end. A label is
// a tick from row 171 to 174 in `tickColour`, MMDD on text row 23 at column x ÷ 8 + 1 and the
// two-digit year on row 24 one column further right.
void drawDateLabels(GraphicsScreen& screen, const PriceHistory& history, ChartView& view,
                    int tickColour);

}  // namespace qk::entry
