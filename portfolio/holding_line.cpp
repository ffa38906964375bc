#include "portfolio/holding_line.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "common/data/calendar.h"
#include "common/data/picture.h"

namespace qk::portfolio {

namespace {

// Every figure of these lines stands in a column of its own: one blank, then its picture, so
// that two figures never touch and a line never runs past its last column. A value the picture
// holds is shown in it. A value too wide for the picture is not shown as the suite's pictures
// show an overflow ("%" and the number): that text is at least two characters wider than the
// picture (the "%" and a digit more than it has positions), so it never fits the column. The
// column shows its mark instead, right-aligned in the picture's field: ">" and a nine for every
// whole-number position of the field for a value above what it holds (">9999999%" for a
// return), "<-" and one nine fewer for a value below it. A value that is not finite takes the
// mark of its sign. Every picture here has a point, so a mark always fits its field.
constexpr std::string_view kShares = "########.###";
constexpr std::string_view kDollars = "##########.##";
constexpr std::string_view kPercent = "#####.##%";
constexpr std::string_view kReturn = "#######.##%";
constexpr std::string_view kPrice = "####.###";
constexpr std::string_view kDetailDollars = "#######.##";

// The picture with its numeric field (a run of "#" and ".") replaced by the mark.
std::string markOf(std::string_view picture, bool negative) {
  const std::size_t start = picture.find('#');
  const std::size_t end = std::min(picture.find_first_not_of("#.", start), picture.size());
  const std::size_t width = end - start;
  const std::size_t whole = picture.substr(start, width).find('.');
  const std::string mark = negative ? "<-" + std::string(whole - 1, '9') : ">" + std::string(whole, '9');
  return std::string(picture.substr(0, start)) + std::string(width - mark.size(), ' ') + mark +
         std::string(picture.substr(end));
}

template <typename Real>
std::string figure(Real value, std::string_view picture) {
  if (std::isfinite(value)) {
    std::string text = formatPicture(value, picture);
    if (text.size() == picture.size()) return " " + text;
  }
  return " " + markOf(picture, std::signbit(value));
}

// A column without a value, or with a text of its own right-aligned (no longer than the column).
std::string blankColumn(std::string_view picture) { return std::string(picture.size() + 1, ' '); }
std::string textColumn(std::string_view text, std::size_t width) {
  return std::string(width - text.size(), ' ') + std::string(text);
}

std::string percentColumn(std::optional<double> fraction, std::string_view picture) {
  if (!fraction) return blankColumn(picture);
  return figure(*fraction * 100, picture);
}

std::optional<double> unrealizedFraction(double gain, double cost) {
  if (!(cost > 0)) return std::nullopt;
  return gain / cost;
}

// Columns 1-7 of the holding and totals lines.
std::string tickerColumn(const std::string& ticker) { return " " + ticker; }

}  // namespace

std::string holdingLine(const HoldingRow& row) {
  std::string line = tickerColumn(row.ticker) + figure(row.summary.shares, kShares);
  if (!row.priced()) {
    line += textColumn("no price", kDollars.size() + 1) + figure(row.summary.cost, kDollars);
    return line + textColumn("(cost)", kPercent.size() + 1);
  }
  line += figure(row.marketValue, kDollars) + figure(row.unrealized(), kDollars);
  line += percentColumn(unrealizedFraction(row.unrealized(), row.summary.cost), kPercent);
  return line + percentColumn(row.annualReturn, kReturn);
}

std::string totalsLine(const Totals& totals) {
  std::string line = tickerColumn("TOTAL ") + blankColumn(kShares);
  line += figure(totals.marketValue, kDollars) + figure(totals.unrealized, kDollars);
  return line + blankColumn(kPercent) + percentColumn(totals.annualReturn, kReturn);
}

std::string totalsDetailsLine(const Totals& totals) {
  return "total cost" + figure(totals.cost, kDollars) + " realized" + figure(totals.realized, kDollars) +
         " dividends" + figure(totals.dividends, kDollars);
}

std::string detailsLine(const HoldingRow& row) {
  const TickerSummary& s = row.summary;
  std::string line = "avg cost";
  line += s.shares > 0 ? figure(s.cost / s.shares, kPrice) : blankColumn(kPrice);
  // " close", the close's column and " mm-dd-yy"; without a close a note as wide.
  constexpr std::size_t kCloseWidth = 6 + (kPrice.size() + 1) + 9;
  if (row.priced()) {
    line += " close" + figure(row.price.close->close, kPrice) + " " + dateText(row.price.close->date);
  } else {
    std::string note = row.price.listed ? " no price" : " not in index";
    note.resize(kCloseWidth, ' ');
    line += note;
  }
  line += " realized" + figure(s.realized, kDetailDollars);
  return line + " div" + figure(s.dividends, kDetailDollars);
}

std::string sharesText(double shares) {
  // Nine whole digits: every value the transactions file holds (below 1e9) in full.
  std::string text = formatPicture(shares, "#########.####");
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text.substr(text.find_first_not_of(' '));
}

std::string dollarsText(double dollars) {
  const std::string text = formatPicture(dollars, "#########.##");
  return text.substr(text.find_first_not_of(' '));
}

}  // namespace qk::portfolio
