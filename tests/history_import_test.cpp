/*
 * Runs the price update program from start to finish on a fake machine and checks how it merges a
 * text file of prices into a stored price history. A typical test builds a ring of known dates and
 * closes, writes it with an index file and an import file, queues the keys of the session and then
 * calls run(). Files and keys have to be in place before run(), which writes the settings record
 * and plays the whole session. The outcome is read from the history file, the screens kept for the
 * key waits, the program started next and one letter of the settings record. Tests with a table of
 * cases make a new fixture object for each case, so no file or key carries over to the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/screen/disk_prompts.h"
#include "common/data/settings_record.h"
#include "platform/fake/fault_plan.h"
#include "tests/damaged_histories.h"
#include "tests/data_file_fixture.h"
#include "tests/select_test_fixture.h"
#include "update/price_update.h"

namespace qk {
namespace {

using testing::ProgramFixture;

// Goes into each index file written here and, by default, into the settings record as well. A test
// that passes another stamp to run() makes the two disagree.
constexpr std::int16_t kStamp = 77;
constexpr const char* kImportName = "PRICES.TXT";

// A ring of `slots` slots of `period` days, the latest dated `latest` and held in slot
// `latestSlot`, the slots before it dated back one period at a time (weekends moved to the
// Friday before); closes 20, 21, 22 ... from the oldest on, high and low half a point around it,
// volume 100.
PriceHistory ringEndingOn(YearDay latest, int slots, int period = kDailyPeriod, int latestSlot = 0) {
  PriceHistory history;
  history.header.slotCount = static_cast<std::int16_t>(slots);
  // Zero stands for the last slot, which leaves the ring unwrapped. With 10 slots and latestSlot 3
  // the newest day sits in slot 3 and the oldest in slot 4.
  history.header.latestSlot = static_cast<std::int16_t>(latestSlot > 0 ? latestSlot : slots);
  history.header.period = static_cast<std::int16_t>(period);
  history.slots.resize(static_cast<std::size_t>(slots));
  YearDay date = latest;
  // Walks from the newest position to the oldest, because the latest date is the one given and
  // each earlier date is derived from the one after it. The close depends on the position alone:
  // with 10 slots the newest is 19 + 10 = 29 and the oldest 19 + 1 = 20.
  for (int position = slots; position >= 1; --position) {
    const float close = 19.0F + static_cast<float>(position);
    // chronologicalSlot reads the header, so the header has to be filled in before this loop. It
    // gives slot numbers counted from 1, hence the 1 taken off for the vector index.
    history.slots[static_cast<std::size_t>(chronologicalSlot(history.header, position) - 1)] =
        HistorySlot{dayNumberOf(date), 100, close + 0.5F, close - 0.5F, close, 0, 0, 0};
    // One step back from Monday 01-16-89 lands on a Sunday, which lastTradingDay moves to Friday
    // 01-13-89. No slot is therefore dated on a weekend.
    date = lastTradingDay(stepBack(date, period));
  }
  return history;
}

// Takes a full calendar year, while dayNumberOf counts years from 1920: 1989 becomes 69 and 2026
// becomes 106. The date must be a real one, since the optional result is dereferenced without a
// check.
YearDay on(int year, int month, int day) {
  return *yearDayOf(dayNumberOf(year - 1920, month, day));
}

// The slot dated `year-month-day`, or nothing.
std::optional<HistorySlot> slotOf(const PriceHistory& history, int year, int month, int day) {
  // Day numbers are floats here. The exact comparison below works because both sides come from
  // dayNumberOf and not from separate arithmetic.
  const float date = dayNumberOf(year - 1920, month, day);
  for (const HistorySlot& slot : history.slots)
    if (slot.date == date) return slot;
  return std::nullopt;
}

// The price update program started by the data entry program with "I" for IBM, on a fake
// machine whose today is Friday 12-18-26.
class HistoryImportTest : public ::testing::Test {
 public:
  // The members are public because the table tests create fixture objects of their own and use
  // them from outside the class.
  ProgramFixture f{ProgramKind::kPriceUpdate};
  FakeConsole& keys() { return f.machine.console; }

  // The first letter of the file name follows the sign of the history size last given to
  // writeSecurity: above zero is weekly, zero or below is daily. Call writeSecurity or
  // writeHistory before anything that needs this name.
  std::string historyName() const { return weekly_ ? "WIBM.QKP" : "DIBM.QKP"; }
  void writeSecurity(std::int16_t historySize, std::int16_t selected = 1) {
    weekly_ = historySize > 0;
    const std::string index =
        testing::indexFileBytes({testing::security("INTL BUSINESS MACHINES", "IBM", historySize)}, kStamp);
    f.machine.writeFile("INDEXFIL.QKX", testing::withStoredSelection(index, selected));
  }
  void writeHistory(const PriceHistory& history) {
    // The size written to the index has to agree in sign with the period of the ring, or the
    // program would look for the other file name. The index is also written first because it sets
    // weekly_, which historyName() uses below.
    writeSecurity(history.header.period > kDailyPeriod ? 52 : -40);
    std::vector<std::uint8_t> bytes;
    // A failed assertion leaves this helper but not the calling test, which goes on without a
    // history file.
    ASSERT_TRUE(encodeHistory(history, bytes).ok());
    f.machine.writeFile(historyName(), std::string(bytes.begin(), bytes.end()));
    // Keeps the bytes as they are on the machine, for historyUnchanged() to compare after the run.
    before_ = f.machine.readFile(historyName());
  }
  void writeImport(const std::string& text) { f.machine.writeFile(kImportName, text); }
  // The keys of a whole import: the beginning date field, the order, the file name, Enter after
  // the count.
  void typeImport(const std::string& beginning, const std::string& order) {
    // An empty `beginning` sends Enter alone and so takes the default date. The last Enter answers
    // the wait that shows the count of imported records.
    keys().type(beginning + "\r").type(order + "\r").type(std::string(kImportName) + "\r").type("\r");
  }
  void run(std::int16_t stamp = kStamp, std::string_view dataPath = "") {
    SettingsRecord record;
    const std::string bytes = testing::settingsBytes('I', dataPath);
    // The record numbers its bytes from 1 and the string from 0, so byte i comes from index i - 1.
    // The string must hold at least 64 bytes.
    for (int i = 1; i <= 64; ++i) record.set(i, bytes[static_cast<std::size_t>(i - 1)]);
    record.setIndexStamp(stamp);
    f.machine.writeFile("QKSETUP2.CTL", record.bytes());
    f.runEntry(update::runPriceUpdate);
  }

  PriceHistory onDisk() { return testing::decodedHistory(f.machine.readFile(historyName())); }
  // Has a meaning after writeHistory, which stores the bytes to compare with. Tests that write the
  // file themselves compare it on their own.
  bool historyUnchanged() { return f.machine.readFile(historyName()) == before_; }
  // Index 14 is byte 15 of the record as record.set counts. The run starts with 'I' as the letter,
  // and the tests expect 'E' on the way to data entry and 'M' on the way to the menu.
  char letterOnDisk() { return f.machine.readFile("QKSETUP2.CTL")[14]; }
  void expectBackInDataEntry() {
    EXPECT_EQ(f.machine.programs.started(), "QKENTRY2");
    EXPECT_EQ(letterOnDisk(), 'E');
  }
  // The screen of the first key wait that shows `text` on row `r`; fails the test when none does.
  const TextScreen* waitShowing(int r, std::string_view text) {
    for (const TextScreen& screen : keys().waits())
      if (screen.rowText(r).find(text) != std::string::npos) return &screen;
    ADD_FAILURE() << "no key wait shows \"" << text << "\" on row " << r;
    return nullptr;
  }

 private:
  bool weekly_ = false;
  std::string before_;
};

TEST_F(HistoryImportTest, MonthFirstCloseAndVolumeWithAQuotedDate) {
  // The ring runs from 01-09-89 (close 20) to 01-20-89 (close 29), which puts 23 on 01-12, 24 on
  // 01-13 and 25 on 01-16.
  PriceHistory history = ringEndingOn(on(1989, 1, 20), 10);
  // Sets the first average to two periods, so a changed close affects its own slot and the next
  // one.
  history.header.averagePeriods = {2, 0, 0};
  writeHistory(history);
  writeImport("\"01/13/89\",45.5,1200\r\n");
  typeImport("", "mcv");
  run();
  expectBackInDataEntry();
  const PriceHistory after = onDisk();
  const auto slot = slotOf(after, 1989, 1, 13);
  ASSERT_TRUE(slot.has_value());
  EXPECT_FLOAT_EQ(slot->volume, 1200);
  // The order names no high or low, so both take the value of the close.
  EXPECT_FLOAT_EQ(slot->high, 45.5F);
  EXPECT_FLOAT_EQ(slot->low, 45.5F);
  EXPECT_FLOAT_EQ(slot->close, 45.5F);
  // (45.5 + 23) / 2 = 34.25. The slot after it gives (45.5 + 25) / 2 = 35.25, which shows that
  // averages are also recomputed past the imported day.
  EXPECT_FLOAT_EQ(slot->firstAverage, (45.5F + 23.0F) / 2) << "the two-day average with the 01-12-89 close";
  EXPECT_FLOAT_EQ(slotOf(after, 1989, 1, 16)->firstAverage, (45.5F + 25.0F) / 2) << "averages after it recomputed";
  const TextScreen* count = waitShowing(25, "records imported.");
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(f.rowAt(*count, 25), "1 records imported.");
  EXPECT_EQ(count->text(1, 1, 50), "IMPORT DAILY HISTORICAL PRICE/VOLUME DATA FOR IBM ");
  EXPECT_EQ(count->text(1, 60, 12), "RELEASE 2.54");
}

TEST_F(HistoryImportTest, ACsvFileOfTodayWithItsHeaderLine) {
  writeHistory(ringEndingOn(on(2026, 12, 18), 10));
  writeImport(
      "Date,Open,High,Low,Close,Adj Close,Volume\r\n"
      "2026-12-17,45.10,46.00,44.80,45.50,45.40,120300\r\n"
      "2026-12-16,45.00,45.20,44.00,46.50,46.40,99949\r\n");  // the close above the high
  // One letter for each of the seven columns: Y the date with the year first, S for the two
  // columns to skip, A the high, B the low, C the close and U the volume in single shares.
  typeImport("", "ysabcsu");
  run();
  expectBackInDataEntry();
  const PriceHistory after = onDisk();
  // U divides the volume by 100, so 120300 is stored as 1203. The V of the other tests stores the
  // number as it stands.
  EXPECT_EQ(slotOf(after, 2026, 12, 17), (HistorySlot{dayNumberOf(106, 12, 17), 1203, 46.0F, 44.8F, 45.5F, 0, 0, 0}));
  // A close of 46.50 above a high of 45.20 rejects the whole record: the slot keeps its old
  // values, and the count below stays at 1. The header line is not counted either.
  EXPECT_EQ(slotOf(after, 2026, 12, 16), slotOf(ringEndingOn(on(2026, 12, 18), 10), 2026, 12, 16));
  const TextScreen* count = waitShowing(25, "records imported.");
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(f.rowAt(*count, 25), "1 records imported.");
}

TEST(HistoryImportYears, TheYearsFrom1980UpToThisYear) {
  struct Case {
    const char* record;
    YearDay latest;  // of a daily ring of 10 slots around the record's date
    int year, month, day;
    bool merged;
  };
  // A year of two digits may mean this century: 05, 19 and 26 are read as 2005, 2019 and 2026. The
  // two 1979 rows have a ring that does hold the date, so it is the year that keeps them out and
  // not a missing slot.
  const Case cases[] = {
      {"01/13/05,30", on(2005, 1, 14), 2005, 1, 13, true},
      {"01/14/19,30", on(2019, 1, 18), 2019, 1, 14, true},
      {"01/14/2019,30", on(2019, 1, 18), 2019, 1, 14, true},
      {"01/13/2026,30", on(2026, 1, 16), 2026, 1, 13, true},
      {"12/17/26,30", on(2026, 12, 18), 2026, 12, 17, true},
      {"01/16/1979,30", on(1979, 1, 19), 1979, 1, 16, false},
      {"01/16/79,30", on(1979, 1, 19), 1979, 1, 16, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    // The fixture is abstract until TestBody is defined, so an empty body allows it to be created
    // as a plain object, with a new fake machine for each row.
    struct Run : HistoryImportTest {
      void TestBody() override {}
    } m;
    m.writeHistory(ringEndingOn(c.latest, 10));
    m.writeImport(std::string(c.record) + "\r\n");
    m.typeImport("", "MC");
    m.run();
    m.expectBackInDataEntry();
    const auto slot = slotOf(m.onDisk(), c.year, c.month, c.day);
    ASSERT_TRUE(slot.has_value());
    // The closes of a ring of 10 run from 20 to 29, so 30 can come from the import alone.
    EXPECT_EQ(slot->close == 30.0F, c.merged);
  }
}

TEST_F(HistoryImportTest, AWeeklyFileCollectsMondayToFridayIntoTheFriday) {
  // The latest week is held in slot 4 and not at the end, so the test also shows that a merge into
  // an existing week leaves the ring where it was.
  writeHistory(ringEndingOn(on(2026, 12, 11), 10, kWeeklyPeriod, 4));
  // Friday in the middle of the file: the week's close is still Friday's.
  writeImport(
      "12/07/26,11.0,9.5,10.0,100\r\n"
      "12/08/26,12.0,10.0,11.0,200\r\n"
      "12/11/26,11.5,10.5,11.25,500\r\n"
      "12/09/26,13.0,9.0,12.0,300\r\n"
      "12/10/26,12.5,10.0,12.5,400\r\n");
  typeImport("", "MABCV");
  run();
  expectBackInDataEntry();
  const PriceHistory after = onDisk();
  EXPECT_EQ(after.header.latestSlot, 4);
  const auto week = slotOf(after, 2026, 12, 11);
  ASSERT_TRUE(week.has_value());
  // 100 + 200 + 500 + 300 + 400 = 1500. Had the 100 already in the slot been kept, the sum would
  // be 1600.
  EXPECT_FLOAT_EQ(week->volume, 1500) << "the week's old volume is replaced, the days summed";
  // The high is the largest of the five days (Wednesday's 13.0) and the low the smallest
  // (Wednesday's 9.0). The close goes by date and not by place in the file, so Thursday's 12.5 on
  // the last line does not win.
  EXPECT_FLOAT_EQ(week->high, 13.0F);
  EXPECT_FLOAT_EQ(week->low, 9.0F);
  EXPECT_FLOAT_EQ(week->close, 11.25F);
  EXPECT_EQ(slotOf(after, 2026, 12, 4), slotOf(ringEndingOn(on(2026, 12, 11), 10, kWeeklyPeriod, 4), 2026, 12, 4));
}

TEST_F(HistoryImportTest, ALaterDailyRecordAddsPlaceholderSlotsBeforeIt) {
  // The latest day, Friday 01-06-89, is in slot 3, so the oldest three days are in slots 4, 5 and
  // 6. Those are the ones that new days overwrite.
  writeHistory(ringEndingOn(on(1989, 1, 6), 10, kDailyPeriod, 3));
  writeImport("890111 41.0 40.0 40.5 77\r\n");
  typeImport("", "YABCV");
  run();
  expectBackInDataEntry();
  const PriceHistory after = onDisk();
  // From Friday 01-06 to Wednesday 01-11 there are three trading days, so the latest slot moves
  // from 3 to 6. Monday and Tuesday have no data and get a date with zeros.
  ASSERT_EQ(after.header.latestSlot, 6);
  const HistorySlot empty9{dayNumberOf(69, 1, 9), 0, 0, 0, 0, 0, 0, 0};
  const HistorySlot empty10{dayNumberOf(69, 1, 10), 0, 0, 0, 0, 0, 0, 0};
  const HistorySlot filled{dayNumberOf(69, 1, 11), 77, 41.0F, 40.0F, 40.5F, 0, 0, 0};
  EXPECT_EQ(after.slots[3], empty9);
  EXPECT_EQ(after.slots[4], empty10);
  EXPECT_EQ(after.slots[5], filled);
  EXPECT_EQ(after.slots[6], ringEndingOn(on(1989, 1, 6), 10, kDailyPeriod, 3).slots[6]) << "the oldest slots before";
}

TEST(HistoryImportBeginning, AnEarlierBeginningDateMergesIntoTheOldestWeek) {
  // Weekly, the oldest week ends Friday 10-09-26.
  const std::string file =
      "09/29/26,50,50\r\n"  // six days and more before the oldest week's Friday: no week of its own
      "10/05/26,30,300\r\n"
      "10/07/26,31,400\r\n";
  struct Case {
    const char* beginning;
    int merged;
    float volume, close;  // of the oldest week
  };
  const Case cases[] = {
      {"", 0, 100, 20},
      {"100626", 1, 400, 31},
      {"092826", 2, 700, 31},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.beginning);
    struct Run : HistoryImportTest {
      void TestBody() override {}
    } m;
    m.writeHistory(ringEndingOn(on(2026, 12, 11), 10, kWeeklyPeriod));
    m.writeImport(file);
    m.typeImport(c.beginning, "MCV");
    m.run();
    m.expectBackInDataEntry();
    const auto oldest = slotOf(m.onDisk(), 2026, 10, 9);
    ASSERT_TRUE(oldest.has_value());
    EXPECT_FLOAT_EQ(oldest->volume, c.volume);
    EXPECT_FLOAT_EQ(oldest->close, c.close);
    const TextScreen* count = m.waitShowing(25, "records imported.");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(m.f.rowAt(*count, 25), std::to_string(c.merged) + " records imported.");
  }
}

TEST_F(HistoryImportTest, TheBeginningDateScreenAndItsRefusals) {
  writeHistory(ringEndingOn(on(2026, 12, 18), 10));
  // One day after the machine's today, the first date that is too late.
  keys().type("121926\r");
  keys().type("\b\b\b\b\b\bab\r");
  keys().press(Key::character(27));
  run();
  const auto& waits = keys().waits();
  ASSERT_GE(waits.size(), 8u);
  EXPECT_EQ(f.rowAt(waits[0], 20).substr(0, 50), "Enter the beginning date for data to be imported:");
  // The default is the date of the oldest slot: ten trading days ending on 12-18-26 begin on
  // 12-07-26.
  EXPECT_EQ(f.rowAt(waits[0], 23), "which is 12-07-26.   The ending date is always the current system date.");
  EXPECT_EQ(f.rowAt(waits[0], 24), "Press Enter by itself for the default date, or press Esc key to cancel.");
  EXPECT_NE(waitShowing(25, "Cannot be later than current system date"), nullptr);
  EXPECT_NE(waitShowing(25, "6 digits only, in mmddyy format"), nullptr);
  expectBackInDataEntry();
  EXPECT_TRUE(historyUnchanged());
}

TEST_F(HistoryImportTest, TheItemOrderScreenRefusesBadOrders) {
  writeHistory(ringEndingOn(on(2026, 12, 18), 10));
  keys().type("\r");
  keys().type("mm");                 // a second date letter
  keys().type("x");                  // no item letter
  keys().type("a\r");                // date and ask only
  keys().type("\bc").type("uv\r");   // both volumes
  keys().type("\b\r");               // MCU: accepted
  keys().press(Key::character(27));  // at the file name
  run();
  const auto& waits = keys().waits();
  ASSERT_FALSE(waits.empty());
  const TextScreen* order = waitShowing(13, "Specify the order");
  ASSERT_NE(order, nullptr);
  EXPECT_EQ(order->cell(13, 67).attribute, makeAttribute(0, 7)) << "the block in the block colours";
  EXPECT_EQ(f.rowAt(*order, 22), "H=Help screen display                    V=Volume expressed in 100's");
  // Counts the waits that show the message and not the refusals themselves, so the check asks for
  // at least three instead of an exact number.
  int duplicates = 0;
  for (const TextScreen& s : waits)
    if (f.rowAt(s, 25) == "Invalid or duplicate item specification") ++duplicates;
  EXPECT_GE(duplicates, 3) << "MM, X and UV";
  EXPECT_NE(waitShowing(25, "Must include date and close or bid & ask"), nullptr);
  EXPECT_NE(waitShowing(19, "Enter the name of the ASCII input file:"), nullptr) << "MCU leads to the file name";
  expectBackInDataEntry();
  EXPECT_TRUE(historyUnchanged());
}

TEST_F(HistoryImportTest, HelpAtTheItemOrderStartsItAgainEmpty) {
  writeHistory(ringEndingOn(on(2026, 12, 11), 10, kWeeklyPeriod));
  f.machine.writeFile("QKPRHIS2.HLP", "HISTORY IMPORT HELP\r\n");
  keys().type("\r").type("m").type("h");
  keys().press(Key::character(27));  // leaves the help screens
  keys().type("c\r");                // without the M typed before: no date
  keys().press(Key::character(27));
  run();
  EXPECT_NE(waitShowing(1, "HISTORY IMPORT HELP"), nullptr);
  const TextScreen* refused = waitShowing(25, "Must include date and close or bid & ask");
  ASSERT_NE(refused, nullptr);
  // The order field is 12 columns wide from column 67. Just the C typed after the help is in it,
  // which proves that the earlier M was dropped.
  EXPECT_EQ(refused->text(13, 67, 12), " C          ");
  EXPECT_EQ(f.rowAt(keys().waits()[0], 1).substr(0, 50), "IMPORT WEEKLY HISTORICAL PRICE/VOLUME DATA FOR IBM");
  expectBackInDataEntry();
}

TEST(HistoryImportDiskettes, TheDataDisketteIsAskedForWhenBothNamesHaveDrives) {
  struct Case {
    const char* fileName;
    bool asked;
  };
  const Case cases[] = {{"B:PRICES.TXT", true}, {"PRICES.TXT", false}};
  const std::string instruction = disketteInstruction(ProgramKind::kPriceUpdate, "A:");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fileName);
    struct Run : HistoryImportTest {
      void TestBody() override {}
    } m;
    // What is written under adisk and bdisk is what the program finds on A: and B:. The fixture's
    // writeHistory is not used, because the index and the history have to be on the data drive.
    m.f.machine.mapDrive('A', "prog/adisk");
    m.f.machine.mapDrive('B', "prog/bdisk");
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(encodeHistory(ringEndingOn(on(2026, 12, 18), 10), bytes).ok());
    m.f.machine.writeFile("adisk/DIBM.QKP", std::string(bytes.begin(), bytes.end()));
    m.f.machine.writeFile("adisk/INDEXFIL.QKX", testing::indexFileBytes({testing::security("IBM", "IBM", -40)}, kStamp));
    m.f.machine.writeFile("bdisk/PRICES.TXT", "12/17/26,99\r\n");
    // The same record also lies outside both drives, so the case without a drive letter can import
    // it too and both cases end with the same close.
    m.f.machine.writeFile("PRICES.TXT", "12/17/26,99\r\n");
    // The number of prompts differs between the cases, so the keys are queued to match. A key too
    // many or too few would answer the wrong prompt.
    m.keys().type("\r").type("MC\r").type(std::string(c.fileName) + "\r");
    if (std::string_view(c.fileName).starts_with("B:")) m.keys().type("\r");  // the ASCII file's diskette
    if (c.asked) m.keys().press(Key::character(27));  // Esc at the data diskette changes nothing
    m.keys().type("\r");
    m.run(kStamp, "A:");
    m.expectBackInDataEntry();
    bool asked = false;
    for (const TextScreen& screen : m.keys().waits()) asked = asked || m.f.rowAt(screen, 23) == instruction;
    EXPECT_EQ(asked, c.asked);
    const PriceHistory after = testing::decodedHistory(m.f.machine.readFile("adisk/DIBM.QKP"));
    EXPECT_FLOAT_EQ(slotOf(after, 2026, 12, 17)->close, 99);
  }
}

TEST(HistoryImportCancel, EscAtEachStepLeavesTheHistoryAsItWas) {
  struct Case {
    const char* what;
    std::vector<std::string> keys;
    std::optional<Fault> fault;
  };
  const Case cases[] = {
      {"at the beginning date", {"\x1b"}, std::nullopt},
      {"at the item order", {"\r", "\x1b"}, std::nullopt},
      {"at the file name", {"\r", "MC\r", "\x1b"}, std::nullopt},
      {"at the prompt of a drive not ready while reading", {"\r", "MC\r", "PRICES.TXT\r", "\x1b"},
       Fault{FileOperation::kReadLine, 71, 1}},
      {"at the write, confirmed", {"\r", "MC\r", "PRICES.TXT\r", "\x1b", "y"},
       Fault{FileOperation::kCommit, 70, 1, true, "DIBM"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    struct Run : HistoryImportTest {
      void TestBody() override {}
    } m;
    m.writeHistory(ringEndingOn(on(2026, 12, 18), 10));
    m.writeImport("12/17/26,99\r\n");
    for (const std::string& k : c.keys) m.keys().type(k);
    if (c.fault) m.f.machine.faults.add(*c.fault);
    m.run();
    m.expectBackInDataEntry();
    EXPECT_TRUE(m.historyUnchanged());
  }
}

TEST_F(HistoryImportTest, EnterAtTheNotReadyPromptGoesOnReading) {
  writeHistory(ringEndingOn(on(2026, 12, 18), 10));
  writeImport("12/16/26,98\r\n12/17/26,99\r\n");
  // The file has two records and both closes are checked afterwards, so resuming after the prompt
  // must neither skip a record nor lose one already read.
  f.machine.faults.add({FileOperation::kReadLine, 71, 2});
  keys().type("\r").type("MC\r").type("PRICES.TXT\r").type("\r").type("\r");
  run();
  expectBackInDataEntry();
  EXPECT_NE(waitShowing(25, "Disk drive not ready."), nullptr);
  EXPECT_FLOAT_EQ(slotOf(onDisk(), 2026, 12, 16)->close, 98);
  EXPECT_FLOAT_EQ(slotOf(onDisk(), 2026, 12, 17)->close, 99);
}

TEST(HistoryImportStart, WaysOutBeforeTheDate) {
  struct Case {
    const char* what;
    std::int16_t historySize;
    std::int16_t stamp;
    bool writeHistory;
    const char* program;
    char letter;
    std::int16_t selected = 1;
  };
  const Case cases[] = {
      {"a security without a history", 0, kStamp, false, "QKMMENU2", 'M'},
      {"another index stamp, the prompt given up", -40, 12, true, "QKMMENU2", 'M'},
      {"no price history, the prompt given up", -40, kStamp, false, "QKENTRY2", 'E'},
      // A selected entry outside 1..N names no security, whatever history the first one has.
      {"the selected entry 0", -40, kStamp, false, "QKMMENU2", 'M', 0},
      {"the selected entry negative", -40, kStamp, false, "QKMMENU2", 'M', -1},
      {"the selected entry beyond the count", -40, kStamp, false, "QKMMENU2", 'M', 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    struct Run : HistoryImportTest {
      void TestBody() override {}
    } m;
    if (c.writeHistory) {
      // writeHistory writes its own index entry with size -40 and selection 1, so the row's
      // historySize and selected have no effect on this branch.
      m.writeHistory(ringEndingOn(on(2026, 12, 18), 10));
    } else {
      m.writeSecurity(c.historySize, c.selected);
    }
    m.keys().type("\x1b");
    m.run(c.stamp);
    EXPECT_EQ(m.f.machine.programs.started(), c.program);
    EXPECT_EQ(m.letterOnDisk(), c.letter);
  }
}

// A damaged history is refused at the start as a missing one is: its message and the diskette
// prompt, Esc back to the data entry program, the file as it was.
TEST(HistoryImportStart, ADamagedHistoryGoesBackToDataEntryAndIsLeftAsItWas) {
  std::vector<std::uint8_t> good;
  ASSERT_TRUE(encodeHistory(ringEndingOn(on(2026, 12, 18), 100), good).ok());
  for (const testing::DamagedHistory& d : testing::damagedHistories(std::string(good.begin(), good.end()))) {
    SCOPED_TRACE(d.what);
    struct Run : HistoryImportTest {
      void TestBody() override {}
    } m;
    // The size matches the 100 slots of the ring, and its negative sign makes the program look for
    // the daily file written next.
    m.writeSecurity(-100);
    m.f.machine.writeFile("DIBM.QKP", d.bytes);
    m.keys().type("\x1b");
    m.run();
    ASSERT_FALSE(m.keys().waits().empty());
    // Looks at the last wait because the message has to be on the screen when Esc is pressed. The
    // assertion above it matters, since back() on an empty list is undefined.
    EXPECT_EQ(m.f.rowAt(m.keys().waits().back(), 25), "Price history file is damaged!");
    m.expectBackInDataEntry();
    EXPECT_TRUE(testing::sameFile(m.f.machine.readFile("DIBM.QKP"), d.bytes));
  }
}

}  // namespace
}  // namespace qk
