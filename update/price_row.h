// One row of the price update screen's current-price table and its 79-character line: the
// ticker, today's volume and prices as typed or imported, the previous close, and the change
// columns computed from them.
#pragma once

#include <string>

namespace qk::update {

struct PriceRow {
  std::string ticker = std::string(6, ' ');  // left-aligned, blank-padded
  float volume = 0;                           // hundreds
  float high = 0;                             // or ask
  float low = 0;                              // or bid
  float current = 0;                          // the close; -1 a holiday, 0 nothing entered
  float previous = 0;                         // 0 unknown
};

// The columns of a line that are reprinted on their own.
enum class RowColumn { kVolume, kHigh, kLow, kCurrent, kPrevious, kChange };

// The screen column where `column` starts: 9, 17, 27, 37, 47, 57.
int rowColumnStart(RowColumn column);
// The text of one column: the volume in "########" (" holiday" for a holiday, blank when
// negative); high, low, current and previous in "######.###", blank below 0.001 (high, low and
// previous also on a holiday); the change as "    up " or "   down" (7 blanks within ±0.0005),
// the amount in "###.###" and the percentage of the previous close in "#####.##%" (blank
// outside 0.005..99.995), all 23 blank without a current and a previous price.
std::string rowColumnText(const PriceRow& row, RowColumn column);
// Whether the change columns say "down": they are shown in the error colour without blinking.
bool changeIsDown(const PriceRow& row);
// The whole line: blank, ticker, blank, then the columns.
std::string priceRowLine(const PriceRow& row);

}  // namespace qk::update
