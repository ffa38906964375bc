// The texts of the holdings screen and report: a ticker's line, the totals line and the line of
// details of the selected ticker, each at most 80 characters.
#pragma once

#include <string>

#include "portfolio/holding_rows.h"

namespace qk::portfolio {

// Columns 1-8 the ticker, 9-20 the shares, 21-34 the market value ("no price" without one),
// 35-48 the unrealized gain in dollars (the cost without a price), 49-58 in percent, 59-70 the
// annual return.
std::string holdingLine(const HoldingRow& row);
std::string totalsLine(const Totals& totals);
// The average cost, the latest close and its date, the realized gain and the dividends.
std::string detailsLine(const HoldingRow& row);

// Values in messages and questions, without leading blanks: shares with the decimals they have
// (up to 4), dollars with cents.
std::string sharesText(double shares);
std::string dollarsText(double dollars);

}  // namespace qk::portfolio
