/*
 * Checks how a 64-byte index record is turned into a header or an entry and back, how stamps are
 * drawn, and how the file name and record offsets are formed. Small builders lay out raw bytes by
 * hand, so expected data does not come from the functions under test. Header cases pass through
 * readIndexHeader, and the position limits, refusal, stamp and selection checks then work on the
 * header it gives or on one built directly. Entry cases decode and encode whole records, or
 * replace parts of a record in place. Most tests are tables of input and expected result.
 */
#include "common/data/index_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/fake/fake_machine.h"

namespace qk {
namespace {

// A header record from 16-bit words at bytes 1-2, 3-4, ... (after an optional tag).
IndexRecordBytes headerBytes(const char* tag, std::vector<int> words) {
  // Zero filling matters: tests compare whole records, so bytes that no word reaches must be 0.
  IndexRecordBytes bytes{};
  std::size_t at = 0;
  if (tag != nullptr) {
    // Copies four characters without the terminating null, so the first word after a tag lands at
    // bytes 5-6.
    std::memcpy(bytes.data(), tag, 4);
    at = 4;
  }
  for (const int word : words) {
    // Low byte first, with negatives in two's complement: -3 becomes 0xFD, 0xFF.
    bytes[at] = static_cast<std::uint8_t>(word & 0xFF);
    bytes[at + 1] = static_cast<std::uint8_t>((word >> 8) & 0xFF);
    at += 2;
  }
  return bytes;
}

// Tagged header: length, capacity, N, top, selected, stamp.
IndexRecordBytes tagged(int capacity, int n, int top, int selected, int stamp) {
  // Behind the four tag bytes the length is at bytes 5-6, capacity at 7-8, N at 9-10, top at
  // 11-12, selected at 13-14 and the stamp at 15-16.
  return headerBytes("QKX2", {64, capacity, n, top, selected, stamp});
}

// Builds the header to compare with, or to feed in directly. The casts are needed because brace
// initialization does not accept a narrowing from int to 16 bits.
IndexHeader header(IndexFormat format, int capacity, int n, int top, int selected, int stamp) {
  return {format, static_cast<std::int16_t>(capacity), static_cast<std::int16_t>(n),
          static_cast<std::int16_t>(top), static_cast<std::int16_t>(selected),
          static_cast<std::int16_t>(stamp)};
}

// With N at or below 0 the reader gives N, top and selected as 0 but keeps the stamp. With entries
// present it passes top and selected through unchecked; limiting them is a separate step. The
// previous format has no tag and its count is in the second word; capacity is then taken as 111,
// the position as 1 and 1, and the stamp as 0.
TEST(IndexHeader, ReadsBothFormatsWithTheListPositionAsStored) {
  constexpr auto kCur = IndexFormat::kCurrent;
  constexpr auto kPrev = IndexFormat::kPrevious;
  struct Case {
    const char* what;
    IndexRecordBytes bytes;
    IndexHeader read;
  };
  const Case cases[] = {
      {"empty index", tagged(111, 0, 0, 0, 0), header(kCur, 111, 0, 0, 0, 0)},
      {"N = 0 keeps the stamp", tagged(111, 0, 5, 7, 1234), header(kCur, 111, 0, 0, 0, 1234)},
      {"negative N is 0", tagged(111, -3, 2, 2, 9), header(kCur, 111, 0, 0, 0, 9)},
      {"as stored", tagged(111, 30, 5, 10, -77), header(kCur, 111, 30, 5, 10, -77)},
      {"append line", tagged(111, 30, 18, 31, 1), header(kCur, 111, 30, 18, 31, 1)},
      // Entries that name no security stay so: only the stock select list limits them.
      {"selected 0", tagged(111, 30, 1, 0, 1), header(kCur, 111, 30, 1, 0, 1)},
      {"selected negative", tagged(111, 30, 1, -1, 1), header(kCur, 111, 30, 1, -1, 1)},
      {"selected beyond N + 1", tagged(111, 30, 5, 99, 1), header(kCur, 111, 30, 5, 99, 1)},
      {"top beyond N", tagged(111, 30, 40, 30, 1), header(kCur, 111, 30, 40, 30, 1)},
      {"previous format", headerBytes(nullptr, {0x2020, 12}), header(kPrev, 111, 12, 1, 1, 0)},
      {"previous, empty", headerBytes(nullptr, {0, 0}), header(kPrev, 111, 0, 0, 0, 0)},
      {"previous, negative", headerBytes(nullptr, {0, -2}), header(kPrev, 111, 0, 0, 0, 0)},
      // "x2" read as the count of the previous format: 0x3278.
      {"tag in lower case", headerBytes("qkx2", {64, 111}), header(kPrev, 111, 12920, 1, 1, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(readIndexHeader(c.bytes), c.read);
  }
}

// Selected is limited to 1..N + 1 and top to 1..N, then top moves if the selection is outside the
// 14 lines shown. The new top is selected - 13, but at least 1: selected 20 with top 1 gives 7,
// and selected 4 with top 10 gives 1. Selected 14 with top 1 is still on the last line, so nothing
// moves. With N = 0 both stay 0.
TEST(IndexHeader, TheListPositionIsLimitedSoThatTheListShowsTheSelection) {
  struct Case {
    const char* what;
    int n, top, selected;
    int limitedTop, limitedSelected;
  };
  const Case cases[] = {
      {"as stored", 30, 5, 10, 5, 10},
      {"append line below the list", 30, 17, 31, 18, 31},
      {"top limited to N", 30, 40, 30, 30, 30},
      {"top limited to 1", 30, -4, 3, 1, 3},
      {"selected limited to N + 1", 30, 5, 99, 18, 31},
      {"selected limited to 1", 30, 1, 0, 1, 1},
      {"selected negative", 30, 3, -1, 1, 1},
      {"selected below the list", 30, 1, 20, 7, 20},
      {"selected last line of list", 30, 1, 14, 1, 14},
      {"selected above the list", 30, 10, 4, 1, 4},
      {"no entries: nothing to place", 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    IndexHeader limited = header(IndexFormat::kCurrent, 111, c.n, c.top, c.selected, 1);
    limitListPosition(limited);
    EXPECT_EQ(limited, header(IndexFormat::kCurrent, 111, c.n, c.limitedTop, c.limitedSelected, 1));
  }
}

// Both limits count: 51 entries are refused at capacity 50 although 111 would hold them, and
// capacity 112 is refused even with no entries. The lower-case tag is refused through its count,
// since it reads as previous format with N = 12920.
TEST(IndexHeader, RefusesMoreEntriesThanItsCapacityOrACapacityAbove111) {
  struct Case {
    IndexRecordBytes bytes;
    bool refused;
  };
  const Case cases[] = {
      {tagged(111, 111, 1, 1, 1), false},
      {tagged(111, 112, 1, 1, 1), true},
      {tagged(50, 50, 1, 1, 1), false},
      {tagged(50, 51, 1, 1, 1), true},
      {tagged(112, 0, 0, 0, 1), true},
      {tagged(32767, 10, 1, 1, 1), true},
      {headerBytes(nullptr, {0, 111}), false},
      {headerBytes(nullptr, {0, 112}), true},
      {headerBytes("qkx2", {64, 111}), true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isRefusedIndex(readIndexHeader(c.bytes)), c.refused);
  }
}

TEST(IndexHeader, StampAndSelectedEntryTests) {
  const IndexHeader current = readIndexHeader(tagged(111, 5, 1, 6, 321));
  EXPECT_TRUE(carriesStamp(current, 321));
  EXPECT_FALSE(carriesStamp(current, 322));
  EXPECT_FALSE(hasSelectedEntry(current));  // the append line names no security
  EXPECT_TRUE(hasSelectedEntry(readIndexHeader(tagged(111, 5, 1, 5, 321))));
  EXPECT_FALSE(hasSelectedEntry(readIndexHeader(tagged(111, 0, 1, 1, 321))));
  // A previous-format index has no stamp to match, not even 0.
  EXPECT_FALSE(carriesStamp(readIndexHeader(headerBytes(nullptr, {0, 4})), 0));
  // A new index carries stamp 0 until the next start, and 0 matches 0.
  EXPECT_TRUE(carriesStamp(readIndexHeader(tagged(111, 0, 0, 0, 0)), 0));
}

TEST(IndexHeader, RenewedHeaderWritesAllFieldsAsTheyStandAndConverts) {
  // The 0x4141 words after the count are filler that must not come through as a position; the 1
  // and 1 expected below come from the reader's defaults.
  IndexHeader read = readIndexHeader(headerBytes(nullptr, {0x4141, 12, 0x4141, 0x4141}));
  read.indexStamp = -5;
  const IndexRecordBytes written = renewedIndexHeader(read);
  EXPECT_EQ(written, tagged(111, 12, 1, 1, -5));
  EXPECT_EQ(readIndexHeader(written).format, IndexFormat::kCurrent);

  // With N = 0 renewing still writes the new stamp, where savedIndexHeader would write 0.
  IndexHeader empty = readIndexHeader(tagged(111, 0, 0, 0, 77));
  empty.indexStamp = 78;
  EXPECT_EQ(renewedIndexHeader(empty), tagged(111, 0, 0, 0, 78));  // no zeroing of the stamp
}

// Saving differs from renewing: N at or below 0 writes N, top, selected and stamp as 0, so stamp
// 999 is lost. With entries, a top or selected below 1 resets both, not just the one unset: 20 and
// -1 become 1 and 1. A selection on the append line, 41 with N = 40, is kept.
TEST(IndexHeader, SavedHeaderZeroesBytes9To16WhenEmptyAndSetsAnUnsetPositionTo1) {
  constexpr auto kCur = IndexFormat::kCurrent;
  struct Case {
    const char* what;
    IndexHeader held;
    IndexRecordBytes written;
  };
  const Case cases[] = {
      {"N = 0", header(kCur, 111, 0, 3, 4, 999), tagged(111, 0, 0, 0, 0)},
      {"creation, N = -1", header(kCur, 111, -1, 0, 0, 0), tagged(111, 0, 0, 0, 0)},
      {"N > 0", header(kCur, 111, 40, 20, 41, -300), tagged(111, 40, 20, 41, -300)},
      {"top unset", header(kCur, 111, 40, 0, 30, 8), tagged(111, 40, 1, 1, 8)},
      {"selected unset", header(kCur, 111, 40, 20, -1, 8), tagged(111, 40, 1, 1, 8)},
      {"capacity kept", header(kCur, 60, 2, 1, 2, 8), tagged(60, 2, 1, 2, 8)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const IndexRecordBytes written = savedIndexHeader(c.held);
    EXPECT_EQ(written, c.written);
    // Index 16 is byte 17, the first after the stamp: four tag bytes and six words come before it.
    EXPECT_TRUE(std::all_of(written.begin() + 16, written.end(), [](int b) { return b == 0; }));
  }
}

// The rows fit draw * 65535 - 32768, rounded to the nearest whole number, which covers the 16-bit
// range from -32768 to 32767. A result of 0 or of the stamp read uses up the draw and takes the
// next one, so the last row needs all three of its values.
TEST(IndexStamp, DrawsRoundedValuesNeverZeroNorTheStampRead) {
  struct Case {
    std::vector<double> draws;
    std::int16_t stampRead;
    std::int16_t stamp;
  };
  const Case cases[] = {
      {{0.0}, 5, -32768},
      {{0.99999}, 5, 32766},              // 32766.3
      {{0.999999999}, 5, 32767},
      {{0.5}, 5, -1},                     // -0.5: away from zero
      {{0.75}, 5, 16383},                 // 16383.25
      {{32768.0 / 65535, 0.75}, 5, 16383},  // 0 is drawn again
      {{0.75, 0.75, 0.0}, 16383, -32768},   // equal to the stamp read: drawn again
  };
  for (const Case& c : cases) {
    ScriptedRandom random(c.draws);
    EXPECT_EQ(drawIndexStamp(random, c.stampRead), c.stamp);
  }
}

// When the draws never give a usable value, the result is the stamp read plus 1, passing over 0
// and wrapping at the top: 7 gives 8, -1 gives 1 and 32767 gives -32768. Without such a way out
// the redraw loop would not end here.
TEST(IndexStamp, ASourceThatNeverGivesAUsableValueStillEnds) {
  ScriptedRandom zeros({32768.0 / 65535});  // always rounds to 0
  EXPECT_EQ(drawIndexStamp(zeros, 7), 8);
  ScriptedRandom same({0.5});  // always -1
  EXPECT_EQ(drawIndexStamp(same, -1), 1);
  ScriptedRandom top({0.99999999});  // always 32767
  EXPECT_EQ(drawIndexStamp(top, 32767), -32768);
}

// A record from its three text fields (padded here by hand) and the words from byte 35 on.
IndexRecordBytes recordBytes(std::string exchange, std::string name, std::string symbol,
                             std::vector<int> wordsFrom35) {
  // Exchange and name are padded on the right, and the symbol on the left. The symbol must have at
  // most 6 characters, because 6 - size is an unsigned subtraction.
  exchange.resize(4, ' ');
  name.resize(24, ' ');
  symbol.insert(0, 6 - symbol.size(), ' ');
  const std::string text = exchange + name + symbol;
  IndexRecordBytes bytes{};
  std::memcpy(bytes.data(), text.data(), text.size());
  // The text takes 4 + 24 + 6 = 34 bytes, so index 34 is byte 35. The words are history size, the
  // reserved word at bytes 37-38, dividend, earnings, limit, low goal and high goal, ending at
  // byte 48.
  std::size_t at = 34;
  for (const int word : wordsFrom35) {
    bytes[at] = static_cast<std::uint8_t>(word & 0xFF);
    bytes[at + 1] = static_cast<std::uint8_t>((word >> 8) & 0xFF);
    at += 2;
  }
  return bytes;
}

TEST(IndexRecord, DecodesTheFieldsWithTheirScales) {
  // historySize -250, reserved, dividend 1.48, earnings -0.5, limit 42.5, goals 30 and 75.
  const IndexRecordBytes bytes = recordBytes("NYSE", "INTL BUSINESS MACHINES", "IBM",
                                             {-250, 0, 148, -50, 1360, 960, 2400});
  const IndexRecord entry = decodeIndexRecord(bytes);
  EXPECT_EQ(entry.exchange, "NYSE");
  EXPECT_EQ(entry.securityName, "INTL BUSINESS MACHINES  ");
  EXPECT_EQ(entry.symbol, "   IBM");
  EXPECT_EQ(entry.historySize, -250);
  EXPECT_EQ(entry.dividend, 1.48F);
  EXPECT_EQ(entry.earnings, -0.5F);
  EXPECT_EQ(entry.limitPrice, 42.5F);
  EXPECT_EQ(entry.goalLow, 30.0F);
  EXPECT_EQ(entry.goalHigh, 75.0F);

  // Encoding the decoded entry must give the same 64 bytes; this can hold for the whole record
  // because its reserved bytes are 0.
  IndexRecordBytes again{};
  ASSERT_TRUE(encodeIndexRecord(entry, again).ok());
  EXPECT_EQ(again, bytes);
}

TEST(IndexRecord, EncodesTypedValuesRightAlignsTheSymbolAndRefusesOverflow) {
  IndexRecord entry;
  entry.exchange = "AMEX";
  entry.securityName = "ACME";
  entry.symbol = "IBM";
  entry.historySize = 120;
  entry.dividend = 327.67F;
  entry.earnings = -99.99F;
  entry.limitPrice = -999.9F;
  entry.goalLow = 0;
  entry.goalHigh = 999;
  IndexRecordBytes bytes{};
  ASSERT_TRUE(encodeIndexRecord(entry, bytes).ok());
  // Values are rounded, not cut: -999.9 * 32 = -31996.8 is stored as -31997. 327.67 gives 32767,
  // the largest value a word holds.
  EXPECT_EQ(bytes, recordBytes("AMEX", "ACME", "IBM", {120, 0, 32767, -9999, -31997, 0, 31968}));

  for (float IndexRecord::*field : {&IndexRecord::dividend, &IndexRecord::earnings,
                                    &IndexRecord::limitPrice, &IndexRecord::goalLow,
                                    &IndexRecord::goalHigh}) {
    // Each pass starts from the entry that encoded well above, so a refusal can come from the one
    // changed field alone.
    IndexRecord tooBig = entry;
    tooBig.*field = 1100.0F;  // x32 and x100 are both beyond 16 bits
    // Starting from a blank record exposes a partial write: text or earlier values stored before
    // the overflow was noticed would show up.
    IndexRecordBytes out = blankIndexRecord();
    const Status status = encodeIndexRecord(tooBig, out);
    EXPECT_TRUE(status.is(error::kOverflow));
    EXPECT_EQ(out, blankIndexRecord());  // unchanged
  }
}

// The values are written into an existing record, so the text, history size, the 0x0505 at bytes
// 37-38 and the 0x99 in byte 64 must survive. The changed fields become 0.5 * 100 = 50 and 12.5 *
// 32 = 400, and the untouched 2, 3 and 4 must come back from their decoded fractions exactly.
TEST(IndexRecord, ValuesWriteBackReplacesBytes39To48Only) {
  IndexRecordBytes record = recordBytes("NYSE", "ACME", "ACM", {-31, 0x0505, 1, 2, 3, 4, 5});
  record[63] = 0x99;
  IndexRecord entry = decodeIndexRecord(record);
  entry.dividend = 0.5F;
  entry.goalHigh = 12.5F;
  IndexRecordBytes expected = recordBytes("NYSE", "ACME", "ACM", {-31, 0x0505, 50, 2, 3, 4, 400});
  expected[63] = 0x99;
  ASSERT_TRUE(encodeIndexValues(entry, record).ok());
  EXPECT_EQ(record, expected);
}

TEST(IndexRecord, BlankRecordAndTheEmptyTest) {
  const IndexRecordBytes blank = blankIndexRecord();
  for (std::size_t i = 0; i < 64; ++i) EXPECT_EQ(blank[i], i < 34 ? ' ' : 0) << i;
  // A default-constructed entry and a blank record stand for each other in both directions.
  EXPECT_EQ(decodeIndexRecord(blank), IndexRecord{});
  IndexRecordBytes encoded{};
  ASSERT_TRUE(encodeIndexRecord(IndexRecord{}, encoded).ok());
  EXPECT_EQ(encoded, blank);

  struct Case {
    std::uint8_t lastSymbolByte;
    bool empty;
  };
  for (const Case c : {Case{' ', true}, Case{0, true}, Case{31, true}, Case{'M', false},
                       Case{'!', false}, Case{0xC4, false}}) {
    // The last symbol byte, byte 34, decides alone: the record counts as empty when it is a space
    // or below, even with exchange, name and the rest of the symbol filled in. 0xC4 must count as
    // filled, so the byte has to be compared as unsigned.
    IndexRecordBytes record = recordBytes("NYSE", "ACME", "ACM", {});
    record[33] = c.lastSymbolByte;
    EXPECT_EQ(isEmptyIndexRecord(record), c.empty) << int{c.lastSymbolByte};
  }
}

TEST(IndexRecord, WrittenRecordsAlwaysHaveZeroBytes37To38And49To64) {
  IndexRecordBytes held{};
  // Values 0x80 to 0xBF are all different and none is 0, so a byte that was cleared or moved
  // shows.
  for (std::size_t i = 0; i < held.size(); ++i) held[i] = static_cast<std::uint8_t>(0x80 + i);
  const IndexRecordBytes written = indexRecordToWrite(held);
  for (std::size_t i = 0; i < 64; ++i) {
    const std::size_t position = i + 1;
    const bool reserved = position == 37 || position == 38 || position >= 49;
    EXPECT_EQ(written[i], reserved ? 0 : held[i]) << "byte " << position;
  }
}

// The prefix is put before the name as it stands, with no separator added, so a directory must
// bring its own trailing backslash. A record's offset is its number times 64.
TEST(IndexFile, NameAndRecordOffsets) {
  EXPECT_EQ(indexFileName(""), "INDEXFIL.QKX");
  EXPECT_EQ(indexFileName("B:"), "B:INDEXFIL.QKX");
  EXPECT_EQ(indexFileName("C:\\QK\\DATA\\"), "C:\\QK\\DATA\\INDEXFIL.QKX");
  EXPECT_EQ(indexRecordOffset(0), 0);
  EXPECT_EQ(indexRecordOffset(1), 64);
  EXPECT_EQ(indexRecordOffset(111), 111 * 64);
}

}  // namespace
}  // namespace qk
