// The texts of the holdings screen and report: a ticker's line, the totals lines and the line of
// details of the selected ticker. Every figure keeps to its column, with a blank before it; a
// value its column cannot hold shows the column's mark (">9999999%", "<-999999999").
#pragma once

#include <string>

#include "portfolio/holding_rows.h"

namespace qk::portfolio {

// Columns 1-7 the ticker, 8-20 the shares, 21-34 the market value ("no price" without one),
// 35-48 the unrealized gain in dollars (the cost without a price), 49-58 in percent, 59-70 the
// annual return.
std::string holdingLine(const HoldingRow& row);
// The holding line's columns for the totals: market value, unrealized gain and annual return.
std::string totalsLine(const Totals& totals);
// The cost, the realized gain and the dividends of every row, in 71 columns.
std::string totalsDetailsLine(const Totals& totals);
// In 76 columns: the average cost (columns 9-17), the latest close (24-32) and its date, or "no
// price" or "not in index", the realized gain (51-61) and the dividends (66-76).
std::string detailsLine(const HoldingRow& row);

// Values in messages and questions, without leading blanks: shares with the decimals they have
// (up to 4), dollars with cents.
std::string sharesText(double shares);
std::string dollarsText(double dollars);

}  // namespace qk::portfolio
