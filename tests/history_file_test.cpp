#include "common/screen/history_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/damaged_histories.h"
#include "tests/data_file_fixture.h"

namespace qk {
namespace {

using namespace testing;

constexpr char kName[] = "B:\\DATA\\DIBM.QKP";
constexpr char kOnHost[] = "../diskb/DATA/DIBM.QKP";
constexpr char kMissingText[] = "Price history missing from data disk.";
constexpr char kDamagedText[] = "Price history file is damaged!";
constexpr char kReadingText[] = "Reading price history, one moment please ...";
constexpr char kWritingText[] = "Writing price history, one moment please ...";
// Friday, December 18, 2026.
constexpr YearDay kFriday{106, 352};

// The 16-bit little-endian integer at byte `position` (from 1) of the file.
int int16At(const std::string& file, int position) {
  // The bytes go through unsigned char, since a plain char of 128 or more may be negative and its
  // sign bits would overwrite the high byte. 319 is stored as 63 and 1, and 63 + 1 * 256 gives it
  // back.
  const auto low = static_cast<unsigned char>(file[static_cast<std::size_t>(position - 1)]);
  const auto high = static_cast<unsigned char>(file[static_cast<std::size_t>(position)]);
  return static_cast<std::int16_t>(low | (high << 8));
}

// The values a slot gets from its place in time: position 1 is the oldest.
HistorySlot valuesAt(int position) {
  // Each price and average has its own fraction, so fields stored in the wrong place show up. The
  // fractions are sums of powers of two, which a float holds exactly for positions up to 319; the
  // tests can therefore compare with plain equality.
  HistorySlot slot;
  slot.volume = static_cast<float>(position * 10);
  slot.high = static_cast<float>(position) + 0.5f;
  slot.low = static_cast<float>(position) - 0.25f;
  slot.close = static_cast<float>(position);
  slot.firstAverage = static_cast<float>(position) + 0.125f;
  slot.middleAverage = static_cast<float>(position) + 0.0625f;
  slot.lastAverage = static_cast<float>(position) + 0.03125f;
  return slot;
}

// The trading dates of a history of `period` whose most recent date is `mostRecent`: element
// 318 the most recent.
std::array<float, kWindowEntries> tradingDates(int period, YearDay mostRecent) {
  HistoryWindow window;
  // The period has to be set before the dates are filled, because the window is the only way to
  // tell fillWindowDates whether to step by days or by weeks.
  window.period = static_cast<std::int16_t>(period);
  fillWindowDates(window, mostRecent);
  std::array<float, kWindowEntries> dates{};
  for (std::size_t i = 0; i < dates.size(); ++i) dates[i] = window.entries[i].date;
  return dates;
}

// A ring of `n` slots of consecutive trading dates up to `mostRecent`, the most recent in slot
// `latest`, each slot with the values of its position.
PriceHistory ring(int n, int latest, int period = kDailyPeriod, YearDay mostRecent = kFriday) {
  PriceHistory history;
  history.header.slotCount = static_cast<std::int16_t>(n);
  history.header.period = static_cast<std::int16_t>(period);
  history.header.latestSlot = static_cast<std::int16_t>(latest);
  // The three periods differ and the option field is not blank, so a reader or writer that loses
  // or swaps header fields is noticed.
  history.header.averagePeriods = {5, 10, 20};
  history.header.optionField = "   N";
  history.slots.resize(static_cast<std::size_t>(n));
  const auto dates = tradingDates(period, mostRecent);
  for (int position = 1; position <= n; ++position) {
    HistorySlot slot = valuesAt(position);
    // The dates are taken from the end of the window: with 100 slots, position 1 uses index 219
    // and position 100 uses index 318, the most recent date.
    slot.date = dates[static_cast<std::size_t>(kWindowEntries - n + position - 1)];
    // chronologicalSlot counts from 1, hence the - 1. With 100 slots and the latest in slot 40,
    // position 100 goes to slot 40 and position 1 to slot 41. The header must be complete before
    // this call.
    history.slots[static_cast<std::size_t>(chronologicalSlot(history.header, position) - 1)] = slot;
  }
  return history;
}

std::string fileOf(const PriceHistory& history) {
  std::vector<std::uint8_t> bytes;
  // EXPECT and not ASSERT, because a fatal assertion can only return from a function without a
  // result. A failed encoding is reported and the test goes on with whatever bytes there are.
  EXPECT_TRUE(encodeHistory(history, bytes).ok());
  return std::string(bytes.begin(), bytes.end());
}

std::optional<PriceHistory> decoded(const std::string& file) {
  // The span only points into the string, so the string has to live until decodeHistory returns;
  // the result holds its own slots. An empty optional means that the bytes could not be decoded.
  return decodeHistory(std::span(reinterpret_cast<const std::uint8_t*>(file.data()), file.size()));
}

// A window read from a file, for the writes.
HistoryWindow windowOf(const PriceHistory& history) {
  std::optional<HistoryWindow> window = windowFromHistory(history);
  EXPECT_TRUE(window.has_value());
  // If the history gave no window, the failure is already recorded and a default window keeps the
  // caller running.
  return window.value_or(HistoryWindow{});
}

// ---- createHistoryFile

// The latest slot of a new file lies on the last trading day before today; every slot is dated,
// one trading day (or one week) apart, and holds zeros.
TEST(CreateHistoryFile, DatesTheSlotsBackFromTheLastTradingDayBeforeToday) {
  struct Case {
    const char* name;
    CalendarDate today;
    HistoryKind kind;
    int slots;
    std::vector<float> newestDates;  // the latest slot first
  };
  // Dates are the year since 1900 times 1000 plus the day of the year, so 106345 is Friday,
  // December 11, 2026. In the first row the sixth date jumps from 341, a Monday, to 338, the
  // Friday before. In the weekly row today is itself a Friday and is not used: the latest slot
  // lies a week back.
  const Case cases[] = {
      {"daily on a Monday", {2026, 12, 14}, HistoryKind::kDaily, 31, {106345, 106344, 106343, 106342, 106341, 106338}},
      {"daily on a Saturday", {2026, 12, 19}, HistoryKind::kDaily, 100, {106352, 106351}},
      {"daily on a Sunday", {2026, 12, 20}, HistoryKind::kDaily, 319, {106352, 106351}},
      {"weekly on a Friday", {2026, 12, 18}, HistoryKind::kWeekly, 52, {106345, 106338, 106331}},
  };
  for (const Case& c : cases) {
    DataFileFixture f;
    useDataDiskette(f);
    f.machine.clock.set(c.today);
    // A copy, since createHistoryFile takes the count by reference and may change it; c.slots
    // stays as the value to compare with.
    int slots = c.slots;
    HistoryOutcome outcome{};
    // run tells whether the lambda came to its end. A fatal report, or a prompt with no key left
    // to answer it, ends the program and gives false.
    ASSERT_TRUE(f.run([&](Program& p) {
      outcome = createHistoryFile(p, kName, slots, c.kind, todayFrom(p.platform.clock.today()));
    }));
    EXPECT_EQ(outcome, HistoryOutcome::kDone) << c.name;
    EXPECT_EQ(slots, c.slots) << c.name;
    const std::string file = f.machine.readFile(kOnHost);
    // The header takes one record of 32 bytes like each slot, so 31 slots make 32 * 32 = 1024
    // bytes.
    ASSERT_EQ(file.size(), static_cast<std::size_t>(c.slots + 1) * 32) << c.name;
    // int16At counts bytes from 1 and substr from 0. From byte 1 the header holds the mark, the
    // record length, the slot count in bytes 7 and 9, the period in 11, the latest slot in 13,
    // three average periods from 15, the option field from 21 and eight zero bytes. In a new file
    // the latest slot equals the count, because the slots lie in order of time.
    EXPECT_EQ(file.substr(0, 4), "QKP2") << c.name;
    EXPECT_EQ(int16At(file, 5), 32) << c.name;
    EXPECT_EQ(int16At(file, 7), c.slots) << c.name;
    EXPECT_EQ(int16At(file, 9), c.slots) << c.name;
    EXPECT_EQ(int16At(file, 11), c.kind == HistoryKind::kDaily ? 1 : 7) << c.name;
    EXPECT_EQ(int16At(file, 13), c.slots) << c.name;
    EXPECT_EQ(file.substr(14, 6), std::string(6, '\0')) << c.name;
    EXPECT_EQ(file.substr(20, 4), "    ") << c.name;
    EXPECT_EQ(file.substr(24, 8), std::string(8, '\0')) << c.name;
    const std::optional<PriceHistory> history = decoded(file);
    ASSERT_TRUE(history) << c.name;
    for (std::size_t i = 0; i < c.newestDates.size(); ++i) {
      // The list runs back in time while the slots run forward: for 31 slots, i = 0 looks at index
      // 30 and i = 5 at index 25.
      EXPECT_EQ(history->slots[static_cast<std::size_t>(c.slots) - 1 - i].date, c.newestDates[i]) << c.name << " " << i;
    }
    for (const HistorySlot& slot : history->slots) {
      EXPECT_TRUE(isDate(slot.date)) << c.name;
      // With the date cleared in a copy, one comparison with a default slot covers all the other
      // fields.
      HistorySlot values = slot;
      values.date = 0;
      EXPECT_EQ(values, HistorySlot{}) << c.name;
    }
    // The message has to be on the screen by the time the file is opened, and row 22 must be blank
    // again at the end.
    EXPECT_EQ(f.files.rowsAtOpen.at(0), kWritingText) << c.name;
    EXPECT_EQ(f.row(22), "") << c.name;
  }
}

TEST(CreateHistoryFile, FullDiskLeavesNoFileAndNoSlots) {
  DataFileFixture f;
  useDataDiskette(f);
  // The commit is the step that fails, after the contents have been prepared, so this also checks
  // that nothing half made stays under the file's name.
  f.machine.faults.add(fault(FileOperation::kCommit, 61));
  int slots = 100;
  HistoryOutcome outcome{};
  ASSERT_TRUE(f.run([&](Program& p) {
    outcome = createHistoryFile(p, kName, slots, HistoryKind::kWeekly, todayFrom(p.platform.clock.today()));
  }));
  EXPECT_EQ(outcome, HistoryOutcome::kFull);
  // A count of 0 tells the caller that there is no history file now, in place of the 100 slots it
  // asked for.
  EXPECT_EQ(slots, 0);
  EXPECT_EQ(f.row(25), "Data disk is full!");
  EXPECT_FALSE(f.machine.fileExists(kOnHost));
}

// ---- readWindow

TEST(ReadWindow, PutsTheRingInChronologicalOrderEndingAtEntry319) {
  // Three shapes of the same history: latest in slot 100 is already in order, latest in slot 40
  // starts at slot 41, and latest in slot 1 starts at slot 2. All must give the same window.
  for (const int latest : {100, 40, 1}) {
    DataFileFixture f;
    useDataDiskette(f);
    f.machine.writeFile(kOnHost, fileOf(ring(100, latest)));
    HistoryWindow window;
    HistoryOutcome outcome{};
    ASSERT_TRUE(f.run([&](Program& p) { outcome = readWindow(p, kName, window); }));
    ASSERT_EQ(outcome, HistoryOutcome::kDone) << latest;
    EXPECT_EQ(window.period, 1);
    EXPECT_EQ(window.averagePeriods, (std::array<std::int16_t, 3>{5, 10, 20}));
    EXPECT_EQ(window.optionField, "   N");
    const auto dates = tradingDates(kDailyPeriod, kFriday);
    for (int entry = 1; entry <= kWindowEntries; ++entry) {
      const HistorySlot& got = window.entries[static_cast<std::size_t>(entry - 1)];
      EXPECT_EQ(got.date, dates[static_cast<std::size_t>(entry - 1)]) << latest << " entry " << entry;
      // With 100 slots the data begin at entry 220, which is position 1, and end at entry 319,
      // position 100. Entries 1 to 219 have dates but zeros for values.
      HistorySlot expected = entry > kWindowEntries - 100 ? valuesAt(entry - (kWindowEntries - 100)) : HistorySlot{};
      // The date was compared above; copying it leaves the values for the comparison of whole
      // slots.
      expected.date = got.date;
      EXPECT_EQ(got, expected) << latest << " entry " << entry;
    }
    EXPECT_EQ(f.files.rowsAtOpen.at(0), kReadingText);
    EXPECT_EQ(f.row(22), "");
  }
}

// Records that fit no date of the window are dropped: a slot dated on a Saturday, a slot that
// never got a date. Written back, the file has dated zero slots in their places.
TEST(ReadWindow, DropsSlotsOnWeekendsAndWithoutDate) {
  DataFileFixture f;
  useDataDiskette(f);
  // With the latest in slot 40 of 40, slot numbers and positions are the same, which makes the
  // slots below easy to name.
  const PriceHistory original = ring(40, 40);
  PriceHistory history = original;
  // Slot 36 falls on Monday December 14; dated on the Saturday before it instead. Slot 30 lost
  // its date.
  ASSERT_EQ(history.slots[35].date, 106348.0f);
  history.slots[35].date = 106346;
  history.slots[29].date = 0;
  f.machine.writeFile(kOnHost, fileOf(history));
  HistoryWindow window;
  int slots = 40;
  ASSERT_TRUE(f.run([&](Program& p) {
    // A failed ASSERT in here leaves only the lambda, not the test, so the write is skipped but
    // the checks after the run are still reached.
    ASSERT_EQ(readWindow(p, kName, window), HistoryOutcome::kDone);
    ASSERT_EQ(writeWindow(p, kName, slots, window), HistoryOutcome::kDone);
  }));
  const std::optional<PriceHistory> rewritten = decoded(f.machine.readFile(kOnHost));
  ASSERT_TRUE(rewritten);
  for (int slot = 1; slot <= 40; ++slot) {
    const HistorySlot& got = rewritten->slots[static_cast<std::size_t>(slot - 1)];
    const HistorySlot& was = original.slots[static_cast<std::size_t>(slot - 1)];
    EXPECT_EQ(got.date, was.date) << slot;
    // The original dates are back, since the writer takes dates from the window and not from the
    // records read; only the values of the two dropped slots are lost.
    if (slot == 36 || slot == 30) {
      EXPECT_EQ(got.close, 0) << slot;
      EXPECT_EQ(got.volume, 0) << slot;
    } else {
      EXPECT_EQ(got, was) << slot;
    }
  }
}

// A file of the previous format: the counts from the first bytes; written back in the current
// format with a blank option field.
TEST(ReadWindow, ReadsThePreviousFormatAndTheRewriteConvertsIt) {
  DataFileFixture f;
  useDataDiskette(f);
  PriceHistory history = ring(35, 10, kWeeklyPeriod);
  std::string file = fileOf(history);
  std::string previous(32, '\0');
  // In order: slot count, period, latest slot and the three average periods, as 16-bit integers
  // from the first byte on, low byte first. There is no mark in front of them.
  const int fields[] = {35, 7, 10, 4, 13, 26};
  for (int i = 0; i < 6; ++i) {
    previous[static_cast<std::size_t>(2 * i)] = static_cast<char>(fields[i] & 0xff);
    previous[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>(fields[i] >> 8);
  }
  // Only the header record differs between the formats; the 35 slot records stay as fileOf made
  // them.
  file.replace(0, 32, previous);
  f.machine.writeFile(kOnHost, file);
  HistoryWindow window;
  int slots = 35;
  ASSERT_TRUE(f.run([&](Program& p) {
    ASSERT_EQ(readWindow(p, kName, window), HistoryOutcome::kDone);
    ASSERT_EQ(writeWindow(p, kName, slots, window), HistoryOutcome::kDone);
  }));
  EXPECT_EQ(window.period, 7);
  EXPECT_EQ(window.averagePeriods, (std::array<std::int16_t, 3>{4, 13, 26}));
  const std::string rewritten = f.machine.readFile(kOnHost);
  EXPECT_EQ(rewritten.substr(0, 4), "QKP2");
  EXPECT_EQ(int16At(rewritten, 9), 35);
  EXPECT_EQ(int16At(rewritten, 11), 7);
  // The latest slot was 10 in the old ring. The rewrite lays the slots out from the oldest to the
  // most recent, so the latest is now slot 35.
  EXPECT_EQ(int16At(rewritten, 13), 35);
  EXPECT_EQ(int16At(rewritten, 15), 4);
  EXPECT_EQ(int16At(rewritten, 19), 26);
  EXPECT_EQ(rewritten.substr(20, 4), "    ");
  const std::optional<PriceHistory> back = decoded(rewritten);
  ASSERT_TRUE(back);
  for (int position = 1; position <= 35; ++position) {
    HistorySlot expected = valuesAt(position);
    // The date comes from the slot itself, so the loop compares values: position 1 must be in slot
    // 1, although the old ring started at slot 11.
    expected.date = back->slots[static_cast<std::size_t>(position - 1)].date;
    EXPECT_EQ(back->slots[static_cast<std::size_t>(position - 1)], expected) << position;
  }
}

// No file, an empty one, an open that had to create the file, a file the window cannot hold,
// or a damaged one: the message, and nothing left behind or changed.
TEST(ReadWindow, MissingUnusableOrDamagedFileCancels) {
  struct Case {
    std::string name;
    std::optional<std::string> contents;
    int openCode;
    const char* message = kMissingText;
  };
  std::string over319 = fileOf(ring(319, 319)) + std::string(32, '\0');
  over319[8] = 64;  // bytes 9-10: 320
  over319[9] = 1;
  PriceHistory noLatestDate = ring(40, 40);
  noLatestDate.slots[39].date = 0;
  std::string zeroSlots = fileOf(ring(40, 40));
  zeroSlots[8] = 0;
  zeroSlots[9] = 0;
  std::string latestBeyond = fileOf(ring(40, 40));
  latestBeyond[12] = 41;
  std::string period2 = fileOf(ring(40, 40));
  period2[10] = 2;
  std::vector<Case> cases = {
      {"no file", std::nullopt, 0},
      {"empty file", std::string(), 0},
      {"disk full at the open", std::nullopt, 61},
      {"directory full at the open", std::nullopt, 67},
      {"write protected at the open", std::nullopt, 70},
      {"no slots", zeroSlots, 0, kDamagedText},
      {"latest slot beyond the count", latestBeyond, 0, kDamagedText},
      {"period of 2 days", period2, 0, kDamagedText},
      {"more than 319 slots", over319, 0},
      {"latest slot without a date", fileOf(noLatestDate), 0},
  };
  for (const DamagedHistory& d : testing::damagedHistories(fileOf(ring(100, 60))))
    cases.push_back({d.what, d.bytes, 0, kDamagedText});
  for (const Case& c : cases) {
    DataFileFixture f;
    useDataDiskette(f);
    if (c.contents) f.machine.writeFile(kOnHost, *c.contents);
    if (c.openCode) f.machine.faults.add(fault(FileOperation::kOpenRandom, c.openCode));
    HistoryWindow window;
    window.period = 7;
    HistoryOutcome outcome{};
    ASSERT_TRUE(f.run([&](Program& p) { outcome = readWindow(p, kName, window); }));
    EXPECT_EQ(outcome, HistoryOutcome::kCancelled) << c.name;
    EXPECT_EQ(window.period, 7) << c.name;
    EXPECT_EQ(f.row(25), c.message) << c.name;
    EXPECT_EQ(f.row(22), "") << c.name;
    EXPECT_EQ(f.waits(), 0) << c.name;
    if (c.contents && !c.contents->empty()) {
      EXPECT_TRUE(sameFile(f.machine.readFile(kOnHost), *c.contents)) << c.name;
    } else {
      EXPECT_FALSE(f.machine.fileExists(kOnHost)) << c.name;
    }
  }
}

TEST(ReadWindow, DriveNotReadyPromptsThenRetriesOrCancels) {
  for (const FileOperation operation : {FileOperation::kOpenRandom, FileOperation::kFileLength, FileOperation::kRead}) {
    for (const bool esc : {false, true}) {
      DataFileFixture f;
      useDataDiskette(f);
      f.machine.writeFile(kOnHost, fileOf(ring(50, 20)));
      // The fault strikes once, so after Enter the same operation succeeds.
      f.machine.faults.add(fault(operation, 71));
      press(f, esc);
      HistoryWindow window;
      HistoryOutcome outcome{};
      ASSERT_TRUE(f.run([&](Program& p) { outcome = readWindow(p, kName, window); }));
      const int op = static_cast<int>(operation);
      ASSERT_EQ(f.waits(), 1) << op;
      EXPECT_EQ(f.rowAt(f.wait(0), 25), "Disk drive not ready.") << op;
      // The message about reading is taken down before the prompt appears.
      EXPECT_EQ(f.rowAt(f.wait(0), 22), "") << op;
      EXPECT_EQ(f.rowAt(f.wait(0), 23), kInstruction) << op;
      EXPECT_EQ(f.rowAt(f.wait(0), 24), kPromptLine) << op;
      EXPECT_EQ(outcome, esc ? HistoryOutcome::kCancelled : HistoryOutcome::kDone) << op;
      if (!esc) {
        // Entry 319 is the most recent, position 50 of the ring, whose close is 50.
        EXPECT_EQ(window.entries[318].close, 50) << op;
        // A second open took place, with the message shown again: whichever of the three calls
        // failed, the retry starts over at the open.
        EXPECT_EQ(f.files.rowsAtOpen.at(1), kReadingText) << op;
      }
    }
  }
}

// A data folder that has gone: its message and the prompt, Enter looks again, Esc cancels. A
// name that cannot be a file is a missing file.
TEST(ReadWindow, FolderGoneOrImpossibleNameAtTheOpen) {
  for (const bool esc : {false, true}) {
    DataFileFixture f;
    useDataDiskette(f);
    f.machine.writeFile(kOnHost, fileOf(ring(50, 20)));
    f.machine.faults.add(fault(FileOperation::kOpenRandom, 76));
    press(f, esc);
    HistoryWindow window;
    HistoryOutcome outcome{};
    ASSERT_TRUE(f.run([&](Program& p) { outcome = readWindow(p, kName, window); }));
    ASSERT_EQ(f.waits(), 1) << esc;
    EXPECT_EQ(f.rowAt(f.wait(0), 25), "Invalid disk drive / can't find sub-dir.") << esc;
    EXPECT_EQ(f.rowAt(f.wait(0), 23), kInstruction) << esc;
    EXPECT_EQ(outcome, esc ? HistoryOutcome::kCancelled : HistoryOutcome::kDone) << esc;
  }
  DataFileFixture f;
  useDataDiskette(f);
  f.machine.faults.add(fault(FileOperation::kOpenRandom, 53));
  HistoryWindow window;
  // The slash inside the name is what makes it impossible as a file name. The fault supplies code
  // 53 at the open, and the reader answers as it does for an absent file, without a prompt.
  ASSERT_TRUE(f.run([&](Program& p) { EXPECT_EQ(readWindow(p, "B:\\DATA\\DA/B.QKP", window), HistoryOutcome::kCancelled); }));
  EXPECT_EQ(f.row(25), kMissingText);
  EXPECT_EQ(f.waits(), 0);
}

TEST(ReadWindow, UnexpectedReadErrorGoesToTheFatalReport) {
  DataFileFixture f;
  useDataDiskette(f);
  const std::string before = fileOf(ring(50, 20));
  f.machine.writeFile(kOnHost, before);
  // Code 70 at the open counts as a missing file, but at a read it has no handling of its own and
  // ends the program.
  f.machine.faults.add(fault(FileOperation::kRead, 70));
  // This key answers the wait of the fatal report.
  f.machine.console.esc();
  HistoryWindow window;
  EXPECT_FALSE(f.run([&](Program& p) { readWindow(p, kName, window); }));
  // Row 20 is compared over its first 62 characters, which end with the error code.
  EXPECT_EQ(f.rowAt(f.wait(0), 20).substr(0, 62), std::string(kFatalLine) + "  70");
  EXPECT_TRUE(sameFile(f.machine.readFile(kOnHost), before));
}

// ---- writeWindow

// Enlarging keeps the dated slots as the most recent and adds older dated slots of zeros;
// shrinking keeps the most recent. The file is replaced whole, so it has exactly n + 1 records.
TEST(WriteWindow, EnlargesAndShrinksKeepingTheMostRecentSlots) {
  struct Case {
    int from;
    int to;
  };
  const Case cases[] = {{100, 150}, {150, 100}, {100, 31}, {31, 319}};
  for (const Case& c : cases) {
    DataFileFixture f;
    useDataDiskette(f);
    // The latest slot is put at a third of the ring, for example slot 33 of 100, so the data wrap
    // around in the old file and have to be straightened by the rewrite.
    f.machine.writeFile(kOnHost, fileOf(ring(c.from, c.from / 3)));
    HistoryWindow window;
    int slots = c.to;
    ASSERT_TRUE(f.run([&](Program& p) {
      ASSERT_EQ(readWindow(p, kName, window), HistoryOutcome::kDone);
      ASSERT_EQ(writeWindow(p, kName, slots, window), HistoryOutcome::kDone);
    }));
    const std::string name = std::to_string(c.from) + " to " + std::to_string(c.to);
    EXPECT_EQ(slots, c.to) << name;
    const std::string file = f.machine.readFile(kOnHost);
    ASSERT_EQ(file.size(), static_cast<std::size_t>(c.to + 1) * 32) << name;
    const std::optional<PriceHistory> history = decoded(file);
    ASSERT_TRUE(history) << name;
    EXPECT_EQ(history->header.slotCount, c.to) << name;
    EXPECT_EQ(history->header.latestSlot, c.to) << name;
    EXPECT_EQ(history->header.averagePeriods, (std::array<std::int16_t, 3>{5, 10, 20})) << name;
    EXPECT_EQ(history->header.optionField, "   N") << name;
    const auto dates = tradingDates(kDailyPeriod, kFriday);
    for (int slot = 1; slot <= c.to; ++slot) {
      const HistorySlot& got = history->slots[static_cast<std::size_t>(slot - 1)];
      // Its position in the old history: 1 the oldest, c.from the latest.
      const int position = c.from - (c.to - slot);
      // From 100 to 150, slot 50 gives position 0 and must be zeros, while slot 51 gives position
      // 1. From 150 to 100, slot 1 gives position 51, so the 50 oldest are gone.
      HistorySlot expected = position >= 1 ? valuesAt(position) : HistorySlot{};
      expected.date = dates[static_cast<std::size_t>(kWindowEntries - c.to + slot - 1)];
      EXPECT_EQ(got, expected) << name << " slot " << slot;
    }
    // Open 0 belongs to readWindow, open 1 to writeWindow.
    EXPECT_EQ(f.files.rowsAtOpen.at(1), kWritingText) << name;
    EXPECT_EQ(f.row(22), "") << name;
  }
}

// Drive not ready: at the open Esc gives up; while the records are written Esc gives the write
// up only after Yes, the old file kept.
TEST(WriteWindow, DriveNotReadyRetriesOrCancelsByWhereItHappened) {
  struct Case {
    FileOperation operation;
    bool escCancels;
  };
  // The first two operations come before any new contents are written, so Esc is enough there. The
  // other three belong to the writing itself and lead to the question.
  const Case cases[] = {{FileOperation::kOpenRandom, true}, {FileOperation::kFileLength, true},
                        {FileOperation::kTruncate, false}, {FileOperation::kWrite, false},
                        {FileOperation::kCommit, false}};
  const std::string before = fileOf(ring(60, 60));
  for (const Case& c : cases) {
    DataFileFixture f;
    useDataDiskette(f);
    f.machine.writeFile(kOnHost, before);
    f.machine.faults.add(fault(c.operation, 71));
    // The y answers the question after Esc. Where Esc alone cancels, it stays unread, and the
    // count of waits shows that no question was asked.
    f.machine.console.esc().type("y");
    int slots = 80;
    HistoryOutcome outcome{};
    ASSERT_TRUE(f.run([&](Program& p) { outcome = writeWindow(p, kName, slots, windowOf(ring(60, 60))); }));
    const int op = static_cast<int>(c.operation);
    ASSERT_EQ(f.waits(), c.escCancels ? 1 : 2) << op;
    EXPECT_EQ(f.rowAt(f.wait(0), 25), "Disk drive not ready.") << op;
    EXPECT_EQ(f.rowAt(f.wait(0), 23), kInstruction) << op;
    EXPECT_EQ(outcome, c.escCancels ? HistoryOutcome::kCancelled : HistoryOutcome::kGivenUp) << op;
    // Giving up keeps the requested count; only the full disk or directory sets it to 0.
    EXPECT_EQ(slots, 80) << op;
    EXPECT_TRUE(sameFile(f.machine.readFile(kOnHost), before)) << op;
  }
}

// No room for a new file, or at the open: the message, the slots reported as 0; a file that was
// there stays as it was, and one that the write created is removed. (Rewriting an existing file
// gets the write trap instead.)
TEST(WriteWindow, FullDiskOrDirectoryReportsNoSlots) {
  struct Case {
    int code;
    const char* message;
  };
  const Case cases[] = {{61, "Data disk is full!"}, {67, "Diskette directory is full!"}};
  const std::string before = fileOf(ring(60, 30));
  for (const Case& c : cases) {
    for (const FileOperation operation : {FileOperation::kOpenRandom, FileOperation::kWrite, FileOperation::kCommit}) {
      for (const bool existed : {true, false}) {
        if (existed && operation != FileOperation::kOpenRandom) continue;
        DataFileFixture f;
        useDataDiskette(f);
        if (existed) f.machine.writeFile(kOnHost, before);
        f.machine.faults.add(fault(operation, c.code));
        // Any count other than 0 would do here; it must be seen to change to 0.
        int slots = 200;
        HistoryOutcome outcome{};
        ASSERT_TRUE(f.run([&](Program& p) { outcome = writeWindow(p, kName, slots, windowOf(ring(60, 30))); }));
        const std::string where = std::to_string(c.code) + " at " + std::to_string(static_cast<int>(operation)) +
                                  (existed ? " over a file" : " new");
        EXPECT_EQ(outcome, HistoryOutcome::kFull) << where;
        EXPECT_EQ(slots, 0) << where;
        EXPECT_EQ(f.row(25), c.message) << where;
        EXPECT_EQ(f.row(22), "") << where;
        EXPECT_EQ(f.waits(), 0) << where;
        // One comparison for both starts: a file that existed is still there, and one that did not
        // has not been left behind.
        EXPECT_EQ(f.machine.fileExists(kOnHost), existed) << where;
        if (existed) {
          EXPECT_TRUE(sameFile(f.machine.readFile(kOnHost), before)) << where;
        }
      }
    }
  }
}

TEST(WriteWindow, OtherErrorsGoToTheFatalReport) {
  const std::string before = fileOf(ring(60, 30));
  struct Case {
    FileOperation operation;
    int code;
  };
  const Case cases[] = {{FileOperation::kOpenRandom, 58}, {FileOperation::kCommit, 58}};
  for (const Case& c : cases) {
    DataFileFixture f;
    useDataDiskette(f);
    f.machine.writeFile(kOnHost, before);
    f.machine.faults.add(fault(c.operation, c.code));
    f.machine.console.esc();
    int slots = 60;
    EXPECT_FALSE(f.run([&](Program& p) { writeWindow(p, kName, slots, windowOf(ring(60, 30))); })) << c.code;
    EXPECT_EQ(f.rowAt(f.wait(0), 20).substr(0, 62), std::string(kFatalLine) + "  " + std::to_string(c.code));
    EXPECT_TRUE(sameFile(f.machine.readFile(kOnHost), before)) << c.code;
  }
}

// Rewriting an existing file on a full disk or directory or a write-protected diskette: the
// code's message and the prompt. Enter writes again; Esc and Yes give the write up with the old
// file and the slots as asked, Esc and No show the prompt again.
TEST(WriteWindow, ExistingFileWriteErrorsGetTheWriteTrap) {
  const std::string before = fileOf(ring(60, 30));
  // Each error is met with each answer. The keys of an answer are typed ahead, and its written
  // flag tells whether they lead to another attempt or to giving up.
  for (const WriteError& c : kWriteErrors) {
    for (const TrapAnswer& a : kTrapAnswers) {
      DataFileFixture f;
      useDataDiskette(f);
      f.machine.writeFile(kOnHost, before);
      // The commit fails once, so an answer that writes again succeeds at the second attempt.
      f.machine.faults.add(fault(FileOperation::kCommit, c.code));
      f.machine.console.type(a.keys);
      int slots = 90;
      HistoryOutcome outcome{};
      const std::string where = std::to_string(c.code) + " " + a.keys;
      ASSERT_TRUE(f.run([&](Program& p) { outcome = writeWindow(p, kName, slots, windowOf(ring(60, 30))); })) << where;
      EXPECT_EQ(f.rowAt(f.wait(0), 25), c.message) << where;
      EXPECT_EQ(f.rowAt(f.wait(0), 23), kInstruction) << where;
      EXPECT_EQ(slots, 90) << where;
      if (!a.written) {
        EXPECT_EQ(outcome, HistoryOutcome::kGivenUp) << where;
        // The first wait is the prompt; the second is the question that follows Esc.
        EXPECT_EQ(f.rowAt(f.wait(1), 25), kGiveUpQuestion) << where;
        EXPECT_TRUE(sameFile(f.machine.readFile(kOnHost), before)) << where;
      } else {
        EXPECT_EQ(outcome, HistoryOutcome::kDone) << where;
        // 90 slots and the header, where the old file had 61 records.
        EXPECT_EQ(f.machine.readFile(kOnHost).size(), 91u * 32u) << where;
      }
    }
  }
}

// The ring writer of the data entry and price update programs, with the same trap.
TEST(SaveHistoryRing, WriteErrorsRetryOrGiveUpWithTheOldFile) {
  const std::string before = fileOf(ring(60, 30));
  const PriceHistory changed = ring(60, 31);
  for (const int code : {61, 67, 70, 71, 76, 34}) {
    for (const TrapAnswer& a : kTrapAnswers) {
      DataFileFixture f(ProgramKind::kDataEntry);
      useDataDiskette(f);
      f.machine.writeFile(kOnHost, before);
      f.machine.faults.add(fault(FileOperation::kCommit, code));
      f.machine.console.type(a.keys);
      HistoryOutcome outcome{};
      const std::string where = std::to_string(code) + " " + a.keys;
      ASSERT_TRUE(f.run([&](Program& p) { outcome = saveHistoryRing(p, kName, changed); })) << where;
      EXPECT_EQ(f.rowAt(f.wait(0), 23), "Insert the correct DATA diskette in drive B and close the door.") << where;
      if (!a.written) {
        EXPECT_EQ(outcome, HistoryOutcome::kGivenUp) << where;
        EXPECT_TRUE(sameFile(f.machine.readFile(kOnHost), before)) << where;
      } else {
        EXPECT_EQ(outcome, HistoryOutcome::kDone) << where;
        EXPECT_TRUE(sameFile(f.machine.readFile(kOnHost), fileOf(changed))) << where;
      }
    }
  }
  DataFileFixture f(ProgramKind::kDataEntry);
  useDataDiskette(f);
  f.machine.faults.add(fault(FileOperation::kCommit, 58));
  f.machine.console.esc();
  EXPECT_FALSE(f.run([&](Program& p) { saveHistoryRing(p, kName, changed); }));
  EXPECT_EQ(f.rowAt(f.wait(0), 20).substr(0, 20), "PROGRAM QKENTRY2.54 ");
}

// Makes the first, second and later calls of an operation fail in turn, once or from then on,
// until a run gets by without reaching the fault. Whatever the outcome, the disk must hold either
// the complete old state or the complete new file.
TEST(WriteWindowFaultLoop, EveryFailingCallEndsInTheTrapsOutcomeWithAWholeFile) {
  const HistoryWindow window = windowOf(ring(120, 50));
  std::string after;
  {
    DataFileFixture f;
    useDataDiskette(f);
    int slots = 150;
    ASSERT_TRUE(f.run([&](Program& p) { ASSERT_EQ(writeWindow(p, kName, slots, window), HistoryOutcome::kDone); }));
    // The bytes of an undisturbed write serve as the expected new file; every later run starts
    // from the same window and asks for the same 150 slots.
    after = f.machine.readFile(kOnHost);
  }
  const std::optional<std::string> starts[] = {fileOf(ring(90, 90)), std::nullopt};
  for (const std::optional<std::string>& before : starts) {
    for (const FileOperation operation : {FileOperation::kOpenRandom, FileOperation::kCommit}) {
      for (const int code : {61, 67, 70, 71}) {
        for (const bool forever : {false, true}) {
          // There is no upper limit in the loop head, because the number of calls is left to the
          // code under test; the run without a fired fault ends it.
          for (int call = 1;; ++call) {
            DataFileFixture f;
            useDataDiskette(f);
            if (before) f.machine.writeFile(kOnHost, *before);
            f.machine.faults.add(fault(operation, code, call, forever));
            // A fault that strikes once needs a single Enter. With a lasting fault the four keys
            // run out, which ends a program that would otherwise prompt without end.
            for (int key = 0; key < 4; ++key) f.machine.console.enter();
            int slots = 150;
            HistoryOutcome outcome{};
            const bool returned = f.run([&](Program& p) { outcome = writeWindow(p, kName, slots, window); });
            const std::string where = std::string(before ? "over a file, " : "new file, ") + "operation " +
                                      std::to_string(static_cast<int>(operation)) + " code " + std::to_string(code) +
                                      " call " + std::to_string(call) + (forever ? " for ever" : " once");
            const bool exists = f.machine.fileExists(kOnHost);
            const std::string onDisk = f.machine.readFile(kOnHost);
            // Where there was no file, the old state is its absence.
            const bool isOld = before ? exists && onDisk == *before : !exists;
            const bool isNew = exists && onDisk == after;
            EXPECT_TRUE(isOld || isNew) << where;
            // The call number is now beyond the calls that a write makes, so nothing was disturbed
            // and the new file must be there.
            if (f.machine.faults.fired() == 0) {
              EXPECT_TRUE(returned && isNew) << where;
              break;
            }
            // A prompt that Enter answers: a drive not ready, a write-protected diskette (at the
            // open a file that cannot be created, at the commit the write trap), and the write
            // trap of an existing file. Otherwise a new file did not fit.
            const bool prompted =
                code == 71 || code == 70 || (operation == FileOperation::kCommit && before.has_value());
            if (prompted && !forever) {
              EXPECT_TRUE(returned && outcome == HistoryOutcome::kDone && isNew) << where;
            } else if (prompted) {
              EXPECT_TRUE(!returned && isOld) << where;  // the keys ran out at the prompt
            } else {
              EXPECT_TRUE(returned && outcome == HistoryOutcome::kFull && slots == 0 && isOld) << where;
            }
            // Stops the loop with a failure if the fault keeps firing at ever higher call numbers.
            ASSERT_LT(call, 10) << where;
          }
        }
      }
    }
  }
}

// A commit stopped as by a kill at every byte of the new contents leaves the old file whole.
TEST(WriteWindowCrash, StopAtEveryByteLeavesTheOldFile) {
  const std::string before = fileOf(ring(319, 200));
  const HistoryWindow window = windowOf(ring(319, 200));
  // One fixture serves all the stops, so each run finds the file as the run before left it.
  DataFileFixture f;
  useDataDiskette(f);
  f.machine.writeFile(kOnHost, before);
  // 100 slots of 32 bytes and the header make 3232 bytes. The last stop lies after all of them,
  // and even then the old file has to be in place.
  const std::int64_t size = 100 * 32 + 32;
  for (int commit = 1;; ++commit) {
    bool fired = false;
    for (std::int64_t stopAt = -1; stopAt <= size; ++stopAt) {
      // The faults of earlier stops have to go first, or they would strike in this run too.
      f.machine.faults.clear();
      Fault crash = fault(FileOperation::kCommit, 71, commit);
      crash.afterBytes = stopAt;
      crash.crash = true;
      f.machine.faults.add(crash);
      int slots = 100;
      // No key answers the prompt that follows: the program ends there, as if killed.
      const bool returned = f.run([&](Program& p) { writeWindow(p, kName, slots, window); });
      // With no fault fired, the write has fewer commits than the number tried. That run may well
      // have replaced the old file, so no further stop may follow it; fired stays false and the
      // outer loop ends too.
      if (f.machine.faults.fired() == 0) break;
      fired = true;
      EXPECT_FALSE(returned);
      // ASSERT and not EXPECT: once the old file is damaged, the remaining stops would compare
      // against a wrong start.
      ASSERT_TRUE(sameFile(f.machine.readFile(kOnHost), before)) << "commit " << commit << " stopped at " << stopAt;
    }
    if (!fired) break;
    ASSERT_LT(commit, 5);
  }
}

// ---- The ring of the data entry and price update programs

TEST(HistoryRing, WritesAndReadsTheRingInFileOrder) {
  // These functions work on the files directly and hand back a status, where readWindow and
  // writeWindow take the program and show messages and prompts.
  DataFileFixture f(ProgramKind::kDataEntry);
  useDataDiskette(f);
  const PriceHistory history = ring(77, 23, kWeeklyPeriod);
  ASSERT_TRUE(writeHistoryRing(f.files, kName, history).ok());
  // The latest slot stays at 23: unlike writeWindow, the ring writer does not put the slots in
  // order of time.
  EXPECT_TRUE(sameFile(f.machine.readFile(kOnHost), fileOf(history)));
  PriceHistory read;
  RingReadResult result{};
  ASSERT_TRUE(readHistoryRing(f.files, kName, read, result).ok());
  EXPECT_EQ(result, RingReadResult::kOk);
  EXPECT_EQ(read, history);
  // A smaller ring replaces the file whole.
  ASSERT_TRUE(writeHistoryRing(f.files, kName, ring(31, 31)).ok());
  // 31 slots and the header are 1024 bytes. The ring of 77 took 2496, so no records of it remain
  // behind the new ones.
  EXPECT_EQ(f.machine.readFile(kOnHost).size(), 32u * 32u);
}

// A damaged file is a result of its own, distinct from a missing one, and stays as it is.
TEST(HistoryRing, ReadTellsMissingDamagedAndTooManySlots) {
  struct Case {
    std::string name;
    std::optional<std::string> contents;
    RingReadResult result;
  };
  std::string over319 = fileOf(ring(319, 319)) + std::string(32, '\0');
  over319[8] = 64;  // 320 slots
  over319[9] = 1;
  std::string latestZero = fileOf(ring(40, 40));
  latestZero[12] = 0;
  std::string period3 = fileOf(ring(52, 7, kWeeklyPeriod));
  period3[10] = 3;
  const std::string full = fileOf(ring(100, 50));
  std::vector<Case> cases = {
      {"no file", std::nullopt, RingReadResult::kMissing},
      {"empty file", std::string(), RingReadResult::kMissing},
      {"a good file", full, RingReadResult::kOk},
      {"latest slot 0 of 40", latestZero, RingReadResult::kDamaged},
      {"period 3", period3, RingReadResult::kDamaged},
      {"320 slots", over319, RingReadResult::kTooManySlots},
      // Too big is told by the header alone: the file is never read past 319 slots.
      {"320 slots, short", over319.substr(0, 40 * 32), RingReadResult::kTooManySlots},
      {"short file", full.substr(0, 51 * 32 + 7), RingReadResult::kDamaged},
  };
  for (const DamagedHistory& d : testing::damagedHistories(full)) cases.push_back({d.what, d.bytes, RingReadResult::kDamaged});
  for (const Case& c : cases) {
    DataFileFixture f(ProgramKind::kDataEntry);
    useDataDiskette(f);
    if (c.contents) f.machine.writeFile(kOnHost, *c.contents);
    PriceHistory read = ring(31, 31);
    const PriceHistory before = read;
    RingReadResult result{};
    ASSERT_TRUE(readHistoryRing(f.files, kName, read, result).ok()) << c.name;
    EXPECT_EQ(result, c.result) << c.name;
    if (c.contents && !c.contents->empty()) {
      EXPECT_TRUE(sameFile(f.machine.readFile(kOnHost), *c.contents)) << c.name;
    } else {
      EXPECT_FALSE(f.machine.fileExists(kOnHost)) << c.name;
    }
    if (c.result == RingReadResult::kOk) {
      EXPECT_EQ(read, ring(100, 50)) << c.name;
    } else {
      EXPECT_EQ(read, before) << c.name;
    }
  }
}

TEST(HistoryRing, HostErrorsReachTheCallerAndLeaveTheOldFile) {
  DataFileFixture f(ProgramKind::kPriceUpdate);
  useDataDiskette(f);
  const std::string before = fileOf(ring(60, 10));
  f.machine.writeFile(kOnHost, before);
  PriceHistory read;
  RingReadResult result{};
  f.machine.faults.add(fault(FileOperation::kRead, 71));
  EXPECT_EQ(readHistoryRing(f.files, kName, read, result).code(), 71);
  f.machine.faults.add(fault(FileOperation::kCommit, 61));
  EXPECT_EQ(writeHistoryRing(f.files, kName, ring(60, 11)).code(), 61);
  EXPECT_TRUE(sameFile(f.machine.readFile(kOnHost), before));
  // A ring that no file can hold is refused before the disk is touched.
  PriceHistory empty = ring(31, 31);
  empty.slots.clear();
  EXPECT_EQ(writeHistoryRing(f.files, kName, empty).code(), 9);
  EXPECT_TRUE(sameFile(f.machine.readFile(kOnHost), before));
  // Where there was no file, a failed write leaves none.
  f.machine.faults.clear();
  f.machine.faults.add(fault(FileOperation::kCommit, 61));
  EXPECT_EQ(writeHistoryRing(f.files, "B:\\DATA\\WXON.QKP", ring(60, 11)).code(), 61);
  EXPECT_FALSE(f.machine.fileExists("../diskb/DATA/WXON.QKP"));
  // The open and the length of the read reach the caller as well.
  for (const FileOperation operation : {FileOperation::kOpenRandom, FileOperation::kFileLength}) {
    f.machine.faults.clear();
    f.machine.faults.add(fault(operation, 71));
    EXPECT_EQ(readHistoryRing(f.files, kName, read, result).code(), 71) << static_cast<int>(operation);
  }
  EXPECT_TRUE(sameFile(f.machine.readFile(kOnHost), before));
}

}  // namespace
}  // namespace qk
