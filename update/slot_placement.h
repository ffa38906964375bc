// Where the price update puts a security's current prices in its history for the update date:
// the latest slot (the ring extended up to that date first), or an older slot still without a
// price when the date lies before the latest slot. Also the previous price the screen shows.
#pragma once

#include <optional>

#include "common/data/history_format.h"

namespace qk::update {

// One row of the current-price table as it goes into a slot; a price of -1 is a holiday.
struct CurrentPrices {
  float volume = 0;
  float high = 0;
  float low = 0;
  float price = 0;
};

// The close of the first slot with a price, going back from the latest slot past holidays, when
// it is dated on or before `updateDate`; nothing when an empty slot comes first, when that close
// is dated after the update date, or when the walk finds no price.
std::optional<float> previousPrice(const PriceHistory& history, float updateDate);

enum class Placement {
  kPassedOver,    // no slot of the date, or it holds that holiday already: nothing changed
  kKeptPrice,     // the slot of the date holds a price, which stays: nothing changed
  kFilledLatest,  // the latest slot took the prices; its averages were computed
  kFilledOlder,   // an older slot took them; all averages were recomputed
};

// Puts `row` into the slot of `updateDate`. When the latest slot is dated after it, the last slot
// dated on or before it takes the row unless it already holds a price (kKeptPrice) or the same
// close (kPassedOver, as when no slot is that old). Otherwise the ring is extended up to the
// update date and the latest slot takes the row, unless the row is a holiday and the slot
// already holds a price (kKeptPrice). The slot's averages are cleared and computed again. The
// file need be written only when a slot was filled.
Placement placeCurrentPrices(PriceHistory& history, const CurrentPrices& row, float updateDate);

}  // namespace qk::update
