// The rules of the price update screen's list window over the current-price table: the top item
// on row 5, at most 13 lines down to row 17, PgUp and PgDn by 12 lines, and the messages of its
// moves. The window itself is a ListWindow; the screen draws what each move reports.
#pragma once

#include "common/screen/list_window.h"

namespace qk::update {

inline constexpr int kTableFirstRow = 5;
inline constexpr int kTableRows = 13;
inline constexpr ListRules kTableRules{kTableRows, kTableRows - 1, false};

}  // namespace qk::update
