// The rules of the price update screen's list window over the current-price table: the top item
// on row 5, at most 13 lines down to row 17, PgUp and PgDn by 12 lines, and the messages of its
// moves. The window itself is a ListWindow; the screen draws what each move reports.
#pragma once

#include <string_view>

#include "common/list_window.h"

namespace qk::update {

inline constexpr int kTableFirstRow = 5;
inline constexpr int kTableRows = 13;
inline constexpr ListRules kTableRules{kTableRows, kTableRows - 1, false};

inline constexpr std::string_view kAtBeginningText = "Selector block is at beginning of data.";
inline constexpr std::string_view kAtEndText = "Selector block is at end of data.";
inline constexpr std::string_view kNoDataText = "Index does not have any data.";

}  // namespace qk::update
