// The open lots of a sale asked lot by lot, drawn over the holdings list while the questions run:
// the column headings on rows 2-3, one lot a line on rows 5-16 (purchase date, shares open, cost
// per share and the shares chosen so far), the lot being asked with its date in the block
// colours, and on row 17 the sums of the shares open and chosen. The window moves on with the
// questions, one line at a time, when there are more lots than lines. The caller draws the
// holdings list again when the sale ends.
#pragma once

#include <optional>
#include <vector>

#include "common/screen/list_window.h"
#include "common/screen/program.h"

namespace qk::portfolio {

struct LotLine {
  float bought = 0;
  double shares = 0;
  double costPerShare = 0;
  std::optional<double> chosen;  // nothing: not asked yet
};

struct LotList {
  std::vector<LotLine> lines;
  ListWindow window;  // its selected item: the lot being asked

  int count() const { return static_cast<int>(lines.size()); }
  const LotLine& asked() const { return lines[static_cast<std::size_t>(window.selected - 1)]; }
};

// Draws the list with its window at the first lot, which is the one asked. `list` holds a lot at
// least.
void showLotList(Program& p, LotList& list);
// The lot asked is given the shares chosen of it (0: none), and the next lot is asked, the
// window moved on to it; after the last lot no lot is asked.
void chooseShares(Program& p, LotList& list, double shares);

}  // namespace qk::portfolio
