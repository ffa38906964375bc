// The scales of one chart drawing: the price and volume range of the shown slots and the factors
// that turn a price or a volume into a screen row, logarithmic or linear.
#pragma once

#include "common/data/history_format.h"
#include "entry/chart_view.h"

namespace qk::entry {

// Prices stand on rows 139 (the lowest) up to 19 (the highest); volumes on rows 171 (the time
// axis) up to 141.
inline constexpr int kLowestPriceRow = 139;
inline constexpr int kPriceRows = 120;
inline constexpr int kTimeAxisRow = 171;
inline constexpr int kVolumeRows = 30;
// The prices and volumes that count: a close, low or average from 0.01, a volume from 0.5.
inline constexpr float kLeastPrice = 0.01F;
inline constexpr float kLeastVolume = 0.5F;

struct ChartScales {
  bool logarithmic = false;
  double lowest = 0;          // smallest low of at least 0.01, 0 when there is none
  double highest = 0;         // largest high
  double smallestVolume = 0;  // smallest volume of at least 0.5, 0 when there is none
  double largestVolume = 0;
  // Logarithmic: the logarithms of the price ratio (highest ÷ lowest) ^ (1/120) and of the
  // volume ratio (largest ÷ smallest) ^ (1/30). Linear: the price factor 120 ÷ (highest −
  // lowest) and the volume factor 30 ÷ (largest − smallest). 0 when not formed.
  double priceStep = 0;
  double volumeStep = 0;

  bool priceFormed() const { return priceStep > 0; }
  bool volumeFormed() const { return volumeStep > 0; }
};

// Whether a slot has a close of at least 0.01 (a holiday's is -1, an empty slot's 0).
inline bool hasClose(const HistorySlot& slot) { return slot.close >= kLeastPrice; }

// The low a slot is drawn with: its close when the close is a price but the low is not.
float drawnLow(const HistorySlot& slot);

// One pass over the view's slots (left end to right end) for the range, then the factors.
ChartScales chartScales(const PriceHistory& history, const ChartView& view, bool logarithmic);

// BASIC's CINT: the nearest whole number, halves to even, of a value clamped to the integers
// that a screen coordinate can take; a value that is not a number counts as the largest.
int roundedCoordinate(double value);

// The row of a price: 139 − CINT(LN(p ÷ lowest) ÷ LN(r)) or 139 − CINT((p − lowest) × r).
int priceRow(const ChartScales& scales, double price);
// The top row of a volume bar: 171 − CINT(LN(w ÷ smallest) ÷ LN(v)) or 171 − CINT((w −
// smallest) × v).
int volumeRow(const ChartScales& scales, double volume);

}  // namespace qk::entry
