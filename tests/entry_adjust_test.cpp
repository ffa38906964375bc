#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/data/index_store.h"
#include "tests/entry_test_fixture.h"

namespace qk {
namespace {

using testing::EntryMachine;
using testing::entryHistory;

// Twelve slots in order, the latest last: slot s closes at 19 + s (slot 11 at 30, slot 12 at
// 31), volume 100, high and low half a dollar off the close.
constexpr int kSlots = 12;

// The selected entry as the index file on disk holds it.
IndexRecord indexOnDisk(EntryMachine& m) {
  SelectedEntry entry;
  IndexReadResult result = IndexReadResult::kMissing;
  EXPECT_TRUE(readSelectedEntry(m.f.machine.platform().files, "", testing::kEntryStamp, entry, result).ok());
  EXPECT_EQ(result, IndexReadResult::kOk);
  return entry.record;
}

// A record as the index file gives it back: texts padded to their fields, values on their scales.
IndexRecord stored(const IndexRecord& record) {
  const IndexRecordBytes bytes = testing::recordBytes(record);
  return decodeIndexRecord(IndexRecordView(bytes.data(), bytes.size()));
}

// The first key wait whose row `r` holds `text`, or -1.
int firstWaitShowing(EntryMachine& m, int r, const std::string& text) {
  const auto& waits = m.keys().waits();
  for (std::size_t i = 0; i < waits.size(); ++i)
    if (waits[i].rowText(r).find(text) != std::string::npos) return static_cast<int>(i);
  return -1;
}

// The slots above the selected (latest) slot were rescaled by `ratio` (or left alone without
// one), the selected slot kept.
void expectAdjusted(const PriceHistory& before, const PriceHistory& after, std::optional<float> ratio) {
  const float r = ratio.value_or(1.0F);
  for (int s = 1; s < kSlots; ++s) {
    SCOPED_TRACE(s);
    const HistorySlot& old = before.slots[static_cast<std::size_t>(s - 1)];
    const HistorySlot& now = after.slots[static_cast<std::size_t>(s - 1)];
    EXPECT_FLOAT_EQ(now.close, old.close * r);
    EXPECT_FLOAT_EQ(now.high, old.high * r);
    EXPECT_FLOAT_EQ(now.low, old.low * r);
    EXPECT_FLOAT_EQ(now.volume, old.volume / r);
    EXPECT_FLOAT_EQ(now.date, old.date);
  }
  EXPECT_EQ(after.slots.back(), before.slots.back());
}

TEST(EntrySplit, RescalesTheSlotsAboveTheSelectorBlock) {
  struct Case {
    const char* what;
    std::string keys;              // after S; N answers the index question, X leaves
    std::optional<float> ratio;    // nothing: the history is as before
    const char* message;           // shown on the message line on the way, or nullptr
    const char* numbersShown;      // row 23, columns 23-43, at "Is this OK" (nullptr: not asked)
  };
  const Case cases[] = {
      {"3 for 2", "3\r2\rYNX", 2.0F / 3.0F, nullptr, "  3.000000 - FOR - 2"},
      {"a 1.05 stock dividend takes 1 as the second number", "1.05\rYNX", 1 / 1.05F, nullptr,
       "  1.050000 - FOR - 1"},
      {"1 for 2 is a reverse split", "1\r2\rYNX", 2.0F, "WARNING - this is a reverse split!", "  1.000000 - FOR - 2"},
      {"2 for 2 is refused and the numbers asked again", "2\r2\r\x1bX", std::nullopt,
       "1.00 ratio illegal, try again.", nullptr},
      {"No at the question asks the numbers again", "3\r2\rN\x1bX", std::nullopt, nullptr,
       "  3.000000 - FOR - 2"},
      {"Esc at the question ends it", "3\r2\r\x1bX", std::nullopt, nullptr, "  3.000000 - FOR - 2"},
      {"an empty first number ends it", "\rX", std::nullopt, nullptr, nullptr},
      {"an empty second number ends it", "3\r\rX", std::nullopt, nullptr, nullptr},
      {"a second number out of range is refused", "3\r21\r\b\b2\rYNX", 2.0F / 3.0F, "Too big or too small.",
       "  3.000000 - FOR - 2"},
      {"a second number with decimals is refused", "3\r1.5\r\b\b\b2\rYNX", 2.0F / 3.0F, "Whole number only.",
       "  3.000000 - FOR - 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EntryMachine m;
    m.writeIndex({m.ibm()});
    const PriceHistory before = entryHistory(kSlots, kSlots);
    m.writeHistory(before);
    m.keys().type("S" + c.keys);
    m.run();
    EXPECT_EQ(m.f.machine.programs.started(), "QKADDEL2");
    expectAdjusted(before, m.historyOnDisk(), c.ratio);
    if (c.message) {
      EXPECT_GE(firstWaitShowing(m, 25, c.message), 0);
    }
    const int asked = firstWaitShowing(m, 23, "Is this OK");
    if (c.numbersShown) {
      ASSERT_GE(asked, 0);
      EXPECT_EQ(m.keys().waits()[static_cast<std::size_t>(asked)].text(23, 23, 20), c.numbersShown);
    } else {
      EXPECT_EQ(asked, -1);
    }
    // The index values were not asked about.
    EXPECT_EQ(indexOnDisk(m), stored(m.ibm()));
  }
}

TEST(EntrySplit, ShowsItsDialogueAndTheRecomputedAverages) {
  EntryMachine m;
  m.writeIndex({m.ibm()});
  PriceHistory before = entryHistory(kSlots, kSlots);
  before.header.averagePeriods[0] = 3;
  m.writeHistory(before);
  m.keys().type("S3\r2\rYNX");
  m.run();
  const auto& waits = m.keys().waits();
  ASSERT_GE(waits.size(), 6u);
  // At the first number.
  EXPECT_EQ(m.f.rowAt(waits[1], 19), "This will adjust all numbers ABOVE the selector block, plus all moving averages.");
  EXPECT_EQ(m.f.rowAt(waits[1], 22), "Note, however, that the second number must be a whole number.");
  EXPECT_EQ(m.f.rowAt(waits[1], 23).substr(0, 40), "Type the numbers here:           - FOR -");
  EXPECT_EQ(waits[1].cursorRow(), 23);
  // The index question, the list already rescaled: slot 11 (row 16) closes at 20 now.
  const int question = firstWaitShowing(m, 19, "Do you want to adjust dividends");
  ASSERT_GE(question, 0);
  const TextScreen& asked = waits[static_cast<std::size_t>(question)];
  EXPECT_EQ(m.f.rowAt(asked, 20), "(Reply N if current values already reflect the split or dividend.)");
  EXPECT_EQ(asked.text(16, 8, 46), "12-17-26     150    20.333    19.667    20.000");
  EXPECT_EQ(m.f.rowAt(asked, 25), "");
  // The latest slot's 3-slot average over 29 × 2/3, 30 × 2/3 and 31.
  const PriceHistory after = m.historyOnDisk();
  EXPECT_NEAR(after.slots.back().firstAverage, (29.0F * 2 / 3 + 30.0F * 2 / 3 + 31.0F) / 3, 1e-4);
  EXPECT_NEAR(after.slots[10].firstAverage, (28.0F + 29.0F + 30.0F) * 2 / 3 / 3, 1e-4);
}

TEST(EntrySplit, NothingAboveTheOldestSlotIsRescaled) {
  EntryMachine m;
  m.writeIndex({m.ibm()});
  const PriceHistory before = entryHistory(kSlots, kSlots);
  m.writeHistory(before);
  m.keys().press(Key::extended(scan::kHome));  // the oldest slot selected
  m.keys().type("S3\r2\rYNX");
  m.run();
  EXPECT_EQ(m.historyOnDisk().slots, before.slots);
}

TEST(EntryDistribution, UsesThePreviousCloseOrTheWeeklyPriceAsBasis) {
  struct Case {
    const char* what;
    bool weekly;
    std::string keys;  // after D
    std::optional<float> ratio;
  };
  const Case cases[] = {
      {"daily: the previous close", false, "1\rYNX", 30.0F / 31.0F},
      {"weekly: an empty price keeps the previous close", true, "1\r\rYNX", 30.0F / 31.0F},
      {"weekly: the typed price", true, "1\r40\rYNX", 40.0F / 41.0F},
      {"weekly: a price below 0.125 ends it", true, "1\r.1\rX", std::nullopt},
      {"weekly: Esc at the price ends it", true, "1\r\x1bX", std::nullopt},
      {"an amount of 0 ends it", false, "0\rX", std::nullopt},
      {"an empty amount ends it", false, "\rX", std::nullopt},
      {"an amount above the previous close is refused", false, "31\r\b\b1\rYNX", 30.0F / 31.0F},
      {"N at the question ends it", false, "1\rNX", std::nullopt},
      {"Esc at the question ends it", false, "1\r\x1bX", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EntryMachine m;
    IndexRecord ibm = m.ibm();
    if (c.weekly) ibm.historySize = 40;
    m.writeIndex({ibm});
    const std::string name = c.weekly ? "WIBM.QKP" : "DIBM.QKP";
    const PriceHistory before = entryHistory(kSlots, kSlots, c.weekly ? 7 : kDailyPeriod);
    m.writeHistory(before, name);
    m.keys().type("D" + c.keys);
    m.run();
    EXPECT_EQ(m.f.machine.programs.started(), "QKADDEL2");
    expectAdjusted(before, m.historyOnDisk(name), c.ratio);
    const int amount = firstWaitShowing(m, 20, "Enter the dollar amount");
    ASSERT_GE(amount, 0);
    const TextScreen& asked = m.keys().waits()[static_cast<std::size_t>(amount)];
    EXPECT_EQ(m.f.rowAt(asked, 20), "Enter the dollar amount of the distribution (0 to  30.000):");
    EXPECT_EQ(firstWaitShowing(m, 22, "asset value on the day before the distribution (optional):") >= 0, c.weekly);
  }
}

TEST(EntryDistribution, NeedsAPreviousClose) {
  struct Case {
    const char* what;
    int holidays;  // the oldest slots made holidays
  };
  const Case cases[] = {{"on the oldest slot", 0}, {"only holidays before", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EntryMachine m;
    m.writeIndex({m.ibm()});
    PriceHistory before = entryHistory(kSlots, kSlots);
    for (int s = 0; s < c.holidays; ++s) {
      HistorySlot& slot = before.slots[static_cast<std::size_t>(s)];
      slot = HistorySlot{slot.date, 0, 0, 0, -1, 0, 0, 0};
    }
    m.writeHistory(before);
    // Home selects the oldest slot; Down past the holidays to the first slot with a close.
    m.keys().press(Key::extended(scan::kHome));
    for (int s = 1; s <= c.holidays; ++s) m.keys().press(Key::extended(scan::kDown));
    m.keys().type("DX");
    m.run();
    EXPECT_GE(firstWaitShowing(m, 25, "Previous closing price not available."), 0);
    EXPECT_EQ(firstWaitShowing(m, 20, "Enter the dollar amount"), -1);
    EXPECT_EQ(m.historyOnDisk().slots, before.slots);
  }
}

// The index values after a split answered Yes at the index question.
TEST(EntryIndexValues, AreRescaledWithinTheirLimitsAndWrittenBack) {
  struct Case {
    const char* what;
    std::string numbers;  // the split's numbers
    float dividend, earnings, limit, goalLow, goalHigh;
    float newDividend, newEarnings, newLimit, newGoalLow, newGoalHigh;
    const char* limitShown;  // row 2 from column 37, 15 characters
  };
  const Case cases[] = {
      {"3 for 2", "3\r2\r", 3, 4.5F, 45, 60, 90, 2, 3, 30, 40, 60, "LIMIT =  30.000"},
      {"1 for 20: the dividend no longer fits", "1\r20\r", 20, 1, 0, 0, 0, 0, 20, 0, 0, 0, "               "},
      {"1 for 2: goals and limit no longer fit", "1\r2\r", 2, -200, 900, 600, 900, 4, 0, 0, 0, 0,
       "               "},
      {"1 for 2: negative earnings within the limit", "1\r2\r", 0, -100, -300, 0, 400, 0, -200, -600, 0, 800,
       "LIMIT =-600.000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EntryMachine m;
    IndexRecord ibm = m.ibm();
    ibm.dividend = c.dividend;
    ibm.earnings = c.earnings;
    ibm.limitPrice = c.limit;
    ibm.goalLow = c.goalLow;
    ibm.goalHigh = c.goalHigh;
    m.writeIndex({ibm});
    m.writeHistory(entryHistory(kSlots, kSlots));
    m.keys().type("S" + c.numbers + "YYX");
    m.run();
    IndexRecord expected = ibm;
    expected.dividend = c.newDividend;
    expected.earnings = c.newEarnings;
    expected.limitPrice = c.newLimit;
    expected.goalLow = c.newGoalLow;
    expected.goalHigh = c.newGoalHigh;
    EXPECT_EQ(indexOnDisk(m), stored(expected));
    EXPECT_EQ(m.last().text(2, 37, 15), c.limitShown);
    EXPECT_EQ(m.f.machine.programs.started(), "QKADDEL2");
  }
}

TEST(EntryIndexValues, NoKeepsTheIndexAndTheHeader) {
  EntryMachine m;
  IndexRecord ibm = m.ibm();
  ibm.limitPrice = 45;
  m.writeIndex({ibm});
  m.writeHistory(entryHistory(kSlots, kSlots));
  m.keys().type("S3\r2\rYN");
  m.run();
  EXPECT_EQ(indexOnDisk(m), stored(ibm));
  // Row 2 as at the start, when the index values were not touched.
  EXPECT_EQ(m.row(2), m.f.rowAt(m.keys().waits().front(), 2));
  EXPECT_NE(m.row(2).find("LIMIT =  45.000"), std::string::npos);
}

TEST(EntryIndexValues, AFailedWriteIsRetriedOrGivenUpWithTheHistoryKept) {
  struct Case {
    const char* what;
    int code;
    std::string answers;  // at the prompts of the index write
    bool indexWritten;
    const char* message;
    const char* yieldShown;  // row 2 from column 68: 2 or 3 dollars on a price of 31
  };
  const Case cases[] = {
      {"write protected, Enter tries again", 70, "\r", true, "Disk write protected-don't use original!",
       "YIELD = 6.45"},
      {"disk full, given up", 61, "\x1by", false, "Data disk is full!", "YIELD = 9.68"},
      {"drive not ready, No shows the prompt again", 71, "\x1bn\r", true, "Disk drive not ready.", "YIELD = 6.45"},
      {"another data folder, given up", 34, "\x1by", false, "Wrong disk in drive, or missing file.", "YIELD = 9.68"},
  };
  // The commits are counted over all files. A run that ends at the index question makes one
  // commit after those before the question: the history written as the terminal goes away. Yes
  // then writes the intent record and the history before the index.
  const int indexCommit = 2 + [] {
    EntryMachine probe;
    probe.writeIndex({probe.ibm()});
    probe.writeHistory(entryHistory(kSlots, kSlots));
    probe.keys().type("S3\r2\rY");
    probe.run();
    return probe.f.machine.faults.calls(FileOperation::kCommit);
  }();
  ASSERT_GT(indexCommit, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EntryMachine m;
    IndexRecord ibm = m.ibm();
    ibm.dividend = 3;
    m.writeIndex({ibm});
    const PriceHistory before = entryHistory(kSlots, kSlots);
    m.writeHistory(before);
    m.f.machine.faults.add(Fault{FileOperation::kCommit, c.code, indexCommit, false, "INDEXFIL"});
    m.keys().type("S3\r2\rYY" + c.answers + "X");
    m.run();
    EXPECT_GE(firstWaitShowing(m, 25, c.message), 0);
    IndexRecord expected = ibm;
    if (c.indexWritten) {
      expected.dividend = 2;
      expected.goalLow = 40;
      expected.goalHigh = 160.0F / 3;
    }
    const IndexRecord onDisk = indexOnDisk(m);
    EXPECT_FLOAT_EQ(onDisk.dividend, expected.dividend);
    EXPECT_NEAR(onDisk.goalHigh, expected.goalHigh, 1.0 / 64);
    // The header shows what the index holds.
    EXPECT_EQ(m.last().text(2, 68, 12), c.yieldShown);
    // The history change stayed and was written at X.
    expectAdjusted(before, m.historyOnDisk(), 2.0F / 3.0F);
  }
}

}  // namespace
}  // namespace qk
