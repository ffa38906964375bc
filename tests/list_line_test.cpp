/*
 * Compares whole list lines with expected text, then checks that the separately formatted cells
 * stand in the line at their own columns.
 */
#include "entry/list_line.h"

#include <gtest/gtest.h>

namespace qk::entry {
namespace {

struct LineCase {
  const char* what;
  HistorySlot slot;
  const char* line;  // columns 8 to 73
};

// The order is date, volume, high, low, close, with the averages in the sixth and eighth places. A
// close of -1 marks a holiday. 0.0009 would print as 0.001 if it were rounded first, so the blank
// shows that the limit applies to the value itself.
const LineCase kLineCases[] = {
    {"a trading day with both averages",
     {106352, 1234, 21.5F, 20.125F, 21, 20.75F, 0, 19.0625F},
     "12-18-26    1234    21.500    20.125    21.000    20.750    19.063"},
    {"a holiday: blank high and low, the word in the close column",
     {106351, 0, 0, 0, -1, 0, 0, 0},
     "12-17-26       0                       holiday                    "},
    {"a slot never dated shows a blank date and zeros", {0, 0, 0, 0, 0, 0, 0, 0},
     "               0     0.000     0.000     0.000                    "},
    {"an average below 0.001 is blank; the largest volume fills its cell",
     {106352, 9994999, 1, 1, 1, 0.0009F, 0, 0.001F},
     "12-18-26 9994999     1.000     1.000     1.000               0.001"},
};

TEST(ListLine, ColumnsOfASlot) {
  for (const LineCase& c : kLineCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(listLineText(c.slot), c.line);
  }
}

TEST(ListLine, EachCellStartsAtItsColumn) {
  const HistorySlot slot{106352, 1234, 21.5F, 20.125F, 21, 20.75F, 0, 19.0625F};
  const std::string line = listLineText(slot);
  for (ListCell cell : {ListCell::kVolume, ListCell::kHigh, ListCell::kLow, ListCell::kClose,
                        ListCell::kFirstAverage, ListCell::kLastAverage}) {
    const std::string text = cellText(slot, cell);
    // Cell columns count on the screen, so the date column is taken off to index the string.
    EXPECT_EQ(line.substr(static_cast<std::size_t>(cellColumn(cell) - kDateColumn), text.size()), text);
  }
  // 66 characters from column 8 end at 73.
  EXPECT_EQ(kDateColumn + static_cast<int>(line.size()) - 1, 73);
}

}  // namespace
}  // namespace qk::entry
