/*
 * Checks that price history files decode, are refused when damaged and encode back to the same
 * bytes, and that their ring of slots converts to and from a window in date order. The helpers at
 * the top lay out header and slot bytes by hand, so the decoder is measured against a layout that
 * does not come from the encoder. Data runs from bytes through decodeHistory to a PriceHistory,
 * through windowFromHistory into a window of 319 dated entries, and back through historyFromWindow
 * and encodeHistory. The tests share only these builders and no state, so their order does not
 * matter.
 */
#include "common/data/history_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace qk {
namespace {

// 16-bit words from `at` (0-based) of a record.
void putWords(std::span<std::uint8_t> bytes, std::size_t at, std::vector<int> words) {
  // Low byte first. Masking the shifted int gives negative numbers their 16-bit two's complement
  // form: -5 becomes FB FF, which the damaged-header cases rely on.
  for (const int word : words) {
    bytes[at] = static_cast<std::uint8_t>(word & 0xFF);
    bytes[at + 1] = static_cast<std::uint8_t>((word >> 8) & 0xFF);
    at += 2;
  }
}

// A current header: N twice, period, latest, three averages, option field.
HistoryRecordBytes currentHeader(int n, int period, int latest, std::vector<int> averages,
                                 const char* option = "    ") {
  // Bytes not written below stay zero. Tests compare whole records with the encoder's output, so
  // the encoder has to leave the bytes after the option field zero too.
  HistoryRecordBytes bytes{};
  std::memcpy(bytes.data(), "QKP2", 4);
  // These five words fill offsets 4 to 13, which puts the two copies of N at offsets 6 and 8 and
  // lets the averages start at 14.
  putWords(bytes, 4, {32, n, n, period, latest});
  putWords(bytes, 14, averages);
  std::memcpy(bytes.data() + 20, option, 4);
  return bytes;
}

// This layout has no leading mark: N is the first word, the period and latest slot follow, and the
// averages end at offset 11. There is no option field, so the decoder has to supply one.
HistoryRecordBytes previousHeader(int n, int period, int latest, std::vector<int> averages) {
  HistoryRecordBytes bytes{};
  putWords(bytes, 0, {n, period, latest});
  putWords(bytes, 6, averages);
  return bytes;
}

// The header is record 0 and slot n is record n, hence the one extra record. The slots are zero
// bytes, which decode as slots with all values 0.
std::vector<std::uint8_t> fileOf(const HistoryRecordBytes& header, std::size_t slotRecords) {
  std::vector<std::uint8_t> bytes(header.begin(), header.end());
  bytes.resize((slotRecords + 1) * kHistoryRecordLength);
  return bytes;
}

// The high and low lie 1 above and below the close, and the three averages equal it, so one close
// value identifies a slot when whole slots are compared.
HistorySlot pricedSlot(float date, float close) {
  return {date, 12.0F, close + 1, close - 1, close, close, close, close};
}

TEST(HistoryHeader, ReadsTheCurrentFormat) {
  HistoryRecordBytes bytes = currentHeader(250, 1, 17, {10, 20, 50}, "   N");
  // Offset 6 holds the first copy of N. With 999 there and 250 at offset 8, a decoder that read
  // the wrong copy would fail the slotCount check and also report too many slots.
  putWords(bytes, 6, {999});  // bytes 7-8: the readers take N from 9-10
  const HistoryHeader header = decodeHistoryHeader(bytes);
  EXPECT_EQ(header.format, HistoryFormat::kCurrent);
  EXPECT_EQ(header.slotCount, 250);
  EXPECT_EQ(header.period, 1);
  EXPECT_EQ(header.latestSlot, 17);
  EXPECT_EQ(header.averagePeriods, (std::array<std::int16_t, 3>{10, 20, 50}));
  EXPECT_EQ(header.optionField, "   N");
  EXPECT_EQ(checkHistoryHeader(header), HistoryHeaderCheck::kValid);
}

TEST(HistoryHeader, ReadsThePreviousFormatAndWritesItBackInTheCurrentOne) {
  const HistoryHeader header = decodeHistoryHeader(previousHeader(100, 7, 100, {4, 13, 26}));
  EXPECT_EQ(header.format, HistoryFormat::kPrevious);
  EXPECT_EQ(header.slotCount, 100);
  EXPECT_EQ(header.period, 7);
  EXPECT_EQ(header.latestSlot, 100);
  EXPECT_EQ(header.averagePeriods, (std::array<std::int16_t, 3>{4, 13, 26}));
  // The older layout stores no options, so the decoder fills in four blanks, the same text that
  // currentHeader uses by default.
  EXPECT_EQ(header.optionField, "    ");
  // The header still says kPrevious here, yet the encoder writes the current layout: header.format
  // records where the data came from and does not choose the output.
  EXPECT_EQ(encodeHistoryHeader(header), currentHeader(100, 7, 100, {4, 13, 26}));
}

// The field has a fixed width on disk. A shorter text is padded with blanks on the right and a
// longer one is cut, so neither can shift or overwrite other bytes of the record.
TEST(HistoryHeader, WritesTheOptionFieldAsFourCharacters) {
  HistoryHeader header = decodeHistoryHeader(currentHeader(31, 1, 1, {0, 0, 0}));
  header.optionField = "N";
  EXPECT_EQ(encodeHistoryHeader(header), currentHeader(31, 1, 1, {0, 0, 0}, "N   "));
  header.optionField = "ABCDEF";
  EXPECT_EQ(encodeHistoryHeader(header), currentHeader(31, 1, 1, {0, 0, 0}, "ABCD"));
}

// A header is valid with N from 1 to 319, latest from 1 to N and a period of 1 or 7. Damage is
// reported ahead of size: 320 slots with latest 0 or period 3 is kDamaged, while 320 slots with
// otherwise good values is kTooManySlots.
TEST(HistoryHeader, PassesOnlyCountsAndPeriodsThatKeepReadersInsideTheSlots) {
  struct Case {
    int n;
    int latest;
    int period;
    HistoryHeaderCheck check;
  };
  constexpr auto kValid = HistoryHeaderCheck::kValid;
  constexpr auto kDamaged = HistoryHeaderCheck::kDamaged;
  constexpr auto kTooMany = HistoryHeaderCheck::kTooManySlots;
  const Case cases[] = {
      {1, 1, 1, kValid},      {31, 31, 1, kValid},    {319, 1, 7, kValid},
      {319, 319, 7, kValid},  {0, 0, 1, kDamaged},    {0, 1, 1, kDamaged},
      {-5, 1, 1, kDamaged},   {10, 0, 1, kDamaged},   {10, 11, 1, kDamaged},
      {10, -1, 1, kDamaged},  {10, 5, 0, kDamaged},   {10, 5, 2, kDamaged},
      {10, 5, -1, kDamaged},  {10, 5, 14, kDamaged},  {320, 1, 1, kTooMany},
      {5000, 320, 7, kTooMany}, {320, 0, 1, kDamaged}, {320, 1, 3, kDamaged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "N " << c.n << " latest " << c.latest << " period "
                                    << c.period);
    const HistoryRecordBytes current = currentHeader(c.n, c.period, c.latest, {0, 0, 0});
    EXPECT_EQ(checkHistoryHeader(decodeHistoryHeader(current)), c.check);
    const HistoryRecordBytes previous = previousHeader(c.n, c.period, c.latest, {0, 0, 0});
    EXPECT_EQ(checkHistoryHeader(decodeHistoryHeader(previous)), c.check);
    // The length is made to agree with N, so a refusal comes from the header check and not from
    // the length check. A negative N gets a file with only the header.
    const auto file = fileOf(current, std::max(c.n, 0));
    EXPECT_EQ(decodeHistory(file).has_value(), c.check == kValid);
  }
}

// Slots are numbered from 1, and the oldest is the one after the latest, wrapping from N to 1.
// With N 5 and latest 3, positions 1 to 5 give slots 4, 5, 1, 2, 3. With latest 5 the ring is
// already in date order.
TEST(HistoryRing, OldestFollowsLatestAndNeighboursWrap) {
  HistoryHeader header;
  header.slotCount = 5;
  header.latestSlot = 3;
  EXPECT_EQ(oldestSlot(header), 4);
  std::vector<int> order;
  for (int position = 1; position <= 5; ++position) {
    order.push_back(chronologicalSlot(header, position));
  }
  EXPECT_EQ(order, (std::vector<int>{4, 5, 1, 2, 3}));

  header.latestSlot = 5;
  EXPECT_EQ(oldestSlot(header), 1);
  EXPECT_EQ(chronologicalSlot(header, 1), 1);
  EXPECT_EQ(chronologicalSlot(header, 5), 5);

  EXPECT_EQ(nextSlot(5, 5), 1);
  EXPECT_EQ(nextSlot(2, 5), 3);
  EXPECT_EQ(previousSlot(1, 5), 5);
  EXPECT_EQ(previousSlot(3, 5), 2);
  // In a ring of one slot, both neighbours are the slot itself.
  EXPECT_EQ(nextSlot(1, 1), 1);
  EXPECT_EQ(previousSlot(1, 1), 1);
}

TEST(HistoryFile, DecodesAWholeFileAndEncodesTheSameBytes) {
  auto file = fileOf(currentHeader(3, 1, 2, {5, 0, 20}, "   N"), 3);
  // Slot 2: 02-14-89, volume 1000, high 10, low 1, close 1.5, averages 0.5, 0, -1.
  const std::uint8_t slot2[32] = {0x80, 0xDA, 0x06, 0x91, 0x00, 0x00, 0x7A, 0x8A,
                                  0x00, 0x00, 0x20, 0x84, 0x00, 0x00, 0x00, 0x81,
                                  0x00, 0x00, 0x40, 0x81, 0x00, 0x00, 0x00, 0x80,
                                  0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x81};
  // Offset 64 skips the header and slot 1, so these 32 bytes become slots[1]: eight values of four
  // bytes each, in the order of HistorySlot's members.
  std::copy(std::begin(slot2), std::end(slot2), file.begin() + 64);
  const std::optional<PriceHistory> history = decodeHistory(file);
  ASSERT_TRUE(history.has_value());
  ASSERT_EQ(history->slots.size(), 3U);
  EXPECT_EQ(history->slots[0], HistorySlot{});
  // A date is stored as the years since 1920 times 1000 plus the day of the year: 1989 gives 69,
  // February 14 is day 45, so 69045.
  EXPECT_EQ(history->slots[1], (HistorySlot{69045, 1000, 10, 1, 1.5F, 0.5F, 0, -1}));
  std::vector<std::uint8_t> again;
  ASSERT_TRUE(encodeHistory(*history, again).ok());
  // Comparing all the bytes also covers what decoding drops, such as the second copy of N in the
  // header.
  EXPECT_EQ(again, file);
}

// Only the header differs between the two formats. The slot records must come through byte for
// byte, which the one nonzero byte in slot 1 makes visible.
TEST(HistoryFile, APreviousFormatFileIsConvertedWhenWritten) {
  auto file = fileOf(previousHeader(2, 7, 1, {4, 0, 0}), 2);
  // The offset is the header's 32 bytes plus 3, the last byte of the four that hold slot 1's date.
  file[32 + 3] = 0x81;  // slot 1 date 1.0 (not a date, but a value all the same)
  const std::optional<PriceHistory> history = decodeHistory(file);
  ASSERT_TRUE(history.has_value());
  std::vector<std::uint8_t> written;
  ASSERT_TRUE(encodeHistory(*history, written).ok());
  auto expected = fileOf(currentHeader(2, 7, 1, {4, 0, 0}), 2);
  expected[32 + 3] = 0x81;
  EXPECT_EQ(written, expected);
}

// Every program writes exactly the header and N slots: a file of any other length, in either
// format, is damaged, never read with zeros past its end or with records left over.
TEST(HistoryFile, AFileOfAnotherLengthThanItsHeaderSaysIsDamaged) {
  for (const bool previous : {false, true}) {
    SCOPED_TRACE(previous ? "previous format" : "current format");
    const HistoryRecordBytes header =
        previous ? previousHeader(4, 1, 4, {0, 0, 0}) : currentHeader(4, 1, 4, {0, 0, 0});
    const auto file = fileOf(header, 4);
    EXPECT_TRUE(decodeHistory(file).has_value());
    // Four slots need 5 records, or 160 bytes. The lengths cover an empty file, part of a header,
    // a header alone, one slot, one byte too few or too many, and one whole record too many.
    for (const std::size_t length : {0UL, 10UL, 32UL, 64UL, 159UL, 161UL, 192UL}) {
      std::vector<std::uint8_t> other = file;
      other.resize(length);  // cut, or padded with zero bytes
      EXPECT_FALSE(decodeHistory(other).has_value()) << length << " bytes";
    }
  }
}

// No value the suite writes comes near 1e9: a slot holding one in either sign, in any of its
// eight values, makes the file damaged; the value just below passes.
TEST(HistoryFile, AValueOfAMagnitudeOf1e9OrMoreIsDamaged) {
  const auto base = fileOf(currentHeader(3, 1, 2, {0, 0, 0}), 3);
  // The limit itself is refused, so the nearest float towards zero is the largest magnitude that
  // must pass.
  const float justBelow = std::nextafter(kHistoryValueLimit, 0.0F);
  // 2^29 and the float below it: the smallest magnitude that the check has to decode, and the
  // largest that it passes by its exponent alone.
  const float twoTo29 = 536870912.0F;
  // The array of pointers below puts the value into one field at a time and leaves the other seven
  // at zero, so a check that missed a field would show up under that field's number.
  for (int field = 0; field < 8; ++field) {
    for (const float value : {kHistoryValueLimit, -kHistoryValueLimit, 4e12F, justBelow, -justBelow, twoTo29,
                              -std::nextafter(twoTo29, 0.0F)}) {
      HistorySlot slot;
      float* const values[] = {&slot.date, &slot.volume, &slot.high, &slot.low, &slot.close,
                               &slot.firstAverage, &slot.middleAverage, &slot.lastAverage};
      *values[field] = value;
      auto file = base;
      // The slot goes into record 2 of the file. Even 4e12 must encode without error here:
      // encodeHistorySlot does not apply the 1e9 limit, and the refusal comes when the file is
      // decoded.
      ASSERT_TRUE(encodeHistorySlot(slot, std::span(file).subspan(64).first<kHistoryRecordLength>()).ok());
      const bool plausible = std::abs(value) < kHistoryValueLimit;
      EXPECT_EQ(decodeHistory(file).has_value(), plausible) << "field " << field << " value " << value;
    }
  }
}

TEST(HistoryFile, RefusesToWriteWhatTheFormatCannotHold) {
  PriceHistory history;
  // The latest slot is given a plausible value so that the number of slots is what gets refused
  // first.
  history.header.latestSlot = 1;
  std::vector<std::uint8_t> bytes{1, 2, 3};
  EXPECT_TRUE(encodeHistory(history, bytes).is(error::kSubscriptOutOfRange));  // no slots
  history.slots.resize(320);
  EXPECT_TRUE(encodeHistory(history, bytes).is(error::kSubscriptOutOfRange));
  history.slots.resize(2);
  // The bad value sits in the second slot, after a header and a first slot that can be written.
  // The final check on bytes therefore shows that a late failure leaves the caller's buffer as it
  // was, with no partial file in it.
  history.slots[1].high = std::numeric_limits<float>::infinity();
  EXPECT_TRUE(encodeHistory(history, bytes).is(error::kOverflow));
  history.slots[1].high = std::numeric_limits<float>::quiet_NaN();
  EXPECT_TRUE(encodeHistory(history, bytes).is(error::kOverflow));
  // The largest float is just under 2^128, finite in memory but too large for the file's number
  // format, so it must be reported as an overflow like infinity and NaN.
  history.slots[1].high = std::numeric_limits<float>::max();  // beyond 2^127
  EXPECT_TRUE(encodeHistory(history, bytes).is(error::kOverflow));
  EXPECT_EQ(bytes, (std::vector<std::uint8_t>{1, 2, 3}));  // unchanged
}

// The sign of the size picks the first letter: negative gives D for daily, positive gives W for
// weekly. The folder text is put in front unchanged, so "A:" gets no separator, and leading blanks
// of the symbol are dropped.
TEST(HistoryFile, NamesFollowTheKindAndTheSymbolWithoutLeadingBlanks) {
  EXPECT_EQ(priceFileName("", "   IBM", -250), "DIBM.QKP");
  EXPECT_EQ(priceFileName("B:\\DATA\\", "   IBM", 52), "B:\\DATA\\WIBM.QKP");
  EXPECT_EQ(priceFileName("A:", "BRK-A+", -31), "A:DBRK-A+.QKP");
  // A "\" of a damaged symbol is kept out of the name's folders.
  EXPECT_EQ(priceFileName("B:\\DATA\\", "  A\\B", -31), "B:\\DATA\\DA/B.QKP");
  IndexRecord record;
  record.symbol = "    GE";
  record.historySize = 100;
  // The overload for an index record takes the symbol and the size from it and follows the same
  // rule: 100 is positive, hence W.
  EXPECT_EQ(priceFileName("C:", record), "C:WGE.QKP");
  EXPECT_EQ(historyRecordOffset(0), 0);
  // Record 0 is the header, so a slot's number is also its record number and slot 319 starts at
  // 319 * 32.
  EXPECT_EQ(historyRecordOffset(319), 319 * 32);
}

Today todayOn(int year, int month, int day) { return todayFrom(CalendarDate{year, month, day}); }

// The latest entry is strictly before today. A daily window steps back over the weekend, and a
// weekly one goes to the nearest earlier Friday, so on a Friday it still ends a week before.
TEST(HistoryWindow, ANewFileEndsOnTheLastTradingDayBeforeToday) {
  struct Case {
    CalendarDate today;
    HistoryKind kind;
    const char* latest;
  };
  const Case cases[] = {
      {{2026, 12, 14}, HistoryKind::kDaily, "12-11-26"},   // Monday: the Friday before
      {{2026, 12, 16}, HistoryKind::kDaily, "12-15-26"},
      {{2026, 12, 19}, HistoryKind::kDaily, "12-18-26"},   // Saturday: the day before
      {{2026, 12, 20}, HistoryKind::kDaily, "12-18-26"},   // Sunday: two days before
      {{2026, 12, 18}, HistoryKind::kWeekly, "12-11-26"},  // Friday: the week before's
      {{2026, 12, 20}, HistoryKind::kWeekly, "12-18-26"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.latest);
    const HistoryWindow window = createWindow(todayFrom(c.today), c.kind);
    EXPECT_EQ(dateText(window.entries.back().date), c.latest);
  }
}

TEST(HistoryWindow, ANewFileOf31SlotsHasEverySlotDatedAndZero) {
  const HistoryWindow window = createWindow(todayOn(2027, 1, 5), HistoryKind::kDaily);
  // Takes the last 31 of the window's entries, so the latest slot is slot 31 and the ring starts
  // out in date order.
  const PriceHistory history = historyFromWindow(window, 31);
  std::vector<std::uint8_t> file;
  ASSERT_TRUE(encodeHistory(history, file).ok());
  ASSERT_EQ(file.size(), 32U * 32U);  // 32 records
  const HistoryHeader header = decodeHistoryHeader(std::span(file).first<32>());
  EXPECT_EQ(header, (HistoryHeader{HistoryFormat::kCurrent, 31, 1, 31, {0, 0, 0}, "    "}));

  const std::optional<PriceHistory> back = decodeHistory(file);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(dateText(back->slots[30].date), "01-04-27");
  // January 1 is a slot like any other weekday: the calendar leaves out weekends, not holidays.
  EXPECT_EQ(dateText(back->slots[29].date), "01-01-27");  // over the weekend and the year
  EXPECT_EQ(dateText(back->slots[28].date), "12-31-26");
  for (std::size_t i = 0; i < back->slots.size(); ++i) {
    const HistorySlot& slot = back->slots[i];
    const std::optional<YearDay> date = yearDayOf(slot.date);
    ASSERT_TRUE(date.has_value()) << i;
    EXPECT_LT(weekday(*date), kSaturday) << i;
    if (i > 0) {
      // Stepping back one day from a slot and then to the nearest trading day must land on the
      // slot before it, so no weekday is missing or repeated.
      EXPECT_EQ(lastTradingDay(stepBack(*date, 1)), *yearDayOf(back->slots[i - 1].date));
    }
    EXPECT_EQ(slot, (HistorySlot{slot.date, 0, 0, 0, 0, 0, 0, 0})) << i;
  }
}

TEST(HistoryWindow, WeeklyDatesAreFridaysSevenDaysApart) {
  const HistoryWindow window = createWindow(todayOn(2026, 12, 16), HistoryKind::kWeekly);
  EXPECT_EQ(window.period, 7);
  // The window has 319 entries and index 318 is the latest. Each lower index is one week older, so
  // 314 lies four weeks before December 11, on November 13.
  EXPECT_EQ(dateText(window.entries[318].date), "12-11-26");
  EXPECT_EQ(dateText(window.entries[317].date), "12-04-26");
  EXPECT_EQ(dateText(window.entries[314].date), "11-13-26");
  for (const HistorySlot& entry : window.entries) EXPECT_EQ(weekday(*yearDayOf(entry.date)), 5);
}

// A daily ring of ten slots dated back from Friday December 18, 2026, kept as the data entry
// program leaves it: the latest slot is slot 3, so slots 4..10 and 1..3 run in date order.
PriceHistory dailyRing() {
  HistoryWindow window;
  // Year 106 is 2026 counted from 1920, and day 352 is December 18.
  fillWindowDates(window, {106, 352});
  PriceHistory history = historyFromWindow(window, 10);
  for (std::size_t i = 0; i < 10; ++i) {
    // Closes run from 20 for the oldest slot to 29 for the latest, so a slot in the wrong place is
    // noticed.
    history.slots[i] = pricedSlot(history.slots[i].date, 20.0F + static_cast<float>(i));
  }
  // Brings chronological slots 8, 9 and 10 to the front as slots 1, 2 and 3 and moves slots 1 to 7
  // on to 4 to 10. latestSlot has to be set to 3 to match, or the dates would no longer follow the
  // ring.
  std::rotate(history.slots.begin(), history.slots.begin() + 7, history.slots.end());
  history.header.latestSlot = 3;
  history.header.averagePeriods = {5, 10, 0};
  history.header.optionField = "   N";
  return history;
}

TEST(HistoryWindow, ReadingARingPutsItsSlotsInDateOrderUpToTheLatest) {
  const PriceHistory ring = dailyRing();
  const std::optional<HistoryWindow> window = windowFromHistory(ring);
  ASSERT_TRUE(window.has_value());
  EXPECT_EQ(window->averagePeriods, (std::array<std::int16_t, 3>{5, 10, 0}));
  EXPECT_EQ(window->optionField, "   N");
  for (int position = 1; position <= 10; ++position) {
    const int slotNumber = chronologicalSlot(ring.header, position);
    const HistorySlot& slot = ring.slots[static_cast<std::size_t>(slotNumber - 1)];
    // Ten slots fill the last ten entries, 309 to 318. Position 1 is slot 4 and belongs in entry
    // 309, position 10 is slot 3 and belongs in entry 318.
    EXPECT_EQ(window->entries[static_cast<std::size_t>(309 + position - 1)], slot) << position;
  }
  // The entry just before the ring's oldest slot has an earlier date and zero values: the window
  // is dated over its whole length, whatever the ring holds.
  EXPECT_EQ(window->entries[308], (HistorySlot{window->entries[308].date, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_LT(window->entries[308].date, window->entries[309].date);

  // Written back with the same size it is the same history, in chronological slot order.
  const PriceHistory rewritten = historyFromWindow(*window, 10);
  EXPECT_EQ(rewritten.header.latestSlot, 10);
  for (int position = 1; position <= 10; ++position) {
    EXPECT_EQ(rewritten.slots[static_cast<std::size_t>(position - 1)],
              ring.slots[static_cast<std::size_t>(chronologicalSlot(ring.header, position) - 1)]);
  }
}

// Slots are matched to window entries by date, not by position. One whose date matches no entry is
// dropped, and the entry for its trading day stays dated with zero values, so bad dates leave gaps
// and do not shift their neighbours.
TEST(HistoryWindow, SlotsOffTheCalendarAreDroppedAndComeBackDatedAndEmpty) {
  PriceHistory ring = dailyRing();
  // Chronological positions 3 and 6 are slots 6 and 9.
  const float lostDate = ring.slots[5].date;
  const float zeroedDate = ring.slots[8].date;
  ring.slots[5].date = 106346;  // Saturday December 12, 2026, between the trading days
  ring.slots[8].date = 0;
  ring.slots[0].date = 106500;  // not a date: dropped as well
  // Day 310 is Friday November 6, 2026, 30 trading days before the latest. It falls inside the
  // window but outside the last ten entries, so the slot is looked up in the window and not in the
  // rewritten history.
  const float otherDate = dayNumberOf(YearDay{106, 310});  // long before the ring, in the window
  ring.slots[1] = pricedSlot(otherDate, 77);

  const std::optional<HistoryWindow> window = windowFromHistory(ring);
  ASSERT_TRUE(window.has_value());
  const PriceHistory rewritten = historyFromWindow(*window, 10);
  EXPECT_EQ(rewritten.slots[2], (HistorySlot{lostDate, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(rewritten.slots[5], (HistorySlot{zeroedDate, 0, 0, 0, 0, 0, 0, 0}));
  // Slot 1 is chronological position 8, which is index 7 after rewriting.
  EXPECT_EQ(rewritten.slots[7].close, 0.0F);  // slot 1's place
  EXPECT_EQ(rewritten.slots[9], ring.slots[2]);  // the latest
  const auto older = std::find_if(window->entries.begin(), window->entries.end(),
                                  [&](const HistorySlot& e) { return e.date == otherDate; });
  ASSERT_NE(older, window->entries.end());
  EXPECT_EQ(older->close, 77.0F);
}

TEST(HistoryWindow, AWindowReachingBefore1921TakesNoSlotsDatedThere) {
  // Latest Friday January 7, 1921: the window's older entries run into 1920 (366 is December
  // 31, 1920), which no slot date can name.
  PriceHistory ring;
  // The period keeps its default, which the expected dates show to be daily: 1003 to 1007 are
  // Monday to Friday in entries 314 to 318, and entry 313 is the Friday before.
  ring.header.slotCount = 3;
  ring.header.latestSlot = 3;
  ring.slots = {pricedSlot(366, 5), pricedSlot(1003, 6), pricedSlot(1007, 7)};
  const std::optional<HistoryWindow> window = windowFromHistory(ring);
  ASSERT_TRUE(window.has_value());
  EXPECT_EQ(window->entries[313].date, 366.0F);
  // The date 366 equals that of the ring's first slot, yet its close of 5 must not be taken over.
  // Matching on the number alone would let it in.
  EXPECT_EQ(window->entries[313].close, 0.0F);
  EXPECT_EQ(window->entries[314].date, 1003.0F);
  EXPECT_EQ(window->entries[314].close, 6.0F);
  EXPECT_EQ(window->entries[318].close, 7.0F);
}

TEST(HistoryWindow, RefusesARingWithoutALatestDateOrWithADamagedHeader) {
  PriceHistory ring = dailyRing();
  // Slot 3 is the latest, and the window is dated back from it. Without its date the other nine
  // slots cannot be placed, so the whole ring is refused, unlike a bad date in another slot.
  ring.slots[2].date = 0;
  EXPECT_FALSE(windowFromHistory(ring).has_value());
  ring = dailyRing();
  ring.header.period = 3;
  EXPECT_FALSE(windowFromHistory(ring).has_value());
  ring = dailyRing();
  ring.slots.pop_back();  // fewer slots than the header says
  EXPECT_FALSE(windowFromHistory(ring).has_value());
}

// A chronological daily history of `n` slots whose closes count up to the latest.
PriceHistory countedHistory(int n) {
  HistoryWindow window;
  fillWindowDates(window, {106, 352});
  PriceHistory history = historyFromWindow(window, n);
  for (int i = 0; i < n; ++i) {
    auto& slot = history.slots[static_cast<std::size_t>(i)];
    // Closes run from 1 for the oldest to n for the latest, so a slot's close is its number and
    // reveals any shift after resizing.
    slot = pricedSlot(slot.date, static_cast<float>(i + 1));
  }
  return history;
}

TEST(HistoryWindow, EnlargingKeepsTheDatedSlotsAsTheMostRecentAndAddsOlderEmptyOnes) {
  const PriceHistory small = countedHistory(100);
  std::vector<std::uint8_t> file;
  ASSERT_TRUE(encodeHistory(small, file).ok());
  // Going through the file bytes proves that a stored history can be enlarged, not just one still
  // in memory.
  const std::optional<HistoryWindow> window = windowFromHistory(*decodeHistory(file));
  ASSERT_TRUE(window.has_value());
  std::vector<std::uint8_t> enlargedFile;
  ASSERT_TRUE(encodeHistory(historyFromWindow(*window, 150), enlargedFile).ok());
  EXPECT_EQ(enlargedFile.size(), 151U * 32U);

  const std::optional<PriceHistory> enlarged = decodeHistory(enlargedFile);
  ASSERT_TRUE(enlarged.has_value());
  EXPECT_EQ(enlarged->header.slotCount, 150);
  EXPECT_EQ(enlarged->header.latestSlot, 150);
  // The 50 added slots are older than the data. At i = 49 the next slot is the first of the
  // original hundred, so the dates are also checked across the join.
  for (std::size_t i = 0; i < 50; ++i) {
    const HistorySlot& slot = enlarged->slots[i];
    ASSERT_TRUE(isDate(slot.date)) << i;
    EXPECT_EQ(slot, (HistorySlot{slot.date, 0, 0, 0, 0, 0, 0, 0})) << i;
    const YearDay next = *yearDayOf(enlarged->slots[i + 1].date);
    EXPECT_EQ(lastTradingDay(stepBack(next, 1)), *yearDayOf(slot.date));
  }
  for (std::size_t i = 0; i < 100; ++i) EXPECT_EQ(enlarged->slots[50 + i], small.slots[i]) << i;
}

TEST(HistoryWindow, ShrinkingKeepsTheMostRecentSlots) {
  const PriceHistory large = countedHistory(150);
  const PriceHistory shrunk = historyFromWindow(*windowFromHistory(large), 100);
  ASSERT_EQ(shrunk.slots.size(), 100U);
  EXPECT_EQ(shrunk.header.latestSlot, 100);
  // Going from 150 to 100 slots drops the 50 oldest, so new slot 1 is old slot 51.
  for (std::size_t i = 0; i < 100; ++i) EXPECT_EQ(shrunk.slots[i], large.slots[50 + i]) << i;
}

// A requested size is brought into the range 1 to 319 and not refused. A size of 0 still gives one
// slot, the latest, since a history without slots could not be written.
TEST(HistoryWindow, SizesOutsideTheWindowAreLimitedToIt) {
  const HistoryWindow window = createWindow(todayOn(2026, 12, 16), HistoryKind::kDaily);
  EXPECT_EQ(historyFromWindow(window, 400).slots.size(), 319U);
  EXPECT_EQ(historyFromWindow(window, 0).slots.size(), 1U);
  EXPECT_EQ(historyFromWindow(window, 0).slots[0], window.entries.back());
}

}  // namespace
}  // namespace qk
