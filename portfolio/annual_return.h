// The money-weighted annual return of dated cash flows, as XIRR computes it: the rate r at which
// the flows, each discounted by (1 + r) to the power of its days after the first flow over 365,
// sum to 0.
#pragma once

#include <optional>
#include <vector>

namespace qk::portfolio {

struct CashFlow {
  float date = 0;     // day number
  double amount = 0;  // money in (a sale, a dividend, the market value) positive, a purchase negative
};

// The annual rate as a fraction (0.3734 for 37.34%): Newton's method from 10%, and bisection
// between -99.99% and a rate that changes the sign when Newton does not settle. Plus or minus
// infinity when the earliest amount is paid in and the latest received, and the rate lies above
// 100,000,000% or below -99.99%. Nothing when the flows do not hold both a positive and a
// negative amount, a date is no date, or no rate in range gives a sum of 0 otherwise.
std::optional<double> annualReturn(const std::vector<CashFlow>& flows);

}  // namespace qk::portfolio
