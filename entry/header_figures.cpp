/*
 * Works out the figures of row 2 from one close and the index values, then turns them into
 * fixed-width texts. headerFigures leaves a figure at 0, or the returns unset, when an input is
 * too small to divide by. The text functions check ranges themselves and rely on those defaults: a
 * P/E of 0 becomes "NMF ".
 */
#include "entry/header_figures.h"

#include <cmath>

#include "common/data/picture.h"
#include "entry/signed_number.h"

namespace qk::entry {

namespace {

constexpr float kLeastPrice = 0.125F;

int annualReturn(float goal, float price, float yield) {
  // The fifth root spreads the price change over five years. A goal of 20 at a price of 10 with a
  // yield of 3 gives 114.87 + 3 - 100 = 17.87, so 18.
  return static_cast<int>(std::lround(std::pow(goal / price, 0.2F) * 100 + yield - 100));
}

// 9.996 would round to 10.00, one digit too many for "#.##", so the picture changes at 9.995.
std::string figureText(float value) { return formatPicture(value, value >= 9.995F ? "##.#" : "#.##"); }

}  // namespace

HeaderFigures headerFigures(float latestClose, const IndexRecord& values) {
  HeaderFigures figures;
  figures.price = latestClose;
  figures.goalLow = values.goalLow;
  figures.goalHigh = values.goalHigh;
  if (values.earnings >= 0.01F) figures.priceEarnings = latestClose / values.earnings;
  // A holiday's negative close also stops here, after the P/E has been set.
  if (latestClose < kLeastPrice) return figures;
  figures.yield = values.dividend / latestClose * 100;
  float& low = figures.goalLow;
  float& high = figures.goalHigh;
  if (low <= 0 && high <= 0) return figures;
  // At least one goal is above 0 here, so after both lines the power gets two positive goals.
  if (low <= 0) low = high;
  if (high <= 0) high = low;
  figures.returns = PotentialReturns{annualReturn(low, latestClose, figures.yield),
                                     annualReturn(high, latestClose, figures.yield)};
  return figures;
}

bool returnsShown(const HeaderFigures& figures) {
  const auto within = [](int value) { return value >= -99 && value <= 999; };
  return figures.returns && within(figures.returns->low) && within(figures.returns->high);
}

std::string returnsText(const HeaderFigures& figures) {
  if (!returnsShown(figures)) return " NMF";
  return signedWhole(figures.returns->low) + "% TO" + signedWhole(figures.returns->high) + "%";
}

std::string priceEarningsText(float priceEarnings) {
  if (priceEarnings <= 0 || priceEarnings >= 99.95F) return "NMF ";
  return figureText(priceEarnings);
}

std::string yieldText(float yield) {
  if (yield < 0 || yield >= 99.95F) return "    ";
  return figureText(yield);
}

}  // namespace qk::entry
