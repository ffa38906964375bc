/*
 * Pins down how numbers and text lie in a fixed-length record, with positions counted from 1. The
 * tests write a field into an 8-byte record and compare the bytes around it too, so a write that
 * spills into a neighbour fails. Reading the field back then shows that the get and put functions
 * agree. Scaling to 16 bits and fields that leave the record are tested at their exact limits.
 */
#include "common/data/binary_fields.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace qk {
namespace {

using Record = std::array<std::uint8_t, 8>;

// For example -319 is 65536 - 319 = 65217, or 0xFEC1, stored as C1 then FE.
TEST(BinaryFields, Int16IsLittleEndianTwosComplementAtOneBasedPositions) {
  struct Case {
    std::int16_t value;
    std::uint8_t low;
    std::uint8_t high;
  };
  const Case cases[] = {{0, 0x00, 0x00},       {64, 0x40, 0x00},      {111, 0x6F, 0x00},
                        {-1, 0xFF, 0xFF},      {-319, 0xC1, 0xFE},    {32767, 0xFF, 0x7F},
                        {-32768, 0x00, 0x80},  {0x1234, 0x34, 0x12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Record record{};
    // The filler differs from zero so that a byte cleared by mistake is noticed; position 3 is
    // record[2] and record[3].
    record.fill(0xEE);
    putInt16(record, 3, c.value);
    EXPECT_EQ(record, (Record{0xEE, 0xEE, c.low, c.high, 0xEE, 0xEE, 0xEE, 0xEE}));
    EXPECT_EQ(getInt16(record, 3), c.value);
  }
  Record record{};
  putInt16(record, 7, -2);  // the last two bytes of the record
  EXPECT_EQ(record[6], 0xFE);
  EXPECT_EQ(record[7], 0xFF);
  EXPECT_EQ(getInt16(record, 7), -2);
}

TEST(BinaryFields, MbfSingleAtAPosition) {
  Record record{};
  EXPECT_EQ(putMbfSingle(record, 5, 1000.0), MbfStatus::kOk);
  // The last byte is the exponent plus 128: 0x8A is 138, so 2 to the 10th. The mantissa 0xFA0000
  // is 250/256, and 1024 * 250/256 = 1000; its top bit gives way to the sign, hence 7A.
  EXPECT_EQ(record, (Record{0, 0, 0, 0, 0x00, 0x00, 0x7A, 0x8A}));
  EXPECT_EQ(getMbfSingle(record, 5), 1000.0F);
  EXPECT_EQ(putMbfSingle(record, 1, std::numeric_limits<double>::infinity()), MbfStatus::kOverflow);
}

TEST(BinaryFields, TextFieldsLeftAndRightAligned) {
  struct Case {
    std::string text;
    std::string left;
    std::string right;
  };
  const Case cases[] = {
      {"IBM", "IBM   ", "   IBM"},
      {"", "      ", "      "},
      {"ABCDEF", "ABCDEF", "ABCDEF"},
      {"ABCDEFGH", "ABCDEF", "ABCDEF"},  // cut at the field's end
      {"A B", "A B   ", "   A B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Record record{};
    record.fill('*');
    putText(record, 2, 6, c.text);
    EXPECT_EQ(getText(record, 1, 8), "*" + c.left + "*");
    // Written over the left-aligned text, so the padding must also blank out what was there; the
    // stars at positions 1 and 8 guard the field's edges.
    putTextRight(record, 2, 6, c.text);
    EXPECT_EQ(getText(record, 1, 8), "*" + c.right + "*");
  }
}

TEST(BinaryFields, TextKeepsEveryByte) {
  Record record{0x00, 0xB3, 0xFF, ' ', 'a', 0x1A, 0x80, 0x7F};
  const std::string text = getText(record, 1, 8);
  ASSERT_EQ(text.size(), 8U);
  Record copy{};
  putText(copy, 1, 8, text);
  EXPECT_EQ(copy, record);
}

TEST(BinaryFields, LeadingBlanksAreDropped) {
  EXPECT_EQ(withoutLeadingBlanks("   IBM"), "IBM");
  EXPECT_EQ(withoutLeadingBlanks("IBM"), "IBM");
  EXPECT_EQ(withoutLeadingBlanks("      "), "");
  EXPECT_EQ(withoutLeadingBlanks(" A B "), "A B ");
}

// The limit applies after rounding: 327.675 * 100 is about 32767.5, which rounds to 32768 and is
// refused, while 32767.36 still fits.
TEST(BinaryFields, ScaledValuesRoundHalvesAwayFromZeroAndRefuseWhatDoesNotFit) {
  struct Case {
    double value;
    int scale;
    std::optional<std::int16_t> stored;
  };
  const Case cases[] = {
      {1.23, 100, 123},
      {327.67, 100, 32767},
      {-99.99, 100, -9999},
      {0.005, 100, 1},        // 0.5 after scaling (0.005 is slightly above in binary)
      {0.015625, 32, 1},      // exactly 0.5: away from zero
      {-0.015625, 32, -1},
      {0.046875, 32, 2},      // exactly 1.5
      {999.9, 32, 31997},
      {-999.9, 32, -31997},
      {1023.98, 32, 32767},   // 32767.36
      {1023.99, 32, std::nullopt},  // 32767.68 rounds to 32768
      {-1024.0, 32, -32768},
      {-1024.02, 32, std::nullopt},
      {327.675, 100, std::nullopt},
      {std::numeric_limits<double>::quiet_NaN(), 100, std::nullopt},
      {std::numeric_limits<double>::infinity(), 32, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(scaleToInt16(c.value, c.scale), c.stored);
  }
}

TEST(BinaryFieldsDeathTest, AFieldOutsideTheRecordStopsTheProgram) {
  Record record{};
  // A 16-bit field at position 8 would need a ninth byte, as would 5 characters from position 5.
  EXPECT_DEATH(getInt16(record, 8), "");
  EXPECT_DEATH(getInt16(record, 0), "");
  EXPECT_DEATH(putText(record, 5, 5, "X"), "");
}

}  // namespace
}  // namespace qk
