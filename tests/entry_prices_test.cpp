/*
 * Drives the entry program through scripted keys and checks its price commands: U adds the next
 * trading date, E re-enters a slot's values, C corrects one column. A test writes an index and a
 * price history, queues the keys, runs the machine, then compares the recorded screens and the
 * history file with what it expects. Screens are found by counting: waits()[n] is the screen just
 * before key n, counted from 0, is taken, so adding or dropping a scripted key shifts the later
 * indexes. Positions run from 1 for the oldest slot to 40 for the newest, wherever the ring of
 * slots starts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/data/calendar.h"
#include "entry/list_line.h"
#include "tests/entry_test_fixture.h"

namespace qk {
namespace {

using testing::EntryTest;
using testing::atPosition;
using testing::entryHistory;

// The screen's rows 1-24 as text: everything but the message line.
std::string screenAbove25(const TextScreen& screen) {
  // Characters only: two screens that differ just in colour compare equal, so the tests check the
  // selected cell separately with inBlockColours.
  std::string text;
  for (int row = 1; row <= 24; ++row) text += screen.text(row, 1, 80) + "\n";
  return text;
}

// The tests take this colour pair as the mark of the selected list cell and also of the open input
// field on row 19.
bool inBlockColours(const TextScreen& screen, int row, int column) {
  return screen.cell(row, column).attribute == makeAttribute(0, 7);
}

// Starts with the latest slot at 13 of 40, so the new date must go into slot 14, the oldest. The
// same keys serve both periods, except that only the daily cases answer a holiday question first.
TEST_F(EntryTest, UpdateAddsTheNextTradingDateAndItsAverages) {
  struct Case {
    const char* what;
    int period;
    int month, day;  // the latest slot's date in 2026
    bool asksHoliday;
    const char* newDate;
    const char* dateAfter;  // proposed once the new slot is there
  };
  // Daily dates step to the next weekday, and whether the market was closed is left to the
  // question: Thursday 12-31-26 gives Friday 01-01-27, then Monday 01-04-27. Weekly dates step
  // seven days, so 12-31-26 gives 01-07-27.
  const Case cases[] = {
      {"daily, Friday to Monday", kDailyPeriod, 12, 18, true, "12-21-26", "12-22-26"},
      {"daily, December 31 to January", kDailyPeriod, 12, 31, true, "01-01-27", "01-04-27"},
      {"weekly, Friday to Friday", kWeeklyPeriod, 12, 18, false, "12-25-26", "01-01-27"},
      {"weekly, December 31 to January", kWeeklyPeriod, 12, 31, false, "01-07-27", "01-14-27"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::EntryMachine m;
    m.writeIndex({m.ibm()});
    PriceHistory history = entryHistory(40, 13, c.period);
    history.header.averagePeriods = {3, 0, 5};
    atPosition(history, 40).date = dayNumberOf(106, 12, c.day);
    m.writeHistory(history, c.period == kDailyPeriod ? "DIBM.QKP" : "WIBM.QKP");
    // The weekly cases write the index again, with a record whose historySize matches the 40 slots
    // of the weekly file.
    if (c.period == kWeeklyPeriod) {
      IndexRecord weekly = m.ibm();
      weekly.historySize = 40;
      m.writeIndex({weekly});
    }
    m.keys().type("u");
    if (c.asksHoliday) m.keys().type("n");
    m.keys().type("150\r61\r60\r60.5\rx");
    m.run();
    const auto& waits = m.keys().waits();
    ASSERT_GE(waits.size(), 2u);
    // The window scrolled one line: the old latest slot above, the new one on the bottom line.
    const TextScreen& asked = waits[1];
    // Rows 7 to 17 show eleven slots. Before U they hold positions 30 to 40; after the scroll the
    // old position 40 is on row 16 and the old position 31 on row 7.
    EXPECT_EQ(asked.text(17, 8, 8), c.newDate);
    EXPECT_EQ(asked.text(16, 8, 8), dateText(atPosition(history, 40).date));
    EXPECT_EQ(asked.text(7, 8, 8), dateText(atPosition(history, 31).date));
    EXPECT_EQ(m.f.rowAt(asked, 19),
              c.asksHoliday ? "Is this a holiday (Y=Yes, N=No)?" : "Sales volume (100's)?");
    // Back at the key loop: the header figures for the new close, the next date proposed.
    EXPECT_EQ(m.row(2).substr(55), "P/E = 15.1  YIELD = 3.31");
    EXPECT_EQ(m.row(22).substr(0, 39), std::string("U=Update volume and prices for ") + c.dateAfter);

    const PriceHistory onDisk = m.historyOnDisk(c.period == kDailyPeriod ? "DIBM.QKP" : "WIBM.QKP");
    // latestSlot counts from 1 and the slots array from 0, so slot 14 is slots[13].
    ASSERT_EQ(onDisk.header.latestSlot, 14);  // the oldest slot was reused
    const HistorySlot& added = onDisk.slots[13];
    EXPECT_EQ(dateText(added.date), c.newDate);
    EXPECT_EQ(added.volume, 150);
    EXPECT_EQ(added.high, 61);
    EXPECT_EQ(added.low, 60);
    EXPECT_EQ(added.close, 60.5F);
    // The average periods are 3, 0 and 5, and the fixture's closes rise by 1 up to 59. The first
    // average is therefore 177.5 / 3, the last 290.5 / 5 = 58.1, and the middle one stays 0
    // because its period is 0.
    EXPECT_FLOAT_EQ(added.firstAverage, (60.5F + 59 + 58) / 3);
    EXPECT_EQ(added.middleAverage, 0);
    EXPECT_FLOAT_EQ(added.lastAverage, (60.5F + 59 + 58 + 57 + 56) / 5);
    // Every other slot is as it was.
    PriceHistory expected = history;
    expected.header.latestSlot = 14;
    // The added slot is copied from the disk because its fields were checked above; the comparison
    // then covers the other 39, including their stored averages, which U must not touch.
    expected.slots[13] = added;
    EXPECT_EQ(onDisk.slots, expected.slots);
  }
}

// The latest slot is 40 here, so the two new dates wrap round the end of the ring into slots 1 and
// 2. A holiday is stored as a close of -1 with the other values 0. Y ends the command at once,
// without a volume or price prompt, which is why five keys make exactly five waits.
TEST_F(EntryTest, UpdateMarksAHolidayAndProposesTheDayAfter) {
  writeIndex({ibm()});
  const PriceHistory history = entryHistory(40, 40);
  writeHistory(history);
  keys().type("uyuyx");
  run();
  const auto& waits = keys().waits();
  ASSERT_EQ(waits.size(), 5u);
  const TextScreen& marked = waits[2];
  EXPECT_EQ(marked.text(17, 8, 8), "12-21-26");
  EXPECT_EQ(marked.text(17, 25, 30), std::string(20, ' ') + "  holiday ");
  EXPECT_EQ(f.rowAt(marked, 22).substr(0, 39), "U=Update volume and prices for 12-22-26");
  // The header figures still show the last close.
  EXPECT_EQ(f.rowAt(marked, 2), f.rowAt(waits[0], 2));
  EXPECT_EQ(waits[3].text(17, 8, 8), "12-22-26");
  EXPECT_EQ(waits[3].text(16, 8, 8), "12-21-26");

  const PriceHistory onDisk = historyOnDisk();
  EXPECT_EQ(onDisk.header.latestSlot, 2);
  EXPECT_EQ(onDisk.slots[0], (HistorySlot{dayNumberOf(106, 12, 21), 0, 0, 0, -1, 0, 0, 0}));
  EXPECT_EQ(onDisk.slots[1], (HistorySlot{dayNumberOf(106, 12, 22), 0, 0, 0, -1, 0, 0, 0}));
}

// U has already scrolled the list and taken over the oldest slot when its first question appears,
// so Esc must restore the slot, the window, the selection and the proposed date, however far the
// dialogue got.
TEST(EntryUpdate, CancelPutsTheRingTheListAndTheDateBack) {
  struct Case {
    const char* what;
    bool browseAway;  // PgUp first: U jumps to the end
    const char* cancelKeys;
    int selectedPosition;  // the slot selected before U (and after the cancel)
  };
  // After PgUp the selection is position 20 on row 7. U leaves that window for the end of the
  // list, and the cancel has to return to it, not to position 40.
  const Case cases[] = {
      {"Esc at the holiday question", false, "u\x1b", 40},
      {"Esc at the volume", false, "un\x1b", 40},
      {"Esc at the close, after high and low", false, "un150\r61\r60\r\x1b", 40},
      {"Esc at the volume, the window browsed away", true, "un\x1b", 20},
      {"Esc at the high, the window browsed away", true, "un7\r\x1b", 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::EntryMachine m;
    m.writeIndex({m.ibm()});
    PriceHistory history = entryHistory(40, 13);
    history.header.averagePeriods = {3, 0, 5};
    // A marker value: a cancel that merely cleared the reused slot would lose the 7 and fail the
    // comparison with the file.
    atPosition(history, 1).firstAverage = 7;  // the reused slot's own values come back
    m.writeHistory(history);
    if (c.browseAway) m.keys().press(Key::extended(scan::kPageUp));
    m.keys().type(c.cancelKeys);
    // A correction afterwards writes the ring as the cancel left it.
    m.keys().type("c7\rx");
    m.run();
    const auto& waits = m.keys().waits();
    const std::size_t beforeU = c.browseAway ? 1 : 0;
    // One wait per key: "u" and Esc from the first wait give index 2; with PgUp before them the
    // screen to match is index 1 and the cancelled one index 3.
    const std::size_t afterCancel = beforeU + std::string_view(c.cancelKeys).size();
    ASSERT_GT(waits.size(), afterCancel);
    EXPECT_EQ(screenAbove25(waits[afterCancel]), screenAbove25(waits[beforeU]));
    const int row = c.browseAway ? 7 : 17;
    EXPECT_TRUE(inBlockColours(waits[afterCancel], row, 16));

    PriceHistory expected = history;
    // The correction lands on whichever slot is selected, so the place of the 7 in the file also
    // proves that the selection came back.
    atPosition(expected, c.selectedPosition).volume = 7;
    EXPECT_EQ(m.historyOnDisk(), expected);
  }
}

// Position 37 is three lines above the latest, on row 14. N at the holiday question replaces the
// holiday mark with zeros on the screen at once, so Esc has to bring the -1 back.
TEST_F(EntryTest, EnterOnAHolidayStartsFromZerosAndEscBringsTheHolidayBack) {
  writeIndex({ibm()});
  PriceHistory history = entryHistory(40, 40);
  HistorySlot& holiday = atPosition(history, 37);
  holiday = HistorySlot{holiday.date, 0, 0, 0, -1, 0, 0, 0};
  writeHistory(history);
  for (int i = 0; i < 3; ++i) keys().press(Key::extended(scan::kUp));
  keys().type("c\x1b");       // C on a holiday is E: the holiday question
  keys().type("en\x1b");      // the dialogue from zeros, then Esc
  keys().type("en\r\r\rx");   // Enter alone throughout: the slot stays empty
  run();
  const auto& waits = keys().waits();
  // Three Up keys, then "c" and Esc, "en" and Esc, "en" with three Enters, and "x" make 14 keys.
  // Index 7 is thus the first volume prompt and index 12 the wait after the second dialogue's
  // volume and high.
  ASSERT_GE(waits.size(), 14u);
  EXPECT_EQ(f.rowAt(waits[4], 19), "Is this a holiday (Y=Yes, N=No)?");
  const TextScreen& fromZeros = waits[7];
  EXPECT_EQ(fromZeros.text(14, 45, 10), "    0.000 ");
  EXPECT_TRUE(inBlockColours(fromZeros, 14, 16));
  EXPECT_EQ(fromZeros.text(19, 1, 21), "Sales volume (100's)?");
  EXPECT_EQ(waits[8].text(14, 45, 10), "  holiday ");
  // A high of 0 skips the low.
  EXPECT_EQ(f.rowAt(waits[12], 19).substr(0, 14), "Closing price?");

  const PriceHistory onDisk = historyOnDisk();
  PriceHistory expected = history;
  // The close is now 0, not -1: the slot keeps its date and is empty, but no longer a holiday.
  atPosition(expected, 37) = HistorySlot{holiday.date, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(onDisk, expected);
}

// Each case types its keys up to the point of interest, checks the message and prompt there, then
// finishes the dialogue and checks the file. A refused single value stays in its field and must be
// erased with backspaces; a conflict between prices restarts at an empty high prompt.
TEST(EntryEnterValues, TheRulesOfTheDialogueOnTheScreen) {
  struct Case {
    const char* what;
    const char* before;   // typed after "en"
    const char* message;  // on row 25 then
    const char* prompt;   // on row 19 then
    const char* after;
    HistorySlot values;   // volume, high, low and close of the latest slot at the end
  };
  // With a high of 0 the close is stored as high and low too; with high equal to low that price
  // becomes the close. The volume limit is tested on both sides: 9995000 is refused, 9994999
  // accepted.
  const Case cases[] = {
      {"high 0 skips the low", "150\r0\r", "", "Closing price?", "12.5\r", {0, 150, 12.5, 12.5, 12.5}},
      {"high equal to low ends without the close", "150\r10\r10\r", "",
       "Press appropriate key for required function:", "", {0, 150, 10, 10, 10}},
      {"low above high goes back to the high", "150\r10\r11\r", "Low/bid exceeds high/ask, re-enter.",
       "High or ask price?", "11\r10\r10.5\r", {0, 150, 11, 10, 10.5}},
      {"close outside high and low goes back to the high", "150\r11\r10\r12\r",
       "Bad range, re-enter high/low/close.", "High or ask price?", "12\r10\r12\r", {0, 150, 12, 10, 12}},
      {"empty entries keep the values", "\r\r\r", "", "Closing price?", "\r", {0, 100, 59.5, 58.5, 59}},
      {"a price above the limit stays in its field", "150\r5000\r", "Too big or too small.",
       "High or ask price?", "\b\b\b\b60\r59\r59.5\r", {0, 150, 60, 59, 59.5}},
      {"a volume above the limit", "9995000\r", "Too big or too small.", "Sales volume (100's)?",
       "\b\b\b\b\b\b\b9994999\r\r\r\r", {0, 9994999, 59.5, 58.5, 59}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::EntryMachine m;
    m.writeIndex({m.ibm()});
    const PriceHistory history = entryHistory(40, 40);
    m.writeHistory(history);
    m.keys().type("en").type(c.before).type(c.after).type("x");
    m.run();
    const auto& waits = m.keys().waits();
    // The 2 stands for the keys "e" and "n"; the index is the first wait after everything in
    // `before`.
    const std::size_t at = 2 + std::string_view(c.before).size();
    ASSERT_GT(waits.size(), at);
    EXPECT_EQ(m.f.rowAt(waits[at], 25), c.message);
    // A prompt starting with "Press" means that the dialogue has ended and the key loop's line is
    // on row 24; the dialogue's own prompts are on row 19.
    EXPECT_EQ(m.f.rowAt(waits[at], std::string_view(c.prompt).starts_with("Press") ? 24 : 19).substr(0, std::string_view(c.prompt).size()),
              c.prompt);
    // Only four fields are copied, so the date in `values` is a filler, and the full comparison
    // also requires the header and the averages to be unchanged.
    PriceHistory expected = history;
    HistorySlot& latest = atPosition(expected, 40);
    latest.volume = c.values.volume;
    latest.high = c.values.high;
    latest.low = c.values.low;
    latest.close = c.values.close;
    EXPECT_EQ(m.historyOnDisk(), expected);
    // The line shows every value the dialogue settled.
    EXPECT_EQ(m.last().text(17, 16, 39), entry::listLineText(latest).substr(8, 39));
  }
}

// C checks a price against the slot's other prices, here high 59.5, low 58.5 and close 59: a high
// of 58 is below the close and refused, 60 is accepted.
TEST(EntryCorrect, EachColumnWithItsRange) {
  struct Case {
    const char* what;
    int column;  // 1 volume .. 4 close
    std::function<void(HistorySlot&)> prepare;
    const char* refused;
    const char* message;
    const char* accepted;
    std::function<void(HistorySlot&)> change;
  };
  // For the cases that start from the slot as the fixture made it.
  const auto asStored = [](HistorySlot&) {};
  const Case cases[] = {
      {"volume: whole hundreds", 1, asStored, "12.5\r", "Whole number only.", "\b\b\b\b300\r",
       [](HistorySlot& s) { s.volume = 300; }},
      {"high: not below the close", 2, asStored, "58\r", "Too big or too small.", "\b\b60\r",
       [](HistorySlot& s) { s.high = 60; }},
      {"low: not above the close", 3, asStored, "59.5\r", "Too big or too small.", "\b\b\b\b58\r",
       [](HistorySlot& s) { s.low = 58; }},
      {"close: between low and high", 4, asStored, "60\r", "Too big or too small.", "\b\b59 1/4\r",
       [](HistorySlot& s) { s.close = 59.25; }},
      {"volume: Enter alone keeps it", 1, asStored, "\r", "", "", [](HistorySlot&) {}},
      {"high: Enter alone below the close", 2, [](HistorySlot& s) { s.high = s.low = 0; }, "\r",
       "Data must be entered (or press Esc key).", "61\r", [](HistorySlot& s) { s.high = 61; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::EntryMachine m;
    m.writeIndex({m.ibm()});
    PriceHistory history = entryHistory(40, 40);
    history.header.averagePeriods = {3, 0, 0};
    c.prepare(atPosition(history, 40));
    m.writeHistory(history);
    // The cursor starts on the volume, so column n takes n - 1 Right keys; "c" is then key n - 1
    // and its prompt shows at wait n.
    for (int i = 1; i < c.column; ++i) m.keys().press(Key::extended(scan::kRight));
    m.keys().type("c").type(c.refused).type(c.accepted).type("x");
    m.run();
    const auto& waits = m.keys().waits();
    const std::size_t asked = static_cast<std::size_t>(c.column);
    const std::size_t refusedAt = asked + std::string_view(c.refused).size();
    ASSERT_GT(waits.size(), refusedAt);
    // The prompt without padding, the field right after it.
    const std::string prompt = m.f.rowAt(waits[asked], 19);
    // Screen columns count from 1: after a prompt of 14 characters the field starts in column 15.
    const auto field = prompt.size() + 1;
    EXPECT_TRUE(inBlockColours(waits[asked], 19, static_cast<int>(field)));
    EXPECT_EQ(m.f.rowAt(waits[refusedAt], 25), c.message);

    PriceHistory onDisk = m.historyOnDisk();
    PriceHistory expected = history;
    c.change(atPosition(expected, 40));
    // Only a new close recomputes the averages. Position 3 is the oldest slot with three closes to
    // average, so checking it shows that the recalculation reaches back through the ring. The
    // other columns must leave the stored averages alone, even with a period of 3 set.
    if (c.column == 4) {
      // A new close: the header figures and every slot's averages follow.
      EXPECT_EQ(m.row(2).substr(55), "P/E = 14.8  YIELD = 3.38");
      EXPECT_FLOAT_EQ(atPosition(onDisk, 40).firstAverage, (59.25F + 58 + 57) / 3);
      EXPECT_FLOAT_EQ(atPosition(onDisk, 3).firstAverage, (22.0F + 21 + 20) / 3);
      EXPECT_EQ(atPosition(onDisk, 40).close, 59.25F);
    } else {
      EXPECT_EQ(onDisk, expected);
    }
  }
}

// Left from the volume wraps round to the close. The figures on row 2 come from the latest close,
// so a correction at position 39 must not move them.
TEST_F(EntryTest, CorrectingTheCloseOfAnOlderSlotKeepsTheHeader) {
  writeIndex({ibm()});
  PriceHistory history = entryHistory(40, 40);
  writeHistory(history);
  keys().press(Key::extended(scan::kUp)).press(Key::extended(scan::kLeft));
  keys().type("c\x1b");        // Esc: nothing changes
  keys().type("c58.25\rx");
  run();
  const auto& waits = keys().waits();
  ASSERT_GE(waits.size(), 5u);
  EXPECT_EQ(f.rowAt(waits[3], 19).substr(0, 14), "Closing price?");
  EXPECT_EQ(f.rowAt(waits[4], 2), f.rowAt(waits[0], 2));
  EXPECT_EQ(row(2), f.rowAt(waits[0], 2));
  EXPECT_EQ(last().text(16, 45, 10), "   58.250 ");
  atPosition(history, 39).close = 58.25;
  EXPECT_EQ(historyOnDisk(), history);
}

// The script ends without X, and running out of keys acts as the hang-up. The finished correction
// must be saved, while the half-entered U or E is undone as if by Esc.
TEST(EntryPrices, AHangUpInsideTheDialogueSavesTheHistoryWithoutThePartOfTheCommand) {
  struct Case {
    const char* what;
    const char* keys;  // after a correction of the latest volume to 7; the terminal goes away after them
  };
  const Case cases[] = {
      {"U at the holiday question", "u"},
      {"U after the volume and high", "un150\r61\r"},
      {"E after the volume", "en150\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::EntryMachine m;
    m.writeIndex({m.ibm()});
    PriceHistory history = entryHistory(40, 13);
    m.writeHistory(history);
    m.keys().type("c7\r").type(c.keys);
    m.run();
    // The latest slot is 13, so slots[12] holds the corrected volume. In the E case this also
    // shows that the 150 typed later was dropped.
    history.slots[12].volume = 7;
    EXPECT_EQ(m.historyOnDisk(), history);
  }
}

}  // namespace
}  // namespace qk
