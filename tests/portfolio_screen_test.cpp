/*
 * Runs the portfolio program from typed keys on a fake machine, then checks the screens it showed,
 * the bytes it left in TRANSACT.POR and the holding the chart's reader finds there. The order is
 * the same throughout: fresh builds a machine, the test may write a transactions file, run types
 * the keys and runs the program, and the checks look back over the screens recorded at the key
 * waits. Table tests call fresh for each case so that no file or screen carries over. Two derived
 * fixtures add helpers for the dialogues and for books that contain splits.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/data/calendar.h"
#include "entry/portfolio_holding.h"
#include "portfolio/holding_line.h"
#include "portfolio/portfolio_book.h"
#include "portfolio/portfolio_program.h"
#include "portfolio/transaction_format.h"
#include "tests/program_fixture.h"
#include "tests/select_test_fixture.h"
#include "tests/transactions_fixture.h"
#include "tests/update_history_fixture.h"
#include "update/update_date.h"

namespace qk::testing {
namespace {

// Monday 11-02-26 on, 20 daily closes up to Friday 11-27-26; today is 12-18-26.
const float kFirstDay = dayNumberOf(106, 11, 2);
// A week after kFirstDay and the usual purchase date here, early enough for sales, dividends and
// splits to follow within the price history.
const float kNov9 = dayNumberOf(106, 11, 9);

class PortfolioScreenTest : public ::testing::Test {
 protected:
  // Held by pointer so that fresh can replace the whole machine in the middle of a test.
  // References to its screens or console must not be kept across that call.
  std::unique_ptr<ProgramFixture> machine;
  ProgramFixture& m() { return *machine; }
  // A test with a single case can use the machine at once; only tests with several runs call fresh
  // themselves.
  void SetUp() override { fresh(); }

  // A new machine with the index and IBM's daily history (and nothing else).
  ProgramFixture& fresh() {
    machine = std::make_unique<ProgramFixture>(ProgramKind::kPortfolio);
    ProgramFixture& f = *machine;
    f.machine.writeFile("INDEXFIL.QKX", indexFileBytes({security("IBM CORP", "   IBM", -20), security("NO HISTORY", "   XON", 0)}));
    // The closes climb from 10 by 1 a day, so a price tells its slot: slot 18, counted from 0, is
    // 28.00 on 11-26-26. The last slot would be 29.00 but is overwritten below.
    std::vector<float> closes(20, 0);
    for (int i = 0; i < 20; ++i) closes[static_cast<std::size_t>(i)] = 10.0F + static_cast<float>(i);
    closes.back() = -1;  // a holiday: the latest close is the slot before
    f.machine.writeFile("DIBM.QKP", historyBytes(datedRing(kFirstDay, 1, closes)));
    return f;
  }
  // In the keys, B buys, S sells, V enters a dividend, K a split, T opens the transactions, P
  // prints and X leaves. \r is Enter, \x1b is Esc and \b erases a character. On a list, 2 moves
  // the choice one line down, so T22 reaches the third transaction.
  void run(std::string_view keys) {
    m().machine.writeFile("QKSETUP2.CTL", settingsBytes('M', "", 'M'));
    m().machine.console.type(keys);
    m().runEntry(portfolio::runPortfolio);
  }
  // A negative wait counts from the end: -1 is the last screen the program waited on, -2 the one
  // before it.
  std::string rowAt(int wait, int row) { return m().rowAt(m().wait(wait), row); }
  // Whether row 25 showed `message` at any key wait.
  bool showed(std::string_view message) {
    // Every recorded wait is searched because a later key may already have cleared the message by
    // the end of the run.
    for (const TextScreen& screen : m().machine.console.waits()) {
      if (m().rowAt(screen, 25).find(message) != std::string::npos) return true;
    }
    return false;
  }
  std::string file() { return m().machine.readFile("TRANSACT.POR"); }
  bool fileExists() { return m().machine.fileExists("TRANSACT.POR"); }
  // Decodes with the program's own decoder, and value() insists on a result, so a file that does
  // not decode cannot pass as an empty book.
  std::vector<portfolio::PortfolioEntry> entries() {
    const std::string bytes = file();
    return portfolio::decodeTransactions(std::vector<std::uint8_t>(bytes.begin(), bytes.end())).value();
  }
  // Reads the file the way the chart does, through a different reader than decodeTransactions, so
  // both views of the same bytes can be compared. The symbol needs its leading blanks.
  entry::HoldingTotals chart(const char* symbol, float latest) {
    return entry::readHolding(m().machine.platform().files, "TRANSACT.POR", symbol, latest);
  }
  char letterOnDisk() { return m().machine.readFile("QKSETUP2.CTL")[14]; }
};

// The second B is followed by Enter alone, which takes the ticker offered, IBM.
TEST_F(PortfolioScreenTest, BuyTwoLotsSellPartOfTheFirstAndTheChartReadsTheHoldingShown) {
  // Buy 100 on 11-09-26 for 1,000, 50 on 11-16-26 for 800; sell 40 oldest first on 11-20-26.
  run("BIBM\r110926\r100\r1000\rB\r111626\r50\r800\rS112026\rO40\r600\rX");
  EXPECT_EQ(letterOnDisk(), 'M');
  const auto onDisk = entries();
  // Selling part of a lot cuts it in two: 40 sold shares with 400 of the cost, and 60 kept with
  // 600. With the second lot that makes three entries.
  ASSERT_EQ(onDisk.size(), 3u);
  EXPECT_EQ(onDisk[0].sold, dayNumberOf(106, 11, 20));
  EXPECT_DOUBLE_EQ(onDisk[0].cost, 400);
  EXPECT_DOUBLE_EQ(onDisk[1].shares, 60);
  // The latest trade date is 11-27-26, a holiday: the latest close is 28.00 on 11-26-26.
  const float latest = dayNumberOf(106, 11, 27);
  // The chart counts the 60 and 50 shares still held, at 600 + 800 = 1,400. The realized 200.00
  // checked below is the proceeds of 600 less the 400 that the sold shares cost.
  const entry::HoldingTotals totals = chart("   IBM", latest);
  EXPECT_EQ(totals.totalShares, 110);
  EXPECT_EQ(totals.totalCost, 1400);
  const std::string line = rowAt(-1, 5);
  EXPECT_EQ(line.substr(0, 20), " IBM         110.000");
  EXPECT_NE(line.find("3080.00"), std::string::npos) << line;  // 110 x 28.00
  EXPECT_NE(line.find("1680.00"), std::string::npos) << line;  // less the cost of 1,400
  EXPECT_NE(rowAt(-1, 19).find("close   28.000 11-26-26"), std::string::npos) << rowAt(-1, 19);
  EXPECT_NE(rowAt(-1, 19).find("realized     200.00"), std::string::npos) << rowAt(-1, 19);
  EXPECT_TRUE(showed("Sold 40 shares of IBM for 600.00."));
}

// Each script stops one question later than the one before it. The first group starts without a
// file, so Esc must not create one; the second starts with a lot, since a sale, dividend or split
// needs a holding, and the file must stay the same byte for byte.
TEST_F(PortfolioScreenTest, EscAtEveryStepOfADialogueWritesNothing) {
  const char* dialogues[] = {"B\x1b", "BIBM\r\x1b", "BIBM\r110926\r\x1b", "BIBM\r110926\r100\r\x1b"};
  for (const char* keys : dialogues) {
    SCOPED_TRACE(keys);
    fresh();
    run(std::string(keys) + "X");
    EXPECT_FALSE(fileExists());
  }
  for (const char* keys : {"S\x1b", "S112026\r\x1b", "S112026\rO\x1b", "S112026\rL\x1b", "S112026\rO40\r\x1b",
                           "V\x1b", "V112026\r\x1b", "K\x1b", "K112026\r\x1b"}) {
    SCOPED_TRACE(keys);
    fresh();
    const std::string before = transactionFile({{"IBM", 100, kNov9, 1000, 0}});
    m().machine.writeFile("TRANSACT.POR", before);
    run(std::string(keys) + "X");
    EXPECT_EQ(file(), before);
  }
}

// The bad value is typed at a later question from case to case, with good answers before it. A
// refused value leaves its question open, hence the Esc before the X. S needs none because without
// a holding it asks nothing.
TEST_F(PortfolioScreenTest, BadValuesGetTheMessagesOfTheNumberRules) {
  struct Case {
    const char* keys;
    std::string_view message;
  };
  const Case cases[] = {
      {"BQQQ\r\x1b", "Ticker is not in the index."},
      {"BIBM\r123\r\x1b", update::kSixDigitsText},
      {"BIBM\r133126\r\x1b", update::kBadDateText},
      {"BIBM\r122526\r\x1b", "Date cannot be after today."},
      {"BIBM\r110926\rabc\r\x1b", "Improper numeric entry."},
      {"BIBM\r110926\r1/0\r\x1b", "Improper fraction entry."},
      {"BIBM\r110926\r100\r0\r\x1b", "Too big or too small."},
      {"BIBM\r110926\r100\r\r\x1b", "Data must be entered (or press Esc key)."},
      {"S", "No shares of this ticker are held."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    fresh();
    run(std::string(c.keys) + "X");
    EXPECT_TRUE(showed(c.message));
    EXPECT_FALSE(fileExists());
  }
}

TEST_F(PortfolioScreenTest, LotByLotSalesDividendsAndSplits) {
  m().machine.writeFile("TRANSACT.POR", transactionFile({{"IBM", 100, kNov9, 1000, 0}, {"IBM", 100, kNov9 + 1, 2000, 0}}));
  // Lot by lot: none of the first, 30 of the second; then a dividend and a 3 for 2 split.
  run("S112026\rL\r30\r900\rV\r112326\r45.50\rK112426\r1 1/2\rX");
  // In file order: the first lot, the sold part of the second, its kept part, the dividend and the
  // split. The sale of 11-20 comes before the split of 11-24, so the 30 sold shares stay 30 while
  // 100 and 70 become 150 and 105, together 255.
  const auto onDisk = entries();
  ASSERT_EQ(onDisk.size(), 5u);
  EXPECT_DOUBLE_EQ(onDisk[0].shares, 150) << "the first lot, split";
  EXPECT_DOUBLE_EQ(onDisk[1].shares, 30);
  EXPECT_EQ(onDisk[1].sold, dayNumberOf(106, 11, 20));
  EXPECT_DOUBLE_EQ(onDisk[2].shares, 105) << "the 70 kept of the second lot, split";
  EXPECT_EQ(onDisk[3].kind, portfolio::EntryKind::kDividend);
  EXPECT_DOUBLE_EQ(onDisk[3].amount, 45.5);
  EXPECT_EQ(onDisk[4].kind, portfolio::EntryKind::kSplit);
  EXPECT_EQ(chart("   IBM", dayNumberOf(106, 11, 27)).totalShares, 255);
  EXPECT_NE(rowAt(-1, 19).find("div      45.50"), std::string::npos) << rowAt(-1, 19);
}

// The rows follow the order of the index, not of the file, where OLD comes first. Without a price
// the cost stands in the value's place and is marked as such.
TEST_F(PortfolioScreenTest, TickersWithoutPriceOrIndexEntryComeWithTheirCost) {
  m().machine.writeFile("TRANSACT.POR", transactionFile({{"OLD", 10, kNov9, 55, 0}, {"XON", 5, kNov9, 50, 0},
                                                       {"IBM", 1, kNov9, 10, 0}}));
  run("X");
  EXPECT_EQ(rowAt(-1, 5).substr(0, 8), " IBM    ");
  EXPECT_EQ(rowAt(-1, 6).substr(0, 8), " XON    ");
  EXPECT_EQ(rowAt(-1, 7).substr(0, 8), " OLD    ") << "not in the index: last";
  EXPECT_NE(rowAt(-1, 6).find("no price         50.00    (cost)"), std::string::npos) << rowAt(-1, 6);
}

// The latest close is read from a whole history only, wherever its ring starts; a damaged one
// gives the ticker no price and stays as it was.
TEST_F(PortfolioScreenTest, TheLatestCloseComesFromAWholeHistoryOnly) {
  // Unlike the history made by fresh, this one has no holiday at its end, so the latest close is
  // 29.00 on 11-27-26.
  std::vector<float> closes(20, 0);
  for (int i = 0; i < 20; ++i) closes[static_cast<std::size_t>(i)] = 10.0F + static_cast<float>(i);
  const PriceHistory ring = datedRing(kFirstDay, 1, closes);
  PriceHistory turned = ring;  // the same closes with slot 8 the latest
  // The rotation puts the old slot 12 in front, so the newest close moves from index 19 to index
  // 7. The header counts slots from 1, which makes that 8.
  std::rotate(turned.slots.begin(), turned.slots.begin() + 12, turned.slots.end());
  turned.header.latestSlot = 8;
  PriceHistory hugeOldest = ring;
  // The damage sits as far as possible from the latest close, which is still readable. The price
  // must disappear all the same, because one bad slot discredits the whole history.
  hugeOldest.slots.front().volume = 1e9F;
  const std::string whole = historyBytes(ring);
  struct Case {
    const char* what;
    std::string history;
    const char* shown;  // on the details row
  };
  const Case cases[] = {
      {"whole", whole, "close   29.000 11-27-26"},
      {"the ring turned", historyBytes(turned), "close   29.000 11-27-26"},
      {"a byte short", whole.substr(0, whole.size() - 1), "no price"},
      {"a byte long", whole + '\0', "no price"},
      {"a volume of 1e9 in the oldest slot", historyBytes(hugeOldest), "no price"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    m().machine.writeFile("DIBM.QKP", c.history);
    m().machine.writeFile("TRANSACT.POR", transactionFile({{"IBM", 1, kNov9, 10, 0}}));
    run("X");
    EXPECT_NE(rowAt(-1, 19).find(c.shown), std::string::npos) << rowAt(-1, 19);
    EXPECT_EQ(m().machine.readFile("DIBM.QKP"), c.history);
  }
}

// The 8 moves the choice on a list with no lines, which must neither fail nor create a file.
TEST_F(PortfolioScreenTest, AMissingFileIsAnEmptyPortfolioAndADamagedOneIsRefusedUnchanged) {
  run("8X");
  EXPECT_FALSE(fileExists());
  EXPECT_EQ(rowAt(-1, 5), "");
  fresh();
  // The header counts 5 records where there is one. The chart's readHolding would still total the
  // record that is there; the program refuses the file, leaves it as it was and goes back to the
  // menu after Enter.
  std::string damaged = transactionFile({{"IBM", 100, kNov9, 1000, 0}}, 5);
  m().machine.writeFile("TRANSACT.POR", damaged);
  run("\r");
  EXPECT_TRUE(showed("TRANSACT.POR is damaged, not changed!"));
  EXPECT_EQ(file(), damaged);
  EXPECT_EQ(letterOnDisk(), 'M');
  EXPECT_EQ(m().machine.programs.started(), "QKMMENU2");
}

TEST_F(PortfolioScreenTest, TransactionsAreCorrectedAndDeletedAfterTheQuestion) {
  const std::string two = transactionFile({{"IBM", 100, kNov9, 1000, 0}, {"IBM", 50, kNov9 + 1, 800, 0}});
  struct Case {
    const char* keys;
    const char* notice;  // nullptr: nothing written
    std::vector<double> shares;
    std::vector<double> costs;
  };
  // C asks for the purchase date, the shares and the cost in turn, and Enter keeps the value
  // offered. D needs a Y, so N and Esc must both leave the file alone.
  const Case cases[] = {
      {"TDY", "Transaction deleted.", {50}, {800}},
      {"T2DY", "Transaction deleted.", {100}, {1000}},
      {"TDN", nullptr, {100, 50}, {1000, 800}},
      {"TD\x1b", nullptr, {100, 50}, {1000, 800}},
      // The first lot moved after the second by a new date, with new shares and the cost kept.
      {"TC111126\r120\r\r", "Transaction corrected.", {50, 120}, {800, 1000}},
      {"TC\r\r2000\r", "Transaction corrected.", {100, 50}, {2000, 800}},
      {"TC\x1b", nullptr, {100, 50}, {1000, 800}},
      {"TC\r\x1b", nullptr, {100, 50}, {1000, 800}},
      {"TC\r\r\x1b", nullptr, {100, 50}, {1000, 800}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    fresh();
    m().machine.writeFile("TRANSACT.POR", two);
    // The first X leaves the list of transactions, the second the program.
    run(std::string(c.keys) + "XX");
    if (!c.notice) {
      EXPECT_EQ(file(), two);
      continue;
    }
    EXPECT_TRUE(showed(c.notice));
    const auto onDisk = entries();
    ASSERT_EQ(onDisk.size(), c.shares.size());
    for (std::size_t i = 0; i < onDisk.size(); ++i) {
      EXPECT_DOUBLE_EQ(onDisk[i].shares, c.shares[i]);
      EXPECT_DOUBLE_EQ(onDisk[i].cost, c.costs[i]);
    }
  }
}

TEST_F(PortfolioScreenTest, TheListShowsEveryKindAndASaleCorrectionKeepsItsDates) {
  const std::string sold = transactionFile({{"IBM", 100, kNov9, 1000, kNov9 + 3}});
  m().machine.writeFile("TRANSACT.POR", sold);
  // Esc after a sale date before the purchase: nothing written; the list at the X shows the sale.
  run("TC\r\r\r110526\r\x1bX");
  EXPECT_TRUE(showed("Sale date is before the purchase date."));
  EXPECT_EQ(file(), sold);
  // The single X only leaves the list, so the last wait is on the holdings again and the list is
  // the wait before it.
  EXPECT_EQ(rowAt(-2, 1).substr(0, 22), "TRANSACTIONS OF IBM   ");
  EXPECT_EQ(rowAt(-2, 5).substr(0, 10), " SOLD     ");
  EXPECT_NE(rowAt(-2, 5).find("11-09-26 11-12-26"), std::string::npos) << rowAt(-2, 5);

  // A split is listed with its ratio and is not corrected.
  fresh();
  // Starts from the decoded sale and adds a split by hand. Its date is later than the lot's, so
  // appending keeps the entries in date order and the split lands on the list's second line, row
  // 6.
  auto withSplit = portfolio::decodeTransactions(std::vector<std::uint8_t>(sold.begin(), sold.end())).value();
  portfolio::PortfolioEntry split;
  split.kind = portfolio::EntryKind::kSplit;
  split.ticker = portfolio::tickerOf("IBM");
  split.date = kNov9 + 5;
  split.amount = 1.5;
  withSplit.push_back(split);
  const auto bytes = portfolio::encodeTransactions(withSplit).value();
  m().machine.writeFile("TRANSACT.POR", std::string(bytes.begin(), bytes.end()));
  run("T2CX");
  EXPECT_TRUE(showed("A split is deleted and entered again."));
  EXPECT_NE(rowAt(-2, 6).find("1.5000 new/old"), std::string::npos) << rowAt(-2, 6);
}

// The N declines the pause between pages. The row printed is 100 x 28.00 = 2,800, a gain of 1,800
// on a cost of 1,000, or 180 percent.
TEST_F(PortfolioScreenTest, TheReportPrintsTheHoldingsAndSaysAPrinterFault) {
  m().machine.writeFile("TRANSACT.POR", transactionFile({{"IBM", 100, kNov9, 1000, 0}}));
  run("PNX");
  const std::string printed = m().machine.printer.printed();
  EXPECT_NE(printed.find("PORTFOLIO MARKET VALUE ANALYSIS   12-18-26   PAGE 1"), std::string::npos);
  EXPECT_NE(printed.find(" IBM         100.000       2800.00       1800.00   180.00%"), std::string::npos) << printed;
  EXPECT_EQ(printed.back(), '\f');
  EXPECT_TRUE(showed("Holdings printed: 1 page(s)."));
  fresh();
  m().machine.writeFile("TRANSACT.POR", transactionFile({{"IBM", 100, kNov9, 1000, 0}}));
  // The next run meets a printer that fails while printing; the program has to report it on row 25
  // and carry on to the X.
  m().machine.printer.fail(PrinterCall::kPrint, 27);
  run("PNX");
  EXPECT_TRUE(showed("Printer fault"));
}

// The dialogues of V and S: the ticker of a dividend, a sale date refused in its field, the lot
// choice echoed, and the open lots shown while a sale asks lot by lot.
class PortfolioDialogueTest : public PortfolioScreenTest {
 protected:
  // The screen at the first key wait whose row `row` begins with `text`.
  const TextScreen& firstWait(int row, std::string_view text) {
    for (const TextScreen& screen : m().machine.console.waits()) {
      if (m().rowAt(screen, row).starts_with(text)) return screen;
    }
    // The failure is recorded but the caller still needs a screen to refer to, so it gets a blank
    // static one and its own checks then fail too instead of reading something invalid.
    ADD_FAILURE() << "no key wait with row " << row << " beginning " << text;
    static const TextScreen none;
    return none;
  }
  // These colours mark the line of the lot being asked about.
  static bool inBlockColours(const TextScreen& screen, int row, int column) {
    return screen.cell(row, column).attribute == makeAttribute(0, 7);
  }
};

// The plain holding most dialogue tests start from: 100 shares at 10.00 each.
const Record kIbm{"IBM", 100, kNov9, 1000, 0};

// Fourteen lots open on 11-20-26, bought 11-03-26 to 11-16-26: lot k holds 9 + k shares at 4 + k
// dollars a share. Before them a lot sold, after them one bought after the sale date.
std::string fourteenLots() {
  // Sixteen records in all. The fourteen open lots hold 10 to 23 shares, 231 together, which is
  // the TOTAL the tests expect; the first and last records must not be part of it.
  std::vector<Record> records{{"IBM", 5, kFirstDay, 50, kFirstDay + 3}};
  for (int k = 1; k <= 14; ++k) {
    const double shares = 9 + k;
    // The cost is for the whole lot, so lot 1 is 10 shares for 50 and lot 14 is 23 shares for 414.
    records.push_back({"IBM", shares, kFirstDay + static_cast<float>(k), shares * (4 + k), 0});
  }
  records.push_back({"IBM", 1, kFirstDay + 23, 10, 0});
  return transactionFile(records);
}

// Enter alone takes the ticker offered, and small letters are accepted. A refused ticker stays in
// its field, so the scripts erase its three letters with \b before typing the next. Without any
// holding there is nothing to offer, and the question has no Enter part.
TEST_F(PortfolioDialogueTest, ADividendAsksForItsTickerFirst) {
  const std::vector<Record> twoHeld{kIbm, {"XON", 10, kNov9, 100, 0}};
  struct Case {
    const char* keys;
    std::vector<Record> file;  // empty: no file
    const char* question;      // row 20 when the ticker is asked
    const char* message;       // shown when the ticker is refused
    const char* paidBy;        // nullptr: nothing written
    double amount;
  };
  const Case cases[] = {
      {"V\r112326\r45.50\r", twoHeld, "Ticker symbol of the security that paid the dividend (Enter: IBM):", nullptr,
       "IBM", 45.5},
      {"Vxon\r112326\r12\r", twoHeld, nullptr, nullptr, "XON", 12},
      {"VQQQ\r\b\b\bXON\r112326\r12\r", twoHeld, nullptr, "Ticker is not in the index.", "XON", 12},
      {"VXON\r\b\b\bIBM\r112326\r5\r", {kIbm}, nullptr, "No shares of this ticker are held.", "IBM", 5},
      // Shares held once and sold count.
      {"V\r112326\r7\r", {{"IBM", 100, kNov9, 1000, kNov9 + 3}}, nullptr, nullptr, "IBM", 7},
      // A ticker held that the index no longer lists.
      {"VOLD\r112326\r3\r", {{"OLD", 10, kNov9, 55, 0}}, nullptr, nullptr, "OLD", 3},
      {"VIBM\r\x1b", {}, "Ticker symbol of the security that paid the dividend:", "No shares of this ticker are held.",
       nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    fresh();
    const std::string before = c.file.empty() ? "" : transactionFile(c.file);
    if (!c.file.empty()) m().machine.writeFile("TRANSACT.POR", before);
    run(std::string(c.keys) + "X");
    const TextScreen& asked = firstWait(20, "Ticker symbol of the security that paid the dividend");
    if (c.question) {
      EXPECT_EQ(m().rowAt(asked, 20), c.question);
    }
    if (c.message) {
      EXPECT_TRUE(showed(c.message));
      // On the very screen that shows the refusal, row 20 must still hold the ticker question, not
      // the date.
      EXPECT_TRUE(m().rowAt(firstWait(25, c.message), 20).starts_with("Ticker symbol")) << "the ticker asked again";
    }
    if (!c.paidBy) {
      if (c.file.empty()) {
        EXPECT_FALSE(fileExists());
      } else {
        EXPECT_EQ(file(), before);
      }
      continue;
    }
    // The file also holds the lots, so the dividends are picked out first; there must be exactly
    // one, even after a refused ticker.
    std::vector<portfolio::PortfolioEntry> dividends;
    for (const auto& e : entries()) {
      if (e.kind == portfolio::EntryKind::kDividend) dividends.push_back(e);
    }
    ASSERT_EQ(dividends.size(), 1u);
    EXPECT_EQ(dividends[0].ticker, portfolio::tickerOf(c.paidBy));
    EXPECT_DOUBLE_EQ(dividends[0].amount, c.amount);
    EXPECT_EQ(dividends[0].date, dayNumberOf(106, 11, 23));
  }
}

TEST_F(PortfolioDialogueTest, ASaleDateWithoutOpenLotsIsRefusedAndTypedAgain) {
  m().machine.writeFile("TRANSACT.POR", transactionFile({kIbm}));
  // 11-05-26 is before the lot was bought; the date is corrected in its field.
  run("S110526\r\b\b\b\b\b\b112026\rO40\r600\rX");
  // The refused date is still in its field at this wait, which is why the script needs six \b
  // before it types 112026.
  const TextScreen& refused = firstWait(25, "No lots held on that date.");
  EXPECT_EQ(m().rowAt(refused, 21), "Sale of IBM: date sold (mmddyy):  110526");
  EXPECT_EQ(m().rowAt(refused, 22), "") << "the lots not asked yet";
  const auto onDisk = entries();
  ASSERT_EQ(onDisk.size(), 2u);
  EXPECT_DOUBLE_EQ(onDisk[0].shares, 40);
  EXPECT_EQ(onDisk[0].sold, dayNumberOf(106, 11, 20));
  EXPECT_TRUE(showed("Sold 40 shares of IBM for 600.00."));
}

// The first lot costs 10.00 a share, the second 20.00 and was bought a day later. O takes the
// first, N and C the second, and L passes over the first with Enter before 40 is typed for the
// second.
TEST_F(PortfolioDialogueTest, TheLotChoiceIsEchoedAfterItsQuestion) {
  struct Case {
    const char* keys;
    char echo;
    float soldLot;  // the purchase date of the lot sold from
  };
  const Case cases[] = {
      {"o40\r", 'O', kNov9}, {"n40\r", 'N', kNov9 + 1}, {"c40\r", 'C', kNov9 + 1}, {"l\r40\r", 'L', kNov9 + 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    fresh();
    m().machine.writeFile("TRANSACT.POR", transactionFile({kIbm, {"IBM", 100, kNov9 + 1, 2000, 0}}));
    run(std::string("S112026\r") + c.keys + "600\rX");
    // The next question is on row 23.
    const auto& waits = m().machine.console.waits();
    // Waits until row 23 has text as well, because only then has the choice been accepted and the
    // next question put up. An earlier screen has the question but not yet the echo.
    const auto next = std::find_if(waits.begin(), waits.end(), [&](const TextScreen& screen) {
      return m().rowAt(screen, 22).starts_with("Lots sold:") && !m().rowAt(screen, 23).empty();
    });
    ASSERT_NE(next, waits.end());
    // Columns 79 and 80: a blank, then the letter, in capitals although it was typed small.
    EXPECT_EQ(next->text(22, 79, 2), std::string(" ") + c.echo);
    const auto onDisk = entries();
    const auto sold = std::find_if(onDisk.begin(), onDisk.end(), [](const auto& e) { return e.sold > 0; });
    ASSERT_NE(sold, onDisk.end());
    EXPECT_EQ(sold->bought, c.soldLot);
    EXPECT_DOUBLE_EQ(sold->shares, 40);
  }
}

TEST_F(PortfolioDialogueTest, LotByLotShowsTheOpenLotsAndTheSharesChosenSoFar) {
  const std::string before = fourteenLots();
  m().machine.writeFile("TRANSACT.POR", before);
  // None of lot 1, 5 of lot 2, none of lots 3-12, 13 of lot 13, none of lot 14.
  std::string keys = "S112026\rL\r5\r";
  // Ten Enters, one for each lot from 3 to 12.
  for (int lot = 3; lot <= 12; ++lot) keys += "\r";
  run(keys + "13\r\r300\rX");

  // Rows 5 to 16 show twelve lots at a time, so lots 13 and 14 are still out of view. The column
  // of shares to sell is empty until a lot has been answered; an Enter then turns it into 0.0000.
  const TextScreen& first = firstWait(23, "Lot 11-03-26");
  EXPECT_EQ(m().rowAt(first, 2), " PURCHASE         SHARES    COST PER        SHARES");
  EXPECT_EQ(m().rowAt(first, 3), "   DATE             OPEN       SHARE       TO SELL");
  EXPECT_EQ(m().rowAt(first, 5), " 11-03-26        10.0000       5.000") << "the sold lot is not listed";
  EXPECT_EQ(m().rowAt(first, 16), " 11-14-26        21.0000      16.000");
  EXPECT_EQ(m().rowAt(first, 17), " TOTAL          231.0000                    0.0000");
  EXPECT_EQ(m().rowAt(first, 23), "Lot 11-03-26: 10 at 5.00, sell (Enter: none):");
  // Only columns 1 to 10, the date, are marked, not the whole line.
  EXPECT_TRUE(inBlockColours(first, 5, 1));
  EXPECT_TRUE(inBlockColours(first, 5, 10));
  EXPECT_FALSE(inBlockColours(first, 5, 11));
  EXPECT_FALSE(inBlockColours(first, 6, 1));

  // Lot 13 asked: the window has moved on by one line.
  const TextScreen& thirteenth = firstWait(23, "Lot 11-15-26");
  EXPECT_EQ(m().rowAt(thirteenth, 5), " 11-04-26        11.0000       6.000        5.0000");
  EXPECT_EQ(m().rowAt(thirteenth, 15), " 11-14-26        21.0000      16.000        0.0000");
  EXPECT_EQ(m().rowAt(thirteenth, 16), " 11-15-26        22.0000      17.000");
  EXPECT_TRUE(inBlockColours(thirteenth, 16, 1));
  EXPECT_FALSE(inBlockColours(thirteenth, 15, 1));
  EXPECT_EQ(m().rowAt(thirteenth, 17), " TOTAL          231.0000                    5.0000");

  // Lot 14 shifts the window once more, so row 5 now starts at lot 3. The lot being asked stays on
  // the bottom row.
  const TextScreen& last = firstWait(23, "Lot 11-16-26");
  EXPECT_EQ(m().rowAt(last, 5), " 11-05-26        12.0000       7.000        0.0000");
  EXPECT_EQ(m().rowAt(last, 15), " 11-15-26        22.0000      17.000       13.0000");
  EXPECT_EQ(m().rowAt(last, 16), " 11-16-26        23.0000      18.000");
  EXPECT_TRUE(inBlockColours(last, 16, 1));
  for (int row = 5; row <= 16; ++row) {
    EXPECT_EQ(m().rowAt(last, row).find("11-25-26"), std::string::npos) << "bought after the sale date";
  }

  // The proceeds are asked with the lots chosen in view, none of them asked any more.
  const TextScreen& proceeds = firstWait(24, "Proceeds in dollars");
  EXPECT_EQ(m().rowAt(proceeds, 16), " 11-16-26        23.0000      18.000        0.0000");
  EXPECT_FALSE(inBlockColours(proceeds, 16, 1));
  EXPECT_EQ(m().rowAt(proceeds, 17), " TOTAL          231.0000                   18.0000");

  // After the sale the holdings list again.
  EXPECT_EQ(rowAt(-1, 2).substr(0, 7), " TICKER");
  // Of the 231 open shares 18 are sold, and the lot bought on 11-25, after the sale date, counts
  // again here: 231 - 18 + 1 = 214.
  EXPECT_EQ(rowAt(-1, 5).substr(0, 20), " IBM         214.000");
  EXPECT_EQ(rowAt(-1, 6), "");
  std::vector<portfolio::PortfolioEntry> sold;
  // Filtering on this sale's date leaves out the lot that was already sold on 11-05.
  for (const auto& e : entries()) {
    if (e.sold == dayNumberOf(106, 11, 20)) sold.push_back(e);
  }
  ASSERT_EQ(sold.size(), 2u);
  EXPECT_EQ(sold[0].bought, kFirstDay + 2);
  EXPECT_DOUBLE_EQ(sold[0].shares, 5);
  // The 300 is shared out by shares: 5 / 18 gives 83.33 and 13 / 18 gives 216.67. Half a cent is
  // allowed for rounding.
  EXPECT_NEAR(sold[0].proceeds, 300.0 * 5 / 18, 0.005);
  EXPECT_EQ(sold[1].bought, kFirstDay + 13);
  EXPECT_DOUBLE_EQ(sold[1].shares, 13);
  EXPECT_NEAR(sold[1].proceeds, 300.0 * 13 / 18, 0.005);
}

TEST_F(PortfolioDialogueTest, ALotByLotSaleEndedEarlyDrawsTheHoldingsAgainAndWritesNothing) {
  const std::string none(14, '\r');
  struct Case {
    std::string keys;     // after the L
    const char* message;  // nullptr: none
  };
  // Where Enter answers all fourteen lots, the sale ends by itself with a message, so that script
  // needs no Esc. The last one answers lots 1 and 2, then the other twelve with substr(2), and
  // stops at the proceeds.
  const Case cases[] = {
      {"\x1b", nullptr},                             // at lot 1
      {"\r5\r\x1b", nullptr},                        // at lot 3, 5 shares chosen
      {none, "No shares were chosen."},              // none of any lot
      {"\r5\r" + none.substr(2) + "\x1b", nullptr},  // at the proceeds
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    fresh();
    const std::string before = fourteenLots();
    m().machine.writeFile("TRANSACT.POR", before);
    run("S112026\rL" + c.keys + "X");
    EXPECT_EQ(file(), before);
    if (c.message) {
      EXPECT_TRUE(showed(c.message));
    }
    // The screen before the first key is the reference. Cells are compared with their colours, so
    // a leftover mark from the lot list is noticed as well as leftover text.
    const TextScreen& start = m().wait(0);
    const TextScreen& end = m().wait(-1);
    for (int row = 1; row <= 18; ++row) {
      for (int column = 1; column <= 80; ++column) {
        ASSERT_EQ(end.cell(row, column), start.cell(row, column)) << "row " << row << ", column " << column;
      }
    }
  }
}

TEST_F(PortfolioDialogueTest, EscAtTheNewStepsWritesNothing) {
  // Besides plain steps, these leave right after a refusal: XON is not held, and 11-05 is before
  // the purchase. With a single lot, L and 30 lead straight to the proceeds.
  for (const char* keys : {"V\x1b", "V\r\x1b", "V\r112326\r\x1b", "VXON\r\x1b", "S110526\r\x1b", "S112026\rL30\r\x1b"}) {
    SCOPED_TRACE(keys);
    fresh();
    const std::string before = transactionFile({kIbm});
    m().machine.writeFile("TRANSACT.POR", before);
    run(std::string(keys) + "X");
    EXPECT_EQ(file(), before);
  }
}

// Splits and the units of shares: each transaction typed in the shares of its own date, a
// split refused where it would change sales already typed or the holding before its prices, a
// sold line's D undoing the sale, and a correction that keeps every value writing nothing.
class PortfolioSplitScreenTest : public PortfolioScreenTest {
 protected:
  const float kNov12 = dayNumberOf(106, 11, 12);
  const float kNov16 = dayNumberOf(106, 11, 16);
  const float kNov20 = dayNumberOf(106, 11, 20);
  const float kLatest = dayNumberOf(106, 11, 27);  // the latest slot of IBM's history
  // The ticker in the form the entries store, as the book's functions expect it.
  const std::string ibm = portfolio::tickerOf("IBM");

  // IBM: 100 shares bought on 11-09-26 for 1,000.
  portfolio::Entries bought() {
    // Books are built with the program's own functions rather than by hand, so that later sales
    // and splits work on entries in their proper places.
    portfolio::Entries book;
    portfolio::PortfolioEntry lot;
    lot.ticker = ibm;
    lot.bought = kNov9;
    lot.shares = 100;
    lot.cost = 1000;
    portfolio::placeEntry(book, lot);
    return book;
  }
  // Returns void because ASSERT_TRUE needs that. A failed choice leaves only this helper: the
  // caller carries on with the book unsold.
  void sell(portfolio::Entries& book, double shares, float date, double proceeds) {
    const auto takes = portfolio::chooseLots(book, ibm, shares, date, portfolio::LotOrder::kOldestFirst);
    ASSERT_TRUE(takes.has_value());
    portfolio::sellLots(book, *takes, date, proceeds);
  }
  // Writes the book as this program writes it; gives the bytes.
  std::string write(const portfolio::Entries& book) {
    const auto bytes = portfolio::encodeTransactions(book).value();
    const std::string text(bytes.begin(), bytes.end());
    m().machine.writeFile("TRANSACT.POR", text);
    return text;
  }
  // Whether `row` showed `text` at any key wait.
  bool showedOnRow(int row, std::string_view text) {
    for (const TextScreen& screen : m().machine.console.waits()) {
      if (m().rowAt(screen, row).find(text) != std::string::npos) return true;
    }
    return false;
  }
};

// A purchase is typed in the shares of its own date, even when a later split is already in the
// book. The 10 shares of 11-18 are therefore stored as 15 beside the 150 of the first lot, 165 in
// all, while the message repeats the 10 that were typed.
TEST_F(PortfolioSplitScreenTest, ABuyDatedBeforeASplitIsSplitAndDeletingTheSplitGivesItBack) {
  // 100 bought on 11-16, a 3 for 2 split on 11-20, then 10 bought on 11-18.
  run("BIBM\r111626\r100\r1000\rK112026\r1.5\rB\r111826\r10\r150\rX");
  auto onDisk = entries();
  ASSERT_EQ(onDisk.size(), 3u);
  EXPECT_DOUBLE_EQ(onDisk[0].shares, 150);
  EXPECT_DOUBLE_EQ(onDisk[1].shares, 15) << "10 shares of 11-18 are 15 after the split";
  EXPECT_EQ(chart("   IBM", kLatest).totalShares, 165);
  EXPECT_EQ(rowAt(-1, 5).substr(0, 20), " IBM         165.000");
  EXPECT_TRUE(showed("Bought 10 shares of IBM for 150.00."));

  // The same bytes go to a new machine, so the deletion can rely only on what the file says. T22
  // reaches the split, the third entry, and both lots return to exactly 100 and 10 shares.
  const std::string split = file();
  fresh();
  m().machine.writeFile("TRANSACT.POR", split);
  run("T22DYXX");
  EXPECT_TRUE(showed("Transaction deleted."));
  onDisk = entries();
  ASSERT_EQ(onDisk.size(), 2u);
  EXPECT_EQ(onDisk[0].shares, 100);
  EXPECT_EQ(onDisk[1].shares, 10) << "the shares as bought";
  EXPECT_EQ(chart("   IBM", kLatest).totalShares, 110);
}

// The list shows a lot's shares as they were bought, as C asks for them; the holding is split.
TEST_F(PortfolioSplitScreenTest, TheTransactionsListShowsTheSharesAsTyped) {
  // 100 shares split 3 for 2: the list shows 100.0000 and the holdings row 150.000 for the same
  // lot.
  portfolio::Entries book = bought();
  portfolio::splitLots(book, ibm, kNov20, 1.5);
  write(book);
  run("TXX");
  const TextScreen& list = m().wait(1);
  EXPECT_EQ(m().rowAt(list, 3), "                                 (AS TYPED)                   OR AMOUNT");
  EXPECT_EQ(m().rowAt(list, 5).substr(0, 43), " BOUGHT   11-09-26                 100.0000");
  EXPECT_EQ(rowAt(-1, 5).substr(0, 20), " IBM         150.000");
}

// A split whose shares the file cannot hold is refused with the range message, not as a full
// file; a sale offers every whole digit of a large holding.
TEST_F(PortfolioSplitScreenTest, SharesBeyondTheFilesLimitAreTooBig) {
  // 20 million shares times 100 is 2 billion, which the file cannot hold. The refusal ends the
  // split, so the next key already starts a sale.
  const std::string before = transactionFile({{"IBM", 2e7, kNov9, 1000, 0}});
  m().machine.writeFile("TRANSACT.POR", before);
  run("K112026\r100\rS112026\rO\x1bX");
  EXPECT_TRUE(showed("Too big or too small."));
  EXPECT_FALSE(showed("Transactions file is full!"));
  EXPECT_EQ(file(), before);
  EXPECT_TRUE(showedOnRow(23, "Number of shares sold (at most 20000000):"));
}

TEST_F(PortfolioSplitScreenTest, ASaleDatedBeforeASplitIsOfferedAndTypedInTheSharesOfItsDate) {
  // After the split the lot stands at 200 shares, but on 11-12 it was 100, so that is what the
  // sale offers. Of these, 40 go with a cost of 400; the 60 kept become 120 after the split with a
  // cost of 600. A sale dated 11-13 is again offered 60 at 10.00.
  write(bought());
  // A 2 for 1 split on 11-16, then a sale of 40 on 11-12; then a sale lot by lot on 11-13, Esc.
  run("K111626\r2\rS111226\rO40\r600\rS111326\rL\x1bX");
  EXPECT_TRUE(showedOnRow(23, "Number of shares sold (at most 100):"));
  EXPECT_TRUE(showedOnRow(23, "Lot 11-09-26: 60 at 10.00, sell (Enter: none):"));
  const auto onDisk = entries();
  ASSERT_EQ(onDisk.size(), 3u);
  EXPECT_EQ(onDisk[0].sold, kNov12);
  EXPECT_DOUBLE_EQ(onDisk[0].shares, 40) << "the shares of the sale date";
  EXPECT_DOUBLE_EQ(onDisk[0].cost, 400);
  EXPECT_DOUBLE_EQ(onDisk[1].shares, 120) << "the 60 kept, split";
  EXPECT_DOUBLE_EQ(onDisk[1].cost, 600);
  EXPECT_EQ(chart("   IBM", kLatest).totalShares, 120);
  EXPECT_TRUE(showed("Sold 40 shares of IBM for 600.00."));
}

TEST_F(PortfolioSplitScreenTest, DeletingASoldLineUndoesTheSaleAndASecondDeleteTheLot) {
  struct Case {
    const char* what;
    const char* keys;  // of the sale of 40 (and the split)
    // In the shares of the latest date: with the 2 for 1 split the 100 bought count as 200.
    double shares;     // held before the sale
  };
  const Case cases[] = {
      {"a sale", "S112026\rO40\r600\r", 100},
      {"a sale before a later split", "S111226\rO40\r600\rK111626\r2\r", 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    write(bought());
    run(std::string(c.keys) + "TDYXX");
    EXPECT_TRUE(showedOnRow(22, "Undo this sale (Y=Yes, N=No)?"));
    EXPECT_TRUE(showed("Sale undone: the shares are held again."));
    // An undone sale leaves no sale date anywhere. In the second case the 40 shares come back as
    // 80, because they are now held through the split, and join the 120 kept.
    auto onDisk = entries();
    for (const auto& e : onDisk) EXPECT_EQ(e.sold, 0);
    entry::HoldingTotals held = chart("   IBM", kLatest);
    EXPECT_EQ(held.totalShares, c.shares);
    EXPECT_EQ(held.totalCost, 1000);

    const std::string undone = file();
    fresh();
    m().machine.writeFile("TRANSACT.POR", undone);
    // Deleting the returned part leaves the part that was never sold, 60 percent of the shares and
    // 600 of the cost.
    run("T2DYXX");  // the lot held again, after the part that was kept
    EXPECT_TRUE(showedOnRow(22, "Delete the selected transaction (Y=Yes, N=No)?"));
    EXPECT_TRUE(showed("Transaction deleted."));
    held = chart("   IBM", kLatest);
    EXPECT_EQ(held.totalShares, c.shares * 0.6);
    EXPECT_EQ(held.totalCost, 600);
  }
}

// Both entering a split and deleting one would change the units in which a later sale was typed,
// so both are refused while the sale of 11-20 stands. T22D carries no Y because the question must
// not even appear.
TEST_F(PortfolioSplitScreenTest, ASplitIsRefusedWhileASaleTypedAfterItStands) {
  struct Case {
    const char* what;
    bool splitFirst;  // a 3 for 2 split on 11-16 entered before the sale of 11-20
    const char* keys;
  };
  const Case cases[] = {
      {"a split before the sale", false, "K111626\r"},
      {"the split the sale was typed after, deleted", true, "T22D"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    portfolio::Entries book = bought();
    // The order matters: split first, so that the 30 shares are sold out of 150 and the sale
    // counts as typed after the split.
    if (c.splitFirst) portfolio::splitLots(book, ibm, kNov16, 1.5);
    sell(book, 30, kNov20, 600);
    const std::string before = write(book);
    run(std::string(c.keys) + "XX");
    EXPECT_TRUE(showed("Delete the sales after that date first."));
    EXPECT_FALSE(showedOnRow(22, "Delete the selected transaction")) << "refused before the question";
    EXPECT_EQ(file(), before);
  }
}

TEST_F(PortfolioSplitScreenTest, ASplitComesNoLaterThanThePricesAndIsNotOneForOne) {
  struct Case {
    const char* keys;
    const char* message;
    bool written;
  };
  // The limit is the date of the latest slot, whether or not that slot has a close. A ticker
  // without a history has no limit of this kind, and a ratio of 1 is refused because it would
  // split nothing.
  const Case cases[] = {
      {"K113026\r", "Prices do not reach that date yet.", false},
      {"K112726\r2\r", "Lots of IBM split.", true},  // the latest slot, a holiday
      {"2K121526\r2\r", "Lots of XON split.", true},  // XON has no history
      {"K112026\r1\r\x1b", "Too big or too small.", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    fresh();
    const std::string before = transactionFile({{"IBM", 100, kNov9, 1000, 0}, {"XON", 5, kNov9, 50, 0}});
    m().machine.writeFile("TRANSACT.POR", before);
    run(std::string(c.keys) + "X");
    EXPECT_TRUE(showed(c.message));
    EXPECT_EQ(file() != before, c.written);
  }
}

TEST_F(PortfolioSplitScreenTest, ACorrectionThatKeepsEveryValueWritesNothing) {
  // The sold part and the part kept, both bought on 11-09; a 3 for 2 split after the sale.
  portfolio::Entries book = bought();
  // Sold before the split, so the sold line stays at 40 shares while the 60 kept grow to 90.
  sell(book, 40, kNov12, 600);
  portfolio::splitLots(book, ibm, kNov16, 1.5);
  struct Case {
    const char* keys;
    const char* what;
  };
  // The sold line has five questions and the kept lot three. Typing the same values again must
  // count as no change, just as Enter does.
  const Case cases[] = {
      {"TC\r\r\r\r\r", "the sold line, Enter at every value"},
      {"TC\r40\r400\r111226\r600\r", "the sold line, its values typed again"},
      {"T2C\r\r\r", "the lot kept and split, Enter at every value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    const std::string before = write(book);
    run(std::string(c.keys) + "XX");
    EXPECT_EQ(file(), before);
    EXPECT_FALSE(showed("Transaction corrected."));
  }
  // Looks at the machine of the last case, the kept lot: 60 is offered although the file holds 90.
  EXPECT_TRUE(showedOnRow(20, "Shares (Enter: 60):")) << "the lot in the shares of its purchase date";
}

// The split is on 11-16. Moving the purchase to 11-18 would cross it, and so would moving the sale
// from 11-12 to 11-16: the day of the split already counts as its far side. Moving the purchase
// back to 11-02 stays on the same side and is allowed.
TEST_F(PortfolioSplitScreenTest, ACorrectedDateMovesAcrossNoSplit) {
  struct Case {
    const char* keys;
    bool sold;            // the lot sold on 11-12
    const char* message;  // after which Esc
  };
  const Case cases[] = {
      {"TC111826\r\x1b", false, "A split lies between the two dates."},
      {"TC\r\r\r111626\r\x1b", true, "A split lies between the two dates."},
      {"TC110226\r\r\r", false, "Transaction corrected."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    fresh();
    portfolio::Entries book = bought();
    // The whole lot is sold, so the book has one sold line and no kept part, and the split changes
    // no shares.
    if (c.sold) sell(book, 100, kNov12, 1500);
    portfolio::splitLots(book, ibm, kNov16, 1.5);
    const std::string before = write(book);
    run(std::string(c.keys) + "XX");
    EXPECT_TRUE(showed(c.message));
    if (std::string_view(c.message) != "Transaction corrected.") {
      EXPECT_EQ(file(), before);
      continue;
    }
    const auto onDisk = entries();
    // The three Enter-or-date answers kept the 100 shares as bought, which the split still turns
    // into 150.
    EXPECT_EQ(onDisk[0].bought, dayNumberOf(106, 11, 2));
    EXPECT_EQ(onDisk[0].shares, 150) << "still held through the split";
  }
}

}  // namespace
}  // namespace qk::testing
