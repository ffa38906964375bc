#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/data/calendar.h"
#include "portfolio/holdings_report.h"
#include "portfolio/portfolio_program.h"
#include "tests/program_fixture.h"
#include "tests/select_test_fixture.h"
#include "tests/transactions_fixture.h"
#include "tests/update_history_fixture.h"

namespace qk::testing {
namespace {

const float kNov9 = dayNumberOf(106, 11, 9);

// The printout cut at its form feeds, each page as its lines (every one ended by CR LF); what
// follows the last form feed comes last.
std::vector<std::vector<std::string>> printedPages(const std::string& printed) {
  std::vector<std::vector<std::string>> pages(1);
  for (std::size_t at = 0; at < printed.size();) {
    if (printed[at] == '\f') {
      pages.emplace_back();
      ++at;
      continue;
    }
    const std::size_t end = printed.find("\r\n", at);
    EXPECT_NE(end, std::string::npos) << "a line without its line end";
    if (end == std::string::npos) break;
    pages.back().push_back(printed.substr(at, end - at));
    at = end + 2;
  }
  return pages;
}

// The holdings program on a machine with the index (IBM with a daily history of closes 10 to 28
// from 11-02-26, XON without one) and `records` in TRANSACT.POR; today is 12-18-26.
struct ReportMachine {
  ProgramFixture m{ProgramKind::kPortfolio};

  explicit ReportMachine(const std::vector<Record>& records) {
    m.machine.writeFile("INDEXFIL.QKX", indexFileBytes({security("IBM CORP", "   IBM", -20), security("NO HISTORY", "   XON", 0)}));
    std::vector<float> closes;
    for (int i = 0; i < 19; ++i) closes.push_back(10.0F + static_cast<float>(i));
    m.machine.writeFile("DIBM.QKP", historyBytes(datedRing(dayNumberOf(106, 11, 2), 1, closes)));
    m.machine.writeFile("TRANSACT.POR", transactionFile(records));
    m.machine.writeFile("QKSETUP2.CTL", settingsBytes('M', "", 'M'));
  }
  // `typed` key by key, then `typedAhead` in one go, then `answer` and X.
  void run(std::string_view typed, std::string_view typedAhead = "", std::string_view answer = "") {
    m.machine.console.type(typed).typeAhead(typedAhead).type(answer).type("X");
    m.runEntry(portfolio::runPortfolio);
  }
  int waitShowing(int row, std::string_view text) {
    const auto& waits = m.machine.console.waits();
    for (std::size_t i = 0; i < waits.size(); ++i) {
      if (m.rowAt(waits[i], row).find(text) != std::string::npos) return static_cast<int>(i);
    }
    return -1;
  }
};

// Thirty lots of tickers the index does not list: two pages.
std::vector<Record> thirtyTickers() {
  std::vector<Record> records;
  for (int i = 1; i <= 30; ++i) records.push_back({"T" + std::to_string(100 + i), 10, kNov9, 100, 0});
  return records;
}

TEST(PortfolioReport, APageWithItsMarginHeaderDetailsAndTotals) {
  ReportMachine r({{"IBM", 100, kNov9, 1000, 0}, {"IBM", 50, kNov9 + 7, 800, 0}, {"XON", 5, kNov9, 50.5, 0}});
  ProgramFixture& m = r.m;
  r.run("PN");
  const std::vector<std::vector<std::string>> pages = printedPages(m.machine.printer.printed());
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_TRUE(pages[1].empty()) << "a form feed after the last page";
  const std::vector<std::string> expected = {
      "    PORTFOLIO MARKET VALUE ANALYSIS   12-18-26   PAGE 1",
      "    " + std::string(76, '-'),
      "     TICKER       SHARES        MARKET    UNREALIZED GAIN OR LOSS     ANNUAL",
      "     SYMBOL         HELD         VALUE       DOLLARS   PERCENT      RETURN",
      "    " + std::string(76, '-'),
      "     IBM         150.000       4200.00       2400.00   133.33%   >9999999%",
      "    avg cost   12.000 close   28.000 11-26-26 realized       0.00 div       0.00",
      "     XON           5.000      no price         50.50    (cost)",
      "    avg cost   10.100 no price                realized       0.00 div       0.00",
      "",
      "     TOTAL                     4200.00       2400.00             >9999999%",
      "    total cost       1850.50 realized          0.00 dividends          0.00",
  };
  EXPECT_EQ(pages[0], expected);
  EXPECT_EQ(m.rowAt(m.machine.console.waits().back(), 25), "Holdings printed: 1 page(s).");
  EXPECT_FALSE(m.machine.printer.isOpen());
}

TEST(PortfolioReport, PagesOfFiftySixLinesKeepATickersLinesTogether) {
  struct Case {
    int tickers;
    std::vector<std::size_t> lines;  // of each page, its 5 header lines counted
  };
  // 24 tickers and the totals fill 56 lines; at 25 the totals (a blank line and two more) go
  // to a page of their own, and one more ticker's two lines join them.
  const Case cases[] = {{1, {10}}, {24, {56}}, {25, {55, 8}}, {26, {55, 10}}, {50, {55, 55, 8}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tickers);
    portfolio::PortfolioScreen s;
    s.today.dayNumber = dayNumberOf(106, 12, 18);
    for (int i = 1; i <= c.tickers; ++i) {
      portfolio::HoldingRow row;
      row.ticker = "T" + std::to_string(100 + i) + "  ";
      row.summary.shares = i;
      row.summary.cost = 100;
      s.rows.push_back(row);
    }
    const std::vector<ReportPage> pages = portfolio::reportPages(s);
    ASSERT_EQ(pages.size(), c.lines.size());
    std::vector<std::string> body;
    for (std::size_t n = 0; n < pages.size(); ++n) {
      EXPECT_EQ(pages[n].header.size() + pages[n].lines.size(), c.lines[n]);
      ASSERT_EQ(pages[n].header.size(), 5u);
      EXPECT_EQ(pages[n].header[0].substr(0, 4), "    ");
      EXPECT_TRUE(pages[n].header[0].ends_with("PAGE " + std::to_string(n + 1))) << pages[n].header[0];
      for (const std::string& line : pages[n].header) EXPECT_LE(line.size(), 80u);
      // A page starts with a ticker's line, or with the totals.
      EXPECT_TRUE(pages[n].lines.front().starts_with("     T") || pages[n].lines.front().empty());
      body.insert(body.end(), pages[n].lines.begin(), pages[n].lines.end());
    }
    ASSERT_EQ(body.size(), static_cast<std::size_t>(2 * c.tickers + 3));
    for (int i = 0; i < c.tickers; ++i) {
      EXPECT_EQ(body[static_cast<std::size_t>(2 * i)].substr(0, 9), "     T" + std::to_string(101 + i));
      EXPECT_EQ(body[static_cast<std::size_t>(2 * i + 1)].substr(0, 12), "    avg cost");
    }
    EXPECT_EQ(body[body.size() - 2].substr(0, 10), "     TOTAL");
    for (const std::string& line : body) {
      EXPECT_LE(line.size(), 80u);
      EXPECT_TRUE(line.empty() || line.starts_with("    ")) << line;
    }
  }
}

TEST(PortfolioReport, ThePauseQuestionAndEscWorkAsInThePriceReport) {
  struct Case {
    const char* what;
    std::string typed;
    std::string typedAhead;  // in one go: the answer to the pause question, then a key waiting
    std::string answer;      // at "Cancel printing"
    int feeds;               // form feeds printed; -1: the printer never opened
    bool printed;            // the notice shown
  };
  const Case cases[] = {
      {"no pause", "PN", "", "", 2, true},
      {"Enter at both pauses", "PY\r\r", "", "", 2, true},
      {"Esc at the second pause", "PY\r\x1b", "", "", 1, false},
      {"Esc at the pause question", "P\x1b", "", "", -1, false},
      {"Esc while printing, then Y", "P", "N\x1b", "y", 0, false},
      {"Esc while printing, then N", "P", "N\x1b", "n", 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReportMachine r(thirtyTickers());
    ProgramFixture& m = r.m;
    r.run(c.typed, c.typedAhead, c.answer);
    const auto& waits = m.machine.console.waits();
    ASSERT_GE(waits.size(), 2u);
    EXPECT_EQ(m.rowAt(waits[1], 19), "Press the Esc key to cancel printing at any time.");
    EXPECT_EQ(m.rowAt(waits[1], 20), "Do you wish to pause between pages (Y=Yes, N=No)?");
    EXPECT_EQ(r.waitShowing(24, "Get printer ready and press Enter to continue.") >= 0, c.typed.starts_with("PY"));
    EXPECT_EQ(r.waitShowing(24, "Cancel printing (Y=Yes, N=No)?") >= 0, !c.answer.empty());
    const std::string& printed = m.machine.printer.printed();
    EXPECT_EQ(m.machine.printer.opens(), c.feeds < 0 ? 0 : 1);
    if (c.feeds >= 0) {
      EXPECT_EQ(std::count(printed.begin(), printed.end(), '\f'), c.feeds);
    }
    EXPECT_FALSE(m.machine.printer.isOpen());
    // The notice, at the key wait after P, only when every page went out.
    EXPECT_EQ(m.rowAt(waits.back(), 25), c.printed ? "Holdings printed: 2 page(s)." : "");
    EXPECT_EQ(m.rowAt(waits.back(), 24), "Press appropriate key for required function:");
    EXPECT_EQ(m.rowAt(waits.back(), 19).substr(0, 8), "avg cost") << "the details back on row 19";
  }
}

}  // namespace
}  // namespace qk::testing
