/*
 * Checks the fixed-width lines that show a portfolio: a holding's main line, its details, and the
 * two lines of totals. Helpers build rows with chosen figures; the tests format them, compare a
 * range of columns and then check the layout of the whole line. Many figures lie at the edge of
 * what a column holds or just past it, where a mark such as >9999999% must take the figure's
 * place. A row carries no gain or percent of its own: both follow from market value and cost.
 */
#include "portfolio/holding_line.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>
#include <optional>
#include <string>

#include "common/data/calendar.h"

namespace qk::portfolio {
namespace {

const float kNov26 = dayNumberOf(106, 11, 26);

// The annual return is a fraction, so the default 0.1 means 10%. The ticker is padded to six
// characters, which the check of the first seven columns relies on. Of the two dates in
// LatestClose, the details line shows the first.
HoldingRow pricedRow(double shares, double cost, double marketValue, std::optional<double> annualReturn = 0.1) {
  HoldingRow row;
  row.ticker = "IBM   ";
  row.price = {true, true, LatestClose{28, kNov26, kNov26 + 1}};
  row.summary.shares = shares;
  row.summary.cost = cost;
  row.marketValue = marketValue;
  row.annualReturn = annualReturn;
  return row;
}

// Takes a priced row and removes what depends on a close. With `listed` false the details say "not
// in index" instead of "no price".
HoldingRow unpricedRow(double shares, double cost, bool listed = true) {
  HoldingRow row = pricedRow(shares, cost, 0);
  row.price = {listed, listed, std::nullopt};
  row.annualReturn = std::nullopt;
  return row;
}

// 110 shares that cost 1400 give the average cost of 12.727. The close can be written through
// directly because pricedRow always sets one.
HoldingRow detailsRow(double realized, double dividends, float close = 28) {
  HoldingRow row = pricedRow(110, 1400, 3080);
  row.price.close->close = close;
  row.summary.realized = realized;
  row.summary.dividends = dividends;
  return row;
}

// Columns `first` to `last` (from 1) of `line`.
std::string columns(const std::string& line, int first, int last) {
  // Both ends count, so columns 49 to 58 are the 10 characters from index 48.
  return line.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1));
}

// What every line must keep to: its width, a blank before every column, and never the
// overflow form of a picture ("%" and the number) that would push the columns apart.
void expectKeptToColumns(const std::string& line, std::size_t width, std::initializer_list<int> starts) {
  EXPECT_EQ(line.size(), width) << line;
  for (const int start : starts) {
    // A holding without a price has a line of 58 columns, so the start at 59 does not apply to it.
    if (static_cast<std::size_t>(start) > line.size()) continue;
    EXPECT_EQ(line[static_cast<std::size_t>(start - 1)], ' ') << "column " << start << ": " << line;
  }
  for (std::size_t at = line.find('%'); at != std::string::npos; at = line.find('%', at + 1)) {
    // Percent figures end in "%" as well, so what follows decides: a blank or the end of the line
    // is fine, as in "346.25%   >9999999%", while a digit means an overflow.
    EXPECT_FALSE(at + 1 < line.size() && line[at + 1] != ' ') << "an overflow at column " << at + 1 << ": " << line;
  }
}

struct Case {
  const char* what;
  HoldingRow row;
  int first;  // the columns checked
  int last;
  std::string shown;
};

// A figure fits or not by its rounded form: 9999999.9999 shares become 10000000.000 and still fit.
// A return of 99999.9999 is 9999999.99%, the widest; 100000.0 would need one more digit and gets
// the mark, as infinity does. A cost of 0 leaves the percent blank, since there is nothing to
// divide by.
TEST(HoldingLine, EveryFigureKeepsToItsColumnOrShowsItsMark) {
  const Case cases[] = {
      {"a return beside a large percent", pricedRow(100, 1000, 4462.5, 142645.8006), 49, 70,
       "   346.25%   >9999999%"},
      {"a return of 100,000,000% or more", pricedRow(100, 1000, 2000, 1e6), 59, 70, "   >9999999%"},
      {"the widest return", pricedRow(100, 1000, 2000, 99999.9999), 59, 70, " 9999999.99%"},
      {"one step beyond it", pricedRow(100, 1000, 2000, 100000.0), 59, 70, "   >9999999%"},
      {"a return above any rate in range", pricedRow(100, 1000, 2000, std::numeric_limits<double>::infinity()), 59,
       70, "   >9999999%"},
      {"nearly all lost", pricedRow(100, 1000, 2000, -0.9999), 59, 70, "     -99.99%"},
      {"a return below -99.99%", pricedRow(100, 1000, 2000, -std::numeric_limits<double>::infinity()), 59, 70,
       "   <-999999%"},
      {"no return", pricedRow(100, 1000, 2000, std::nullopt), 59, 70, std::string(12, ' ')},
      {"the widest lot", pricedRow(9999999.9999, 1000, 2000), 8, 20, " 10000000.000"},
      {"the widest shares after splits", pricedRow(99999999.9994, 1000, 2000), 8, 20, " 99999999.999"},
      {"more shares than that", pricedRow(1e9, 1000, 2000), 8, 20, "    >99999999"},
      {"a tiny lot", pricedRow(0.0004, 1000, 2000), 8, 20, "        0.000"},
      {"the widest market value", pricedRow(100, 0.01, 9999999999.99), 21, 48, " 9999999999.99 9999999999.98"},
      {"a market value beyond it", pricedRow(100, 1000, 1e20), 21, 48, "   >9999999999   >9999999999"},
      {"the widest loss", pricedRow(100, 1e9, 0.01), 35, 58, " -999999999.99  -100.00%"},
      {"a loss beyond it", pricedRow(100, 1e10, 0), 35, 58, "   <-999999999  -100.00%"},
      {"the widest percent", pricedRow(100, 100, 100099.99), 49, 58, " 99999.99%"},
      {"a percent beyond it", pricedRow(100, 1, 1001), 49, 58, "   >99999%"},
      {"no cost, no percent", pricedRow(100, 0, 2000), 49, 58, std::string(10, ' ')},
      {"the widest cost without a price", unpricedRow(100, 99999999.99), 21, 58,
       "      no price   99999999.99    (cost)"},
      {"a cost beyond the column", unpricedRow(100, 1e13), 35, 48, "   >9999999999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string line = holdingLine(c.row);
    EXPECT_EQ(columns(line, c.first, c.last), c.shown) << line;
    EXPECT_EQ(line.substr(0, 7), " IBM   ");
    // Checked over the whole line, not just the case's columns, so a figure that pushes its
    // neighbours aside is caught too. A priced line keeps its 70 columns even when the return is
    // blank.
    expectKeptToColumns(line, c.row.priced() ? 70 : 58, {8, 21, 35, 49, 59});
  }
}

// The minus sign takes one of the ten places for realized, so gains fit up to 9999999.99 but
// losses only to -999999.99. A value that rounds to zero shows no sign: -0.001 is 0.00. With no
// shares left the average cost stays blank.
TEST(HoldingLine, TheDetailsFitSeventySixColumnsWithEveryValueWhole) {
  EXPECT_EQ(detailsLine(detailsRow(200, 0)),
            "avg cost   12.727 close   28.000 11-26-26 realized     200.00 div       0.00");
  const Case cases[] = {
      {"an average cost too wide for its column", pricedRow(1, 9999009.999, 28), 1, 17, "avg cost    >9999"},
      {"the widest average cost", pricedRow(1, 9999.999, 28), 9, 17, " 9999.999"},
      {"all sold: no average cost", pricedRow(0, 0, 0), 9, 17, std::string(9, ' ')},
      {"the widest close", detailsRow(0, 0, 9999.999F), 18, 41, " close 9999.999 11-26-26"},
      {"a close beyond it", detailsRow(0, 0, 1e8F), 24, 32, "    >9999"},
      {"no price", unpricedRow(10, 100), 18, 41, " no price" + std::string(15, ' ')},
      {"not in the index", unpricedRow(10, 100, false), 18, 41, " not in index" + std::string(11, ' ')},
      {"the widest realized loss", detailsRow(-999999.99, 0), 42, 61, " realized -999999.99"},
      {"a loss beyond it (a lot of the widest cost sold for nothing)", detailsRow(-99999999.99, 0), 51, 61,
       "   <-999999"},
      {"the widest realized gain", detailsRow(9999999.99, 0), 51, 61, " 9999999.99"},
      {"the widest dividends", detailsRow(0, 9999999.99), 62, 76, " div 9999999.99"},
      {"dividends beyond them", detailsRow(0, 1e8), 62, 76, " div   >9999999"},
      {"tiny values", detailsRow(-0.001, 0.004), 51, 76, "       0.00 div       0.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string line = detailsLine(c.row);
    EXPECT_EQ(columns(line, c.first, c.last), c.shown) << line;
    // Column 24, where the close begins, is not in the list because the text "not in index" runs
    // across it.
    expectKeptToColumns(line, 76, {9, 18, 42, 51, 62, 66});
  }
}

// The figures deliberately do not add up: the line must show the unrealized total as given, not
// market value less cost. The columns for shares and percent stay blank.
TEST(HoldingLine, TheTotalsKeepToTheirColumns) {
  Totals totals;
  totals.marketValue = 1e12;
  totals.unrealized = -12345.678;
  totals.annualReturn = 0.3734;
  totals.cost = 99999999.99 * 3;
  totals.realized = -1e10;
  totals.dividends = 9999999999.99;
  const std::string line = totalsLine(totals);
  EXPECT_EQ(line, " TOTAL " + std::string(13, ' ') + "   >9999999999     -12345.68" + std::string(10, ' ') + "      37.34%");
  expectKeptToColumns(line, 70, {8, 21, 35, 49, 59});
  // The figures here have more room than in a holding's details: dividends of 9999999999.99 fit,
  // where detailsLine already marks 1e8.
  const std::string details = totalsDetailsLine(totals);
  EXPECT_EQ(details, "total cost  299999999.97 realized   <-999999999 dividends 9999999999.99");
  expectKeptToColumns(details, 71, {11, 25, 34, 48, 58});
}

}  // namespace
}  // namespace qk::portfolio
