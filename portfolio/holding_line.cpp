#include "portfolio/holding_line.h"

#include <cmath>
#include <optional>

#include "common/data/calendar.h"
#include "common/data/picture.h"

namespace qk::portfolio {

namespace {

constexpr char kShares[] = "########.###";
constexpr char kDollars[] = "###########.##";
constexpr char kPercent[] = "######.##%";
constexpr char kReturn[] = "########.##%";

std::string percentText(std::optional<double> fraction, const char* picture) {
  const std::size_t width = std::string_view(picture).size();
  if (!fraction || !std::isfinite(*fraction) || std::abs(*fraction) >= 1e6) return std::string(width, ' ');
  return formatPicture(*fraction * 100, picture);
}

std::optional<double> unrealizedFraction(double gain, double cost) {
  if (!(cost > 0)) return std::nullopt;
  return gain / cost;
}

}  // namespace

std::string holdingLine(const HoldingRow& row) {
  std::string line = " " + row.ticker + " " + formatPicture(row.summary.shares, kShares);
  if (!row.priced()) {
    line += "      no price" + formatPicture(row.summary.cost, kDollars) + "    (cost)";
    return line;
  }
  line += formatPicture(row.marketValue, kDollars) + formatPicture(row.unrealized(), kDollars);
  line += percentText(unrealizedFraction(row.unrealized(), row.summary.cost), kPercent);
  line += percentText(row.annualReturn, kReturn);
  return line;
}

std::string totalsLine(const Totals& totals) {
  std::string line = " TOTAL  " + std::string(12, ' ');
  line += formatPicture(totals.marketValue, kDollars) + formatPicture(totals.unrealized, kDollars);
  line += std::string(10, ' ');
  line += percentText(totals.annualReturn, kReturn);
  return line;
}

std::string detailsLine(const HoldingRow& row) {
  const TickerSummary& s = row.summary;
  std::string line = "avg cost";
  line += s.shares > 0 ? formatPicture(s.cost / s.shares, "#####.###") : std::string(9, ' ');
  if (row.priced()) {
    line += "  close" + formatPicture(row.price.close->close, "#####.###") + " " + dateText(row.price.close->date);
  } else {
    line += row.price.listed ? "  no price        " : "  not in index    ";
  }
  line += "  realized" + formatPicture(s.realized, "#######.##");
  line += "  div." + formatPicture(s.dividends, "#######.##");
  return line.substr(0, 80);
}

std::string sharesText(double shares) {
  std::string text = formatPicture(shares, "#######.####");
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text.substr(text.find_first_not_of(' '));
}

std::string dollarsText(double dollars) {
  const std::string text = formatPicture(dollars, "#########.##");
  return text.substr(text.find_first_not_of(' '));
}

}  // namespace qk::portfolio
