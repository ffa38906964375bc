// The index as CSV text: a header line, then one line per security in index order: symbol, name,
// exchange, history kind (daily, weekly or none), history size in slots, annual earnings and
// dividend, the low and high price goal and the limit price, the values as the index holds them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/data/index_format.h"

namespace qk::exporter {

inline constexpr std::string_view kIndexCsvHeader =
    "Symbol,Name,Exchange,Kind,Size,Earnings,Dividend,GoalLow,GoalHigh,Limit\n";

// "daily", "weekly" or "none", by the sign of historySize.
std::string_view historyKindName(std::int16_t historySize);

void appendIndexCsv(std::string& out, const std::vector<IndexRecord>& entries);

}  // namespace qk::exporter
