// The portfolio holding of the charted security as read from TRANSACT.POR: kept for the whole
// run of the data entry program once it has been read.
#pragma once

namespace qk::entry {

struct HoldingTotals {
  int count = 0;            // records with the charted ticker that were read
  double totalShares = 0;   // shares still held on the latest trade date
  double totalCost = 0;     // what those shares cost, in dollars
  float lastPurchase = 0;   // day number of the last purchase counted; 0 when none
  bool operator==(const HoldingTotals&) const = default;
};

}  // namespace qk::entry
