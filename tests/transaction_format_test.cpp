/*
 * Checks the transactions file codec from both sides: entries encoded and decoded again must
 * compare equal, and files built byte by byte by the fixture must decode without the encoder's
 * help. That second path keeps a mistake shared by encoder and decoder from cancelling itself out.
 * Damaged files and oversized values must yield no value at all rather than a partial result.
 */
#include "portfolio/transaction_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/data/binary_fields.h"
#include "common/data/calendar.h"
#include "tests/transactions_fixture.h"

namespace qk::portfolio {
namespace {

std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

TEST(TransactionFormat, EveryKindOfRecordReadsBackAsWritten) {
  PortfolioEntry lot;
  lot.ticker = tickerOf("  AAPL");
  lot.shares = 12.3456;
  lot.bought = dayNumberOf(YearDay{104, 20});
  lot.cost = 1234.56;
  lot.proceeds = 1500.25;
  lot.sold = dayNumberOf(YearDay{104, 90});
  lot.note = "first buy   ";
  PortfolioEntry dividend;
  dividend.kind = EntryKind::kDividend;
  dividend.ticker = tickerOf("AAPL");
  dividend.date = dayNumberOf(YearDay{104, 60});
  dividend.amount = 2750;
  // Copies the dividend's ticker and date, so only kind and amount tell the two entries apart
  // after decoding.
  PortfolioEntry split = dividend;
  split.kind = EntryKind::kSplit;
  split.amount = 1.5;
  const std::vector<PortfolioEntry> entries{lot, dividend, split};
  const auto file = encodeTransactions(entries);
  ASSERT_TRUE(file.has_value());
  // One header record plus one record for each of the three entries; the count stored at position
  // 9 leaves the header out.
  ASSERT_EQ(file->size(), 4 * kRecordLength);
  EXPECT_EQ(getText(*file, 1, 4), "QKPT");
  EXPECT_EQ(getInt16(*file, 9), 3);
  EXPECT_EQ(getInt16(*file, 11), 64);
  EXPECT_EQ(decodeTransactions(*file), entries);
}

TEST(TransactionFormat, AFileMadeByHandReadsAsItsLots) {
  // Only the chart's fields filled, no tag in the header, the kind position 0.
  const std::string file = testing::transactionFile({{"IBM", 100, 60001, 1000, 0}, {"IBM", 50, 60002, 600, 60100}});
  const auto entries = decodeTransactions(bytesOf(file));
  ASSERT_TRUE(entries.has_value());
  ASSERT_EQ(entries->size(), 2u);
  // A sold date of 0 means the lot is still open; 60100 in the second record closes it.
  EXPECT_TRUE((*entries)[0].isOpen());
  EXPECT_TRUE((*entries)[1].isLot());
  EXPECT_FALSE((*entries)[1].isOpen());
  EXPECT_EQ((*entries)[1].sold, 60100);
  EXPECT_TRUE(decodeTransactions({}).value().empty()) << "an empty file is an empty portfolio";
}

TEST(TransactionFormat, ADamagedFileIsRefused) {
  const std::string good = testing::transactionFile({{"IBM", 100, 60001, 1000, 0}});
  std::string unknownKind = good;
  // Offset 64 is the first byte after the 64-byte header, which is the first record's kind.
  unknownKind[64] = 'Q';
  std::string tooMany = testing::transactionFile({{"IBM", 100, 60001, 1000, 0}}, 2);
  std::string negative = testing::transactionFile({}, -1);
  const std::string huge = testing::transactionFile({{"IBM", 1e9, 60001, 1000, 0}});
  const std::string hugeDate = testing::transactionFile({{"IBM", 1, 1e9F, 1000, 0}});
  // Two records under a count of 1: the second holds data, so it can't pass as unused space the
  // way zero bytes do.
  const std::string beyondCount = testing::transactionFile({{"IBM", 100, 60001, 1000, 0}, {"XON", 5, 60002, 50, 0}}, 1);
  struct Case {
    const char* what;
    std::string file;
  };
  const Case cases[] = {
      {"a count beyond the file", tooMany},     {"a negative count", negative},
      {"a record of unknown kind", unknownKind}, {"shares of 1e9", huge},
      {"a date of 1e9", hugeDate},               {"shorter than the header", good.substr(0, 20)},
      {"a record past the count", beyondCount},  {"bytes past the count", good + "x"},
  };
  // The base file must decode first, or the refusals below could come from a fault in the fixture
  // instead of the damage.
  ASSERT_TRUE(decodeTransactions(bytesOf(good)).has_value());
  // Zero bytes past the count are unused space, a whole record of them or part of one.
  for (const std::string& unused : {good + std::string(64, '\0'), good + std::string(10, '\0')}) {
    const auto entries = decodeTransactions(bytesOf(unused));
    ASSERT_TRUE(entries.has_value());
    EXPECT_EQ(entries->size(), 1u);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(decodeTransactions(bytesOf(c.file)).has_value());
  }
}

TEST(TransactionFormat, AValueBeyondTheLimitIsNeverWritten) {
  PortfolioEntry lot;
  lot.ticker = tickerOf("IBM");
  lot.cost = 2e9;
  // One value out of range makes the whole encoding fail, so no file bytes come back.
  EXPECT_FALSE(encodeTransactions({lot}).has_value());
}

}  // namespace
}  // namespace qk::portfolio
