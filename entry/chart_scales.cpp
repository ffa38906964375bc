/*
 * Finds the price and volume range of a view and maps values onto rows. chartScales must run
 * first: priceRow and volumeRow use the base and step it stores, and both pass through
 * offsetOnScale and roundedCoordinate. A range that cannot be scaled keeps a step of 0, which
 * priceFormed and volumeFormed report.
 */
#include "entry/chart_scales.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qk::entry {

namespace {

// Far enough off the screen for any line to clip, small enough to add to a row without overflow.
constexpr double kFarthestCoordinate = 32767;

// LN of a ratio raised to 1/parts, when that is a finite number above 0; 0 otherwise.
double logarithmicStep(double largest, double smallest, int parts) {
  // For prices from 25 to 100 over 120 rows the step is LN(4) ÷ 120; a price of 50 then lies LN(2)
  // ÷ step = 60 rows up, on row 79.
  const double ratio = std::pow(largest / smallest, 1.0 / parts);
  const double step = std::log(ratio);
  return std::isfinite(step) && step > 0 ? step : 0;
}

// parts ÷ (largest − smallest), when that is a finite number above 0; 0 otherwise.
double linearStep(double largest, double smallest, int parts) {
  const double step = parts / (largest - smallest);
  return std::isfinite(step) && step > 0 ? step : 0;
}

// Distance above the base in rows, unrounded. A step of 0 gives 0 on a linear scale but a division
// by zero on a logarithmic one.
double offsetOnScale(bool logarithmic, double value, double base, double step) {
  return logarithmic ? std::log(value / base) / step : (value - base) * step;
}

}  // namespace

float drawnLow(const HistorySlot& slot) {
  return slot.close >= kLeastPrice && slot.low < kLeastPrice ? slot.close : slot.low;
}

ChartScales chartScales(const PriceHistory& history, const ChartView& view, bool logarithmic) {
  // Infinities mark "nothing found yet", so the first value that counts replaces them; any left
  // over become 0 below.
  constexpr double kNone = std::numeric_limits<double>::infinity();
  double lowest = kNone;
  double highest = -kNone;
  double smallestVolume = kNone;
  double largestVolume = -kNone;
  int slot = view.leftEnd;
  for (int j = 0; j < view.count; ++j) {
    const HistorySlot& shown = slotAt(history, slot);
    const float low = drawnLow(shown);
    if (low >= kLeastPrice) lowest = std::min<double>(lowest, low);
    if (shown.high > highest) highest = shown.high;
    if (shown.volume >= kLeastVolume) smallestVolume = std::min<double>(smallestVolume, shown.volume);
    if (shown.volume > largestVolume) largestVolume = shown.volume;
    slot = nextSlot(slot, history.header.slotCount);
  }
  ChartScales scales;
  scales.logarithmic = logarithmic;
  scales.lowest = lowest == kNone ? 0 : lowest;
  scales.highest = highest == -kNone ? 0 : highest;
  scales.smallestVolume = smallestVolume == kNone ? 0 : smallestVolume;
  scales.largestVolume = largestVolume == -kNone ? 0 : largestVolume;
  if (scales.lowest >= kLeastPrice && scales.highest > scales.lowest) {
    scales.priceStep = logarithmic ? logarithmicStep(scales.highest, scales.lowest, kPriceRows)
                                   : linearStep(scales.highest, scales.lowest, kPriceRows);
  }
  // Stricter than the pass above: a smallest volume of 0.5 is recorded, yet leaves the volume step
  // at 0.
  if (scales.smallestVolume >= 1 && scales.largestVolume - scales.smallestVolume >= 1) {
    scales.volumeStep =
        logarithmic ? logarithmicStep(scales.largestVolume, scales.smallestVolume, kVolumeRows)
                    : linearStep(scales.largestVolume, scales.smallestVolume, kVolumeRows);
  }
  return scales;
}

int roundedCoordinate(double value) {
  // Tested before the clamp, which would let a NaN through to an integer conversion with no
  // defined result.
  if (std::isnan(value)) return static_cast<int>(kFarthestCoordinate);
  return static_cast<int>(std::nearbyint(std::clamp(value, -kFarthestCoordinate, kFarthestCoordinate)));
}

int priceRow(const ChartScales& scales, double price) {
  // Linear example: a range of 10 to 40 has step 120 ÷ 30 = 4, so a price of 25 gives 139 - 60 =
  // row 79.
  return kLowestPriceRow -
         roundedCoordinate(offsetOnScale(scales.logarithmic, price, scales.lowest, scales.priceStep));
}

int volumeRow(const ChartScales& scales, double volume) {
  return kTimeAxisRow - roundedCoordinate(offsetOnScale(scales.logarithmic, volume,
                                                        scales.smallestVolume, scales.volumeStep));
}

}  // namespace qk::entry
