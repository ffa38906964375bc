/*
 * Builds the text of a price row, whole or one column at a time. priceRowLine joins the texts of
 * rowColumnText without separators, so each text must keep its exact width even when blank, or the
 * later columns drift from the positions in rowColumnStart. The change is computed afresh from the
 * current and previous price on each call.
 */
#include "update/price_row.h"

#include <cmath>

#include "common/data/picture.h"

namespace qk::update {

namespace {

constexpr float kLeast = 0.001F;
constexpr const char* kPricePicture = "######.###";

std::string priceOrBlank(float value, bool blank) {
  return blank || value < kLeast ? std::string(10, ' ') : formatPicture(value, kPricePicture);
}

// Needs both prices at 0.001 or more, which rules out a holiday's -1 and an unknown previous close
// of 0, so changeText never divides by zero.
bool changeShown(const PriceRow& row) { return row.previous >= kLeast && row.current >= kLeast; }

std::string changeText(const PriceRow& row) {
  if (!changeShown(row)) return std::string(23, ' ');
  // The change and its percentage are singles, as the prices are, and are shown as such.
  const float change = row.current - row.previous;
  const float amount = std::fabs(change);
  // Pieces of 7, 7 and 9 characters make up the 23: from 50 to 51.5 they are "    up ", 1.500 and
  // 3.00%.
  std::string text = change >= 0.0005F ? "    up " : change > -0.0005F ? std::string(7, ' ') : "   down";
  text += amount <= 999.999F ? formatPicture(amount, "###.###") : std::string(7, ' ');
  const float percent = amount / row.previous * 100;
  text += percent >= 0.005F && percent < 99.995F ? formatPicture(percent, "#####.##%") : std::string(9, ' ');
  return text;
}

}  // namespace

int rowColumnStart(RowColumn column) {
  switch (column) {
    case RowColumn::kVolume: return 9;
    case RowColumn::kHigh: return 17;
    case RowColumn::kLow: return 27;
    case RowColumn::kCurrent: return 37;
    case RowColumn::kPrevious: return 47;
    case RowColumn::kChange: return 57;
  }
  return 9;
}

std::string rowColumnText(const PriceRow& row, RowColumn column) {
  const bool holiday = row.current < 0;
  switch (column) {
    case RowColumn::kVolume:
      if (holiday) return " holiday";
      return row.volume < 0 ? std::string(8, ' ') : formatPicture(row.volume, "########");
    case RowColumn::kHigh: return priceOrBlank(row.high, holiday);
    case RowColumn::kLow: return priceOrBlank(row.low, holiday);
    // No holiday flag is needed, as -1 is already below kLeast.
    case RowColumn::kCurrent: return priceOrBlank(row.current, false);
    case RowColumn::kPrevious: return priceOrBlank(row.previous, holiday);
    case RowColumn::kChange: return changeText(row);
  }
  return {};
}

bool changeIsDown(const PriceRow& row) {
  // The same limit as in changeText, so that colour and word agree.
  return changeShown(row) && row.current - row.previous <= -0.0005F;
}

std::string priceRowLine(const PriceRow& row) {
  std::string line = " " + row.ticker + " ";
  for (RowColumn column : {RowColumn::kVolume, RowColumn::kHigh, RowColumn::kLow, RowColumn::kCurrent,
                           RowColumn::kPrevious, RowColumn::kChange}) {
    line += rowColumnText(row, column);
  }
  return line;
}

}  // namespace qk::update
