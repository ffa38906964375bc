// The figures of the data entry screen's row 2, derived from the latest close and the selected
// security's index values: P/E, yield and the two annual potential returns, and their texts.
#pragma once

#include <optional>
#include <string>

#include "common/data/index_format.h"

namespace qk::entry {

struct PotentialReturns {
  int low = 0;   // whole percent
  int high = 0;
  bool operator==(const PotentialReturns&) const = default;
};

struct HeaderFigures {
  float price = 0;          // P: the close of the latest slot
  float priceEarnings = 0;  // P ÷ earnings when earnings >= 0.01, else 0
  float yield = 0;          // dividend ÷ P × 100 (percent) when P >= 0.125, else 0
  // The price goals as the figures use them: when P >= 0.125 and only one goal is above 0, it
  // stands for both (in memory only; the index record keeps its 0).
  float goalLow = 0;
  float goalHigh = 0;
  // CINT((goal ÷ P) ^ 0.2 × 100 + yield − 100) for each goal, when P >= 0.125 and a goal is above
  // 0.
  std::optional<PotentialReturns> returns;
};

HeaderFigures headerFigures(float latestClose, const IndexRecord& values);

// Whether the returns are shown: computed, and both within -99..999.
bool returnsShown(const HeaderFigures& figures);

// From column 23: " NMF" without returns or with one outside -99..999; otherwise each return as
// a signed whole number followed by "%", with " TO" between them (" 12% TO 25%", "-5% TO 10%").
std::string returnsText(const HeaderFigures& figures);
// After "P/E = ": "NMF " when P/E <= 0 or >= 99.95, "##.#" from 9.995, else "#.##".
std::string priceEarningsText(float priceEarnings);
// After "YIELD = ": 4 blanks when the yield is below 0 or >= 99.95, else as the P/E.
std::string yieldText(float yield);

}  // namespace qk::entry
