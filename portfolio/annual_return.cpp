#include "portfolio/annual_return.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "common/data/calendar.h"

namespace qk::portfolio {

namespace {

constexpr double kDaysPerYear = 365;
constexpr double kLowestRate = -0.9999;
constexpr double kHighestRate = 1e6;
constexpr double kTolerance = 1e-10;
constexpr int kNewtonSteps = 50;
constexpr int kBisectionSteps = 300;

// Days since the start of year offset 0, by the suite's calendar (every fourth year a leap year).
long serialDay(YearDay date) {
  const long years = date.year;
  return years * 365 + (years + 3) / 4 + date.day;
}

struct TimedFlow {
  double years = 0;
  double amount = 0;
};

// (1 + rate) to the power -years, as exp(-years x ln(1 + rate)) with the logarithm taken once.
double presentValue(const std::vector<TimedFlow>& flows, double rate) {
  const double growth = std::log1p(rate);
  double sum = 0;
  for (const TimedFlow& f : flows) sum += f.amount * std::exp(-f.years * growth);
  return sum;
}

// The present value at `rate` and its derivative by the rate, with one power per flow.
struct ValueAndSlope {
  double value = 0;
  double slope = 0;
};

ValueAndSlope valueAndSlope(const std::vector<TimedFlow>& flows, double rate) {
  ValueAndSlope v;
  const double growth = std::log1p(rate);
  for (const TimedFlow& f : flows) {
    const double discounted = f.amount * std::exp(-f.years * growth);
    v.value += discounted;
    v.slope -= f.years * discounted / (1 + rate);
  }
  return v;
}

std::optional<double> byNewton(const std::vector<TimedFlow>& flows) {
  double rate = 0.1;
  for (int step = 0; step < kNewtonSteps; ++step) {
    const auto [value, derivative] = valueAndSlope(flows, rate);
    if (!std::isfinite(value) || !std::isfinite(derivative) || derivative == 0) return std::nullopt;
    const double next = rate - value / derivative;
    if (!std::isfinite(next) || next <= -1) return std::nullopt;
    if (std::abs(next - rate) < kTolerance) return next;
    rate = next;
  }
  return std::nullopt;
}

std::optional<double> byBisection(const std::vector<TimedFlow>& flows) {
  double low = kLowestRate;
  double high = 1;
  const double atLow = presentValue(flows, low);
  while (high < kHighestRate && (presentValue(flows, high) > 0) == (atLow > 0)) high *= 2;
  if ((presentValue(flows, high) > 0) == (atLow > 0)) {
    // Money in first and out last: the sum tends to the last amount (above 0) as the rate falls
    // towards -100% and to the first (below 0) as it rises. Above 0 at the highest rate tried,
    // it turns below 0 further up: the rate lies above the range; below 0 at the lowest, below it.
    if (flows.front().amount < 0 && flows.back().amount > 0) {
      return atLow > 0 ? std::numeric_limits<double>::infinity() : -std::numeric_limits<double>::infinity();
    }
    return std::nullopt;
  }
  for (int step = 0; step < kBisectionSteps && high - low > kTolerance; ++step) {
    const double middle = (low + high) / 2;
    if ((presentValue(flows, middle) > 0) == (atLow > 0)) {
      low = middle;
    } else {
      high = middle;
    }
  }
  return (low + high) / 2;
}

}  // namespace

std::optional<double> annualReturn(const std::vector<CashFlow>& flows) {
  const bool anyIn = std::any_of(flows.begin(), flows.end(), [](const CashFlow& f) { return f.amount > 0; });
  const bool anyOut = std::any_of(flows.begin(), flows.end(), [](const CashFlow& f) { return f.amount < 0; });
  if (!anyIn || !anyOut) return std::nullopt;
  // Each flow's day counted from the start of the calendar, and the flows in day order; a flow
  // whose date is no date gives no rate.
  std::vector<std::pair<long, double>> dated;
  dated.reserve(flows.size());
  for (const CashFlow& f : flows) {
    const auto date = yearDayOf(f.date);
    if (!date) return std::nullopt;
    dated.emplace_back(serialDay(*date), f.amount);
  }
  std::stable_sort(dated.begin(), dated.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // The flows of one day as one amount, added in the order they came: a portfolio's flows share
  // days.
  std::vector<TimedFlow> timed;
  timed.reserve(dated.size());
  const long first = dated.front().first;
  for (std::size_t i = 0; i < dated.size(); ++i) {
    if (i > 0 && dated[i].first == dated[i - 1].first) {
      timed.back().amount += dated[i].second;
    } else {
      timed.push_back({static_cast<double>(dated[i].first - first) / kDaysPerYear, dated[i].second});
    }
  }
  if (const auto rate = byNewton(timed)) return rate;
  return byBisection(timed);
}

}  // namespace qk::portfolio
