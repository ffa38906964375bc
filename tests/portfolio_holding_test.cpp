/*
 * Checks how the records of TRANSACT.POR add up to one ticker's holding on a given date, and which
 * holdings can be shown. Each case builds the bytes of a file, read puts them on the fake machine
 * and totals them with readHolding, and shown hands those totals to holdingLines, which gives
 * nothing when they cannot be shown. The machine lives for a whole test, so every read replaces
 * the file before it, while faults stay in force until they are cleared.
 */
#include "entry/portfolio_holding.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "common/data/binary_fields.h"
#include "common/data/calendar.h"
#include "common/data/mbf.h"
#include "platform/fake/fake_platform.h"
#include "tests/transactions_fixture.h"

namespace qk::entry {
namespace {

using testing::Record;
using testing::recordBytes;
using testing::transactionFile;

// Day numbers around the latest trade date of the charted history, Friday 12-18-26.
const float kLatest = dayNumberOf(YearDay{106, 352});
const float kEarlier = dayNumberOf(YearDay{106, 300});  // 10-27-26
// Eight days after kLatest (day 360 against 352): a lot bought then does not count yet, and one
// sold then is still held.
const float kLater = dayNumberOf(YearDay{106, 360});

class HoldingFile : public ::testing::Test {
 protected:
  FakePlatform machine;
  // The symbol is passed as the index holds it, six characters with blanks in front. The date is
  // fixed at kLatest, so cases vary the dates in their records instead.
  HoldingTotals read(const std::string& bytes, std::string_view symbol = "   IBM") {
    machine.writeFile("TRANSACT.POR", bytes);
    return readHolding(machine.platform().files, "TRANSACT.POR", symbol, kLatest);
  }
  std::optional<HoldingLines> shown(const std::string& bytes) { return holdingLines(read(bytes)); }
};

TEST_F(HoldingFile, SumsTheTransactionsHeldOnTheLatestDate) {
  struct Case {
    const char* what;
    // Ticker, shares, purchase date, total cost and sale date; a sale date of 0 means the lot is
    // still held.
    std::vector<Record> records;
    const char* shares;  // nullptr: nothing shown
    // The purchase date of the last lot counted, not of the last one in the file; 0 where nothing
    // is shown.
    float date;
  };
  // The average is rounded to cents and the shares are cut to whole ones. So 199.99 / 2 = 99.995
  // shows as 100.00 and 5 / 1000 = 0.005 as 0.01, while 4.9 / 1000 = 0.0049 would round to nothing
  // and is refused. The division uses the uncut shares: 150.75 of them give 9.99, where 150 would
  // give 10.04.
  const Case cases[] = {
      {"two purchases, both held",
       {{"IBM", 100, kEarlier, 1000, 0}, {"IBM", 100, kEarlier + 5, 1500, 0}},
       "200 @ 12.50", kEarlier + 5},
      {"bought after the latest date: not counted",
       {{"IBM", 100, kEarlier, 1000, 0}, {"IBM", 50, kLater, 900, 0}},
       "100 @ 10.00", kEarlier},
      {"bought on the latest date: counted",
       {{"IBM", 100, kLatest, 500, 0}}, "100 @ 5.00", kLatest},
      {"sold on the latest date: removed",
       {{"IBM", 100, kEarlier, 1000, 0}, {"IBM", 300, kEarlier + 1, 300, kLatest}},
       "100 @ 10.00", kEarlier},
      {"sold before the latest date: removed",
       {{"IBM", 100, kEarlier, 1000, kEarlier + 2}, {"IBM", 10, kEarlier + 3, 55, 0}},
       "10 @ 5.50", kEarlier + 3},
      {"sold after the latest date: kept",
       {{"IBM", 100, kEarlier, 1000, kLater}}, "100 @ 10.00", kEarlier},
      {"a sale dated before its purchase: removed",
       {{"IBM", 100, kEarlier, 1000, 0}, {"IBM", 7, kEarlier + 4, 70, kEarlier + 1}},
       "100 @ 10.00", kEarlier},
      {"other tickers before the run are passed over",
       {{"XON", 5, kEarlier, 5, 0}, {"IBMX", 5, kEarlier, 5, 0}, {"IBM", 100, kEarlier, 1000, 0}},
       "100 @ 10.00", kEarlier},
      {"only the first run of the ticker",
       {{"IBM", 100, kEarlier, 1000, 0}, {"XON", 5, kEarlier, 5, 0}, {"IBM", 100, kEarlier + 1, 9000, 0}},
       "100 @ 10.00", kEarlier},
      {"the whole part of the shares", {{"IBM", 150.75, kEarlier, 150.75 * 9.99, 0}}, "150 @ 9.99", kEarlier},
      {"an average from 99.995 up has four digit positions",
       {{"IBM", 2, kEarlier, 199.99, 0}}, "2 @ 100.00", kEarlier},
      {"the largest average shown", {{"IBM", 1, kEarlier, 999.99, 0}}, "1 @ 999.99", kEarlier},
      {"the largest number of shares shown",
       {{"IBM", 99999.99, kEarlier, 99999.99, 0}}, "99999 @ 1.00", kEarlier},
      {"the smallest average shown", {{"IBM", 1000, kEarlier, 5, 0}}, "1000 @ 0.01", kEarlier},
      {"below one share", {{"IBM", 0.5, kEarlier, 10, 0}}, nullptr, 0},
      {"shares from 99999.995 up", {{"IBM", 100000, kEarlier, 1000, 0}}, nullptr, 0},
      {"an average below 0.005", {{"IBM", 1000, kEarlier, 4.9, 0}}, nullptr, 0},
      {"an average from 999.995 up", {{"IBM", 1, kEarlier, 999.995, 0}}, nullptr, 0},
      {"a negative cost", {{"IBM", 10, kEarlier, -100, 0}}, nullptr, 0},
      {"everything sold", {{"IBM", 100, kEarlier, 1000, kEarlier + 1}}, nullptr, 0},
      {"no purchase date", {{"IBM", 100, 0, 1000, 0}}, nullptr, 0},
      {"a sale that cancels the purchase",
       {{"IBM", 100, kEarlier, 1000, 0}, {"IBM", -100, kEarlier + 1, -1000, 0}}, nullptr, 0},
      {"another ticker only", {{"XON", 100, kEarlier, 1000, 0}}, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<HoldingLines> lines = shown(transactionFile(c.records));
    if (c.shares == nullptr) {
      // The streamed text is evaluated only when the check fails, which is when lines has a value,
      // so an empty optional is not dereferenced here.
      EXPECT_FALSE(lines.has_value()) << lines->shares;
      continue;
    }
    ASSERT_TRUE(lines.has_value());
    EXPECT_EQ(lines->shares, c.shares);
    EXPECT_EQ(lines->date, dateText(c.date));
  }
}

// The whole ticker must match: IB is the start of IBM and still finds no lot.
TEST_F(HoldingFile, TheTickerIsTheSymbolWithoutItsLeadingBlanks) {
  const std::string file = transactionFile({{"IBM", 3, kEarlier, 30, 0}, {"AAPL", 4, kEarlier, 80, 0}});
  EXPECT_EQ(read(file, "   IBM").count, 1);
  EXPECT_EQ(read(file, "  AAPL").totalShares, 4);
  EXPECT_EQ(read(file, "    IB").count, 0) << "a shorter symbol is another ticker";
}

TEST_F(HoldingFile, ADamagedFileGivesNoHoldingOrAClippedOne) {
  // Lots at 10 and 30 dollars a share: had the cut second record been counted, the line would read
  // 200 @ 20.00 instead of 100 @ 10.00.
  const std::string two = transactionFile({{"IBM", 100, kEarlier, 1000, 0}, {"IBM", 100, kEarlier + 1, 3000, 0}});
  // The largest single's pattern in both doubles: finite, far beyond any holding.
  std::string huge = recordBytes({"IBM", 0, kEarlier, 0, 0});
  // The shares start at byte 8 of a record and the cost at byte 28. Byte 6 of each double gets
  // 0x7F because its top bit is the sign in MBF: the value has to stay positive, or the case would
  // test a negative holding instead.
  for (std::size_t at : {8u, 28u}) {
    for (std::size_t i = 0; i < 7; ++i) huge[at + i] = static_cast<char>(0xFF);
    huge[at + 6] = 0x7F;
    huge[at + 7] = static_cast<char>(0xFF);
  }
  // Ordinary shares with only the cost replaced, so the average alone is out of range.
  std::string hugeCost = recordBytes({"IBM", 10, kEarlier, 0, 0});
  hugeCost.replace(28, 8, huge.substr(28, 8));
  struct Case {
    const char* what;
    std::string file;
    std::optional<double> shares;  // nothing: no holding
  };
  // The second argument of transactionFile sets the count in the header apart from the records
  // given. A count of 1 with no records makes room for a record built by hand.
  const Case cases[] = {
      {"a count beyond the file: the records there",
       transactionFile({{"IBM", 100, kEarlier, 1000, 0}}, 30000), 100},
      {"a count below the records: only those counted",
       transactionFile({{"IBM", 100, kEarlier, 1000, 0}, {"IBM", 100, kEarlier, 1000, 0}}, 1), 100},
      {"a short last record is not read", two.substr(0, two.size() - 10), 100},
      {"a negative count", transactionFile({{"IBM", 100, kEarlier, 1000, 0}}, -1), std::nullopt},
      {"a count of 0", transactionFile({{"IBM", 100, kEarlier, 1000, 0}}, 0), std::nullopt},
      {"shorter than its header", two.substr(0, 40), std::nullopt},
      {"huge shares and cost", transactionFile({}, 1) + huge, std::nullopt},
      {"a huge cost", transactionFile({}, 1) + hugeCost, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<HoldingLines> lines = shown(c.file);
    if (!c.shares) {
      EXPECT_FALSE(lines.has_value());
    } else {
      ASSERT_TRUE(lines.has_value());
      EXPECT_EQ(lines->shares, std::to_string(static_cast<int>(*c.shares)) + " @ 10.00");
    }
  }
}

// Opening for random access creates a file that is missing, so the reader has to remove it again.
// An empty file that was there beforehand goes the same way.
TEST_F(HoldingFile, AMissingOrUnreadableFileGivesNothing) {
  EXPECT_EQ(readHolding(machine.platform().files, "TRANSACT.POR", "   IBM", kLatest), HoldingTotals{});
  EXPECT_FALSE(machine.fileExists("TRANSACT.POR")) << "the file the open made is removed again";
  EXPECT_EQ(read(""), HoldingTotals{});
  EXPECT_FALSE(machine.fileExists("TRANSACT.POR"));

  const std::string file = transactionFile({{"IBM", 100, kEarlier, 1000, 0}});
  // Three operations with four error codes each: whichever step fails, the result equals a default
  // HoldingTotals. The faults last forever, so each round clears those of the round before.
  for (FileOperation operation : {FileOperation::kOpenRandom, FileOperation::kFileLength, FileOperation::kRead}) {
    for (int code : {61, 67, 70, 71}) {
      SCOPED_TRACE(code);
      machine.faults.clear();
      machine.faults.add(Fault{.operation = operation, .code = code, .callNumber = 1, .forever = true});
      EXPECT_EQ(read(file), HoldingTotals{});
    }
  }
  // A drive that goes away after the header: nothing either, not what was read before.
  machine.faults.clear();
  // The reads before the third succeed, so anything added up by then must be dropped rather than
  // returned as a smaller holding.
  machine.faults.add(Fault{.operation = FileOperation::kRead, .code = 71, .callNumber = 3});
  EXPECT_EQ(read(transactionFile({{"IBM", 1, kEarlier, 1, 0}, {"IBM", 1, kEarlier, 1, 0}})), HoldingTotals{});
  machine.faults.clear();
  EXPECT_EQ(read(file).count, 1) << "the file itself was fine";
}

}  // namespace
}  // namespace qk::entry
