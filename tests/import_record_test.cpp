/*
 * Checks the current-price import from its smallest piece up: a single number, a skipped item, a
 * whole record, and the order of letters that says what the items are. The number and skip readers
 * return where the next item starts, which is how a record is walked from left to right. Tables
 * hold the records with the result expected, and a second table works at the limits of price and
 * volume. Those limit cases are also run through the history import, which must judge them the
 * same way.
 */
#include "update/import_record.h"

#include <gtest/gtest.h>

#include "update/history_record.h"
#include "update/import_readers.h"

namespace qk::update {
namespace {

// `value` is -1 when there is no valid number. `next` is checked for failures too, since a reader
// that stops in the wrong place would spoil the item after it.
struct NumberCase {
  const char* record;
  std::size_t from;
  double value;
  std::size_t next;
};

// "124 3/4,x" is 124 + 3/4 = 124.75 and ends at the comma, position 7. In "125 1500" no slash
// follows the second run, so it is left alone and the next position is 4, where it begins.
const NumberCase kNumberCases[] = {
    {"126", 0, 126, 3},
    {"$126,", 0, 126, 4},
    {"124 3/4,x", 0, 124.75, 7},
    {"12 3/8", 0, 12.375, 6},
    {"3/8", 0, 0.375, 3},
    {"125.125 1", 0, 125.125, 7},
    {".5", 0, 0.5, 2},
    {"4999.9992", 0, 4999.9992, 9},  // in double precision, not yet the single it would be stored as
    {"999499940", 0, 999499940, 9},
    {"125 1500", 0, 125, 4},     // the second run is the next item
    {"125 x", 0, 125, 4},
    {"125 ", 0, 125, 4},
    {"12 9/8", 0, -1, 6},         // the numerator must be below the denominator
    {"12 0/8", 0, -1, 6},
    {"12 123/200", 0, -1, 6},     // a numerator of three digits
    {"12 3/", 0, -1, 4},
    {"12 3/123", 0, -1, 8},
    {"12. ", 0, -1, 3},
    {"12.", 0, -1, 3},
    {"abc", 0, -1, 3},
    {"-7", 0, 7, 2},              // signs are passed over
};

TEST(ImportNumber, DecimalsFractionsAndTheNextItem) {
  for (const NumberCase& c : kNumberCases) {
    SCOPED_TRACE(c.record);
    const ReadNumber number = readImportNumber(c.record, c.from);
    EXPECT_EQ(number.value, c.value);
    EXPECT_EQ(number.next, c.next);
  }
}

// A quoted item ends after its closing quote and the comma behind it, so x at position 8 comes
// next. A bare item ends only at a blank. Without a closing quote the item runs to the end, and a
// start past the end comes back unchanged.
TEST(ImportSkipper, QuotedAndBareItems) {
  EXPECT_EQ(skipImportItem("  \"A B\",x", 0), 8u);
  EXPECT_EQ(skipImportItem("abc,def ghi", 0), 8u);  // commas do not end a bare item
  EXPECT_EQ(skipImportItem("\"open", 0), 5u);
  EXPECT_EQ(skipImportItem("abc", 5), 5u);
}

// An empty `expected` means that the whole record is refused; there is no partly read result.
struct RecordCase {
  const char* what;
  const char* record;
  const char* order;
  std::optional<ImportedPrices> expected;
};

// The ticker must be passed with its blanks, six characters in all, as nothing here pads it. A
// `previous` of 0 stands for a record without a previous close.
ImportedPrices prices(std::string_view ticker, float volume, float high, float low, float close, float previous) {
  ImportedPrices record{{}, ItemValues{volume, high, low, close}, previous};
  ticker.copy(record.ticker.data(), record.ticker.size());
  return record;
}

// In the first record A is the high 126, B the low 124.75, C the close 125.125, P the previous
// close 125 and V the volume 1500. Read as BACPV the low would be 126 and the high 124.75, so the
// record is refused. In "IBM2 125" the 2 is already the close, and 125 is never reached.
const RecordCase kRecordCases[] = {
    {"quoted ticker, commas and fractions", "\"IBM\",126,124 3/4,125 1/8,125,1500", "ABCPV",
     prices("IBM   ", 1500, 126, 124.75F, 125.125F, 125)},
    {"the same record read with bid and ask swapped", "\"IBM\",126,124 3/4,125 1/8,125,1500", "BACPV",
     std::nullopt},
    {"small letters match capitals", "ibm 125 1500", "CV", prices("IBM   ", 1500, 125, 125, 125, 0)},
    {"a close alone stands for high and low", "IBM 125", "C", prices("IBM   ", 0, 125, 125, 125, 0)},
    {"bid and ask without a close: the bid is the close", "IBM 126 124", "AB",
     prices("IBM   ", 0, 126, 124, 124, 0)},
    {"a unit volume rounds to hundreds", "IBM 125 123456", "CU", prices("IBM   ", 1235, 125, 125, 125, 0)},
    {"rejected and skipped items", "IBM \"x y\",open 3 125", "RRSC", prices("IBM   ", 0, 125, 125, 125, 0)},
    {"the order ends at a blank", "IBM 125 abc", "C V", prices("IBM   ", 0, 125, 125, 125, 0)},
    {"a ticker of seven letters", "ABCDEFG 125", "C", std::nullopt},
    {"a digit ends the ticker and starts the first item", "IBM2 125", "C", prices("IBM   ", 0, 2, 2, 2, 0)},
    {"the record ends right after the ticker", "IBM ", "C", std::nullopt},
    {"blanks only", "   \t ", "C", std::nullopt},
    {"a price above 4999.999", "IBM 5000", "C", std::nullopt},
    {"a fractional hundreds volume", "IBM 125 15.5", "CV", std::nullopt},
    {"the largest volume in hundreds", "IBM 125 9994999", "CV", prices("IBM   ", 9994999, 125, 125, 125, 0)},
    {"a volume beyond it", "IBM 125 9995000", "CV", std::nullopt},
    {"units rounding to the largest volume", "IBM 125 999499900", "CU", prices("IBM   ", 9994999, 125, 125, 125, 0)},
    {"a close outside bid and ask", "IBM 126 124 127", "ABC", std::nullopt},
    {"a close with an ask but no bid", "IBM 126 125", "AC", std::nullopt},
    {"a broken fraction", "IBM 12 9/8", "C", std::nullopt},
    {"past the 80th character nothing is read",
     "IBM                                                                             125", "C",
     std::nullopt},
};

TEST(ImportRecord, GrammarAndValueChecks) {
  for (const RecordCase& c : kRecordCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(readPriceRecord(c.record, c.order), c.expected);
  }
}

// The checks work on the number as read, in double precision: a price from 0.001 to 4999.999, a
// volume in hundreds whole and at most 9994999, a volume in shares at most 9994999 hundreds after
// INT(units / 100 + 0.5). Only what passes is stored, as a single.
const RecordCase kBoundaryCases[] = {
    {"the highest price", "IBM 4999.999", "C", prices("IBM   ", 0, 4999.999F, 4999.999F, 4999.999F, 0)},
    {"just above it, though its single is that of 4999.999", "IBM 4999.9992", "C", std::nullopt},
    {"the same for the previous close", "IBM 125 4999.9992", "CP", std::nullopt},
    {"far closer above it", "IBM 4999.99900001", "C", std::nullopt},
    {"the lowest price", "IBM 0.001", "C", prices("IBM   ", 0, 0.001F, 0.001F, 0.001F, 0)},
    {"just below it", "IBM 0.00099999", "C", std::nullopt},
    {"shares whose hundreds round down to the largest volume", "IBM 125 999499940", "CU",
     prices("IBM   ", 9994999, 125, 125, 125, 0)},
    {"the last such number of shares", "IBM 125 999499949.99", "CU", prices("IBM   ", 9994999, 125, 125, 125, 0)},
    {"shares whose hundreds round up beyond it", "IBM 125 999499950", "CU", std::nullopt},
    {"a half rounds up", "IBM 125 250", "CU", prices("IBM   ", 3, 125, 125, 125, 0)},
    {"just below a half rounds down", "IBM 125 249.99", "CU", prices("IBM   ", 2, 125, 125, 125, 0)},
    {"half a hundred is one", "IBM 125 50", "CU", prices("IBM   ", 1, 125, 125, 125, 0)},
    {"less is none", "IBM 125 49.999", "CU", prices("IBM   ", 0, 125, 125, 125, 0)},
    // A single holds 33554450 as 33554448 and 123456749 as 123456752: read as singles, both
    // would round a hundred shares the other way.
    {"shares above 2^25 at a half", "IBM 125 33554450", "CU", prices("IBM   ", 335545, 125, 125, 125, 0)},
    {"shares above 2^26 just below a half", "IBM 125 123456749", "CU", prices("IBM   ", 1234567, 125, 125, 125, 0)},
    {"hundreds a single would take for whole", "IBM 125 1500.0000001", "CV", std::nullopt},
    {"half a hundred over the largest", "IBM 125 9994999.5", "CV", std::nullopt},
};

// The volume limit falls where rounding crosses it: 999499949.99 shares give INT(9994999.4999 +
// 0.5) = 9994999 and pass, while 999499950 give INT(9994999.5 + 0.5) = 9995000 and are refused.
TEST(ImportRecord, RangesAndRoundingOnTheNumberAsRead) {
  for (const RecordCase& c : kBoundaryCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(readPriceRecord(c.record, c.order), c.expected);
    // The history import shares the readers: the same record with a date for the ticker (it has
    // no previous close).
    if (std::string_view(c.order).find('P') != std::string_view::npos) continue;
    // Cuts off the three letters of IBM and keeps the blank after them, so records in this table
    // must start with a ticker of that length. The M put before the order makes the date its first
    // item.
    const std::string dated = std::string("01/13/89").append(std::string_view(c.record).substr(3));
    const auto history = readHistoryRecord(dated, std::string("M") + c.order, 2026);
    EXPECT_EQ(history.has_value(), c.expected.has_value());
    // Both imports must agree on refusal first; only when both took the record are there values to
    // compare.
    if (history && c.expected) {
      EXPECT_EQ(history->values, c.expected->values);
    }
  }
}

// Without a set of letters, addOrderLetter uses the one for prices, which has no M. R and S may
// repeat but C may not, and a refused letter leaves the order as it was.
TEST(ItemOrder, LettersAndChecks) {
  std::string order;
  EXPECT_EQ(addOrderLetter(order, 'M'), kBadItemText);
  for (char letter : std::string_view("RSSC")) EXPECT_EQ(addOrderLetter(order, letter), std::nullopt);
  EXPECT_EQ(addOrderLetter(order, 'C'), kBadItemText);
  EXPECT_EQ(order, "RSSC");
  EXPECT_EQ(checkItemOrder(order), std::nullopt);
  // Six more letters after RSSC fill the order to its limit of ten, so the eleventh is refused
  // although R may repeat.
  for (char letter : std::string_view("RRRRRR")) EXPECT_EQ(addOrderLetter(order, letter), std::nullopt);
  EXPECT_EQ(addOrderLetter(order, 'R'), "Can't move out of the input block.");
  EXPECT_EQ(order.size(), 10u);

  EXPECT_EQ(checkItemOrder("CV"), std::nullopt);
  // A high and low together are enough, since the low then serves as the close. A high with a
  // close but no low is not, nor is a volume alone, and two kinds of volume make a letter wrong.
  EXPECT_EQ(checkItemOrder("ABV"), std::nullopt);
  EXPECT_EQ(checkItemOrder("AC"), kNeedsPricesText);
  EXPECT_EQ(checkItemOrder("V"), kNeedsPricesText);
  EXPECT_EQ(checkItemOrder("CUV"), kBadItemText);
}

}  // namespace
}  // namespace qk::update
