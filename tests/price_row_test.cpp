/*
 * Checks the text line of one security on the price update screen, first as a whole and then
 * column by column. The column functions must agree with the full line, so that one column drawn
 * alone lands exactly on its place in the row.
 */
#include "update/price_row.h"

#include <gtest/gtest.h>

namespace qk::update {
namespace {

// `down` is what changeIsDown() must give for the row, separately from the word in the line.
struct LineCase {
  const char* what;
  PriceRow row;
  const char* line;
  bool down;
};

// Row values run: ticker, volume, high, low, current, previous. A zero high or low prints blank,
// but a zero volume prints 0. The percentage is the change over the previous price: 0.5 on 10 is
// 5.00%.
const LineCase kLineCases[] = {
    {"a row with every value, up", {"IBM   ", 1500, 126, 124.75F, 125.125F, 125}, " IBM        1500   126.000   124.750   125.125   125.000    up   0.125    0.10%", false},
    {"a holiday shows the word and blank prices", {"IBM   ", 0, 0, 0, -1, 125}, " IBM     holiday                                                               ", false},
    {"down, in the error colour", {"XYZ   ", 0, 0, 0, 9.5F, 10}, " XYZ           0                         9.500    10.000   down  0.500    5.00%", true},
    {"a rise of 100 percent leaves the percentage blank", {"XYZ   ", 0, 0, 0, 2, 1}, " XYZ           0                         2.000     1.000    up   1.000         ", false},
    {"a change of 0.0004 is neither up nor down", {"XYZ   ", 0, 0, 0, 10.0004F, 10}, " XYZ           0                        10.000    10.000         0.000         ", false},
};

TEST(PriceRow, LineColumnsAndChange) {
  for (const LineCase& c : kLineCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(priceRowLine(c.row), c.line);
    EXPECT_EQ(changeIsDown(c.row), c.down);
  }
}

TEST(PriceRow, ColumnsStandWhereTheLinePutsThem) {
  const PriceRow row{"IBM   ", 1500, 126, 124.75F, 125.125F, 125};
  const std::string line = priceRowLine(row);
  for (RowColumn column : {RowColumn::kVolume, RowColumn::kHigh, RowColumn::kLow, RowColumn::kCurrent,
                           RowColumn::kPrevious, RowColumn::kChange}) {
    const std::string text = rowColumnText(row, column);
    // Column starts count from 1, string positions from 0.
    EXPECT_EQ(line.substr(static_cast<std::size_t>(rowColumnStart(column) - 1), text.size()), text);
  }
  // Blank text keeps the column's full width, so drawing it also wipes what stood there.
  EXPECT_EQ(rowColumnText(PriceRow{"IBM   ", -1, 0, 0, 5, 0}, RowColumn::kVolume), "        ") << "a negative volume";
  EXPECT_EQ(rowColumnText(PriceRow{"IBM   ", 0, 0, 0, 5, 0}, RowColumn::kChange), std::string(23, ' ')) << "no previous";
}

}  // namespace
}  // namespace qk::update
