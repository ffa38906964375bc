/*
 * Moves the ring by changing the header's latest slot, without shifting stored slots.
 */
#include "common/data/ring_steps.h"

#include <optional>

#include "common/data/calendar.h"

namespace qk {

int advanceRing(PriceHistory& history, float date) {
  const int slot = oldestSlot(history.header);
  history.header.latestSlot = static_cast<std::int16_t>(slot);
  // Assigning a whole new HistorySlot also clears the reused slot's old volume and prices.
  slotAt(history, slot) = HistorySlot{date};
  return slot;
}

void stepRingBack(PriceHistory& history) {
  history.header.latestSlot =
      static_cast<std::int16_t>(previousSlot(history.header.latestSlot, history.header.slotCount));
}

int extendRingTo(PriceHistory& history, float date) {
  int added = 0;
  for (;;) {
    // Read afresh on each pass, since advanceRing has just dated a new latest slot.
    const float latest = slotAt(history, history.header.latestSlot).date;
    const std::optional<float> next = nextTradingDate(latest, history.header.period);
    if (!next || *next > date) return added;
    advanceRing(history, *next);
    ++added;
  }
}

}  // namespace qk
