/*
 * Computes the ratio for a split or distribution and applies it to price history and index values.
 * History slots form a ring, walked from the oldest slot towards the selected one, or backwards
 * when looking for a close. The selected slot itself is neither rescaled nor used as the previous
 * close.
 */
#include "entry/adjustment.h"

#include <cmath>

namespace qk::entry {

namespace {

// Times 100 this is 32767, the largest signed 16-bit value; the next limit times 32 is 32764.
constexpr float kMostCents = 327.67F;
constexpr float kMostThirtySeconds = 1023.875F;

// `value` rounded to whole units of 1/`scale` dollar, an exact half away from zero.
float roundedTo(float value, int scale) {
  // At scale 32, 10.02 becomes 320.64, rounds to 321 and gives 10.03125.
  return static_cast<float>(std::round(static_cast<double>(value) * scale) / scale);
}

}  // namespace

float splitRatio(float first, float second) { return second / first; }

// A distribution of 1 on a basis of 49 gives 49/50, or 0.98.
float distributionRatio(float amount, float basis) { return 1.0F / (amount / basis + 1.0F); }

std::optional<float> previousClose(const PriceHistory& history, int selectedSlot) {
  const int n = static_cast<int>(history.slots.size());
  const int oldest = oldestSlot(history.header);
  if (selectedSlot < 1 || selectedSlot > n) return std::nullopt;
  // The test comes before the step back, so the oldest slot is still examined but never passed.
  for (int slot = selectedSlot; slot != oldest;) {
    slot = previousSlot(slot, n);
    const float close = slotAt(history, slot).close;
    if (close < 0) continue;  // a holiday
    if (close == 0) return std::nullopt;
    return close;
  }
  return std::nullopt;
}

void adjustOlderSlots(PriceHistory& history, int selectedSlot, float ratio) {
  const int n = static_cast<int>(history.slots.size());
  // The loop below stops only on meeting selectedSlot, so a number outside the ring must be turned
  // away first.
  if (selectedSlot < 1 || selectedSlot > n) return;
  for (int slot = oldestSlot(history.header); slot != selectedSlot; slot = nextSlot(slot, n)) {
    HistorySlot& s = slotAt(history, slot);
    if (s.close <= 0) continue;
    // For a 3-for-2 split the ratio is 2/3: a volume of 200 becomes 300 and a price of 30 becomes
    // 20.
    s.volume /= ratio;
    s.high *= ratio;
    s.low *= ratio;
    s.close *= ratio;
    for (float* average : {&s.firstAverage, &s.middleAverage, &s.lastAverage}) {
      if (*average > 0) *average *= ratio;
    }
  }
}

void adjustIndexValues(IndexRecord& record, float ratio) {
  const auto within = [](float value, float most) { return std::fabs(value) <= most ? value : 0.0F; };
  record.dividend = roundedTo(record.dividend * ratio > kMostCents ? 0.0F : record.dividend * ratio, 100);
  record.earnings = roundedTo(within(record.earnings * ratio, kMostCents), 100);
  record.limitPrice = roundedTo(within(record.limitPrice * ratio, kMostThirtySeconds), 32);
  float low = record.goalLow * ratio;
  float high = record.goalHigh * ratio;
  if (low > kMostThirtySeconds || high > kMostThirtySeconds) low = high = 0;
  record.goalLow = roundedTo(low, 32);
  record.goalHigh = roundedTo(high, 32);
}

}  // namespace qk::entry
