/*
 * Queues keys for the price update program, runs it, and compares the recorded screens with the
 * rows and messages expected from typing prices by hand. The index and the key script have to be
 * in place before run, because the program consumes both during that single call. Afterwards the
 * console's list of waits serves as the history: one screen for each time the program stopped for
 * a key, with wait 0 taken before the first key. Final results are read from the last screen,
 * passing messages from the earlier ones.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/update_test_fixture.h"
#include "update/price_row.h"

namespace qk {
namespace {

using testing::UpdateMachine;
using testing::UpdateTest;

// Whether some key wait showed `text` on row `row`, and, when `alsoRow` is given, `alsoText` on
// that row of the same screen.
bool shown(UpdateMachine& m, int row, std::string_view text, int alsoRow = 0, std::string_view alsoText = {}) {
  // Messages are replaced as the dialogue goes on, so the whole history is searched and not just
  // the last screen. Both texts must be on the same screen: a match on `row` alone moves on to the
  // next wait. Row 0 stands for no second condition.
  for (const TextScreen& screen : m.keys().waits()) {
    if (m.f.rowAt(screen, row).find(text) == std::string::npos) continue;
    if (alsoRow == 0 || m.f.rowAt(screen, alsoRow).find(alsoText) != std::string::npos) return true;
  }
  return false;
}

// The line the table shows for `row`, as the screen has it (trailing blanks dropped).
std::string lineOf(const update::PriceRow& row) {
  std::string line = update::priceRowLine(row);
  // On a line of blanks alone find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
  // line is erased.
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

update::PriceRow rowOf(std::string ticker, float volume, float high, float low, float current, float previous) {
  // The ticker is padded to six characters, "S1" becoming "S1" and four blanks; a longer one would
  // be cut to six.
  ticker.resize(6, ' ');
  return update::PriceRow{ticker, volume, high, low, current, previous};
}

// Each answer of the dialogue is typed and ended with Enter ("" is Enter alone).
std::string answers(std::initializer_list<std::string_view> typed) {
  std::string keys;
  for (std::string_view answer : typed) keys += std::string(answer) + "\r";
  return keys;
}

TEST(ManualInput, TheValueRulesOnOneRow) {
  struct Case {
    const char* what;
    std::string keys;          // after M
    update::PriceRow expected;  // the row's line when the command has ended
    const char* message;        // shown on row 25 on the way, if any
    const char* promptAfter;    // on row 21 together with that message
  };
  // The number of answers depends on the path taken. With no high typed the low is not asked, so
  // {"", "", "20", ""} is volume, high, close and previous close; when high equals low the close
  // is left out instead. A refused entry stays in its field, which is why the limit cases send one
  // backspace for each character of it: seven for 9995000, five for "1 1/2", four for 5000. Just
  // after them comes the new text or a bare Enter.
  const Case cases[] = {
      {"a fraction as the high", answers({"50", "12 3/8", "12", "12 1/4", "12"}), rowOf("S1", 50, 12.375F, 12, 12.25F, 12),
       "", ""},
      {"Enter everywhere", answers({"", "", "", ""}), rowOf("S1", 0, 0, 0, 0, 0), "", ""},
      {"the close alone stands for high and low", answers({"", "", "20", ""}), rowOf("S1", 0, 20, 20, 20, 0), "", ""},
      {"high equal to low skips the close", answers({"7", "10", "10", "9.5"}), rowOf("S1", 7, 10, 10, 10, 9.5F), "",
       ""},
      {"a low above the high asks the high again", answers({"1", "10", "12", "13", "12", "12.5", ""}),
       rowOf("S1", 1, 13, 12, 12.5F, 0), "Low/bid exceeds high/ask, re-enter.", "High or ask price?"},
      {"a close outside the range asks the high again", answers({"", "12", "10", "9", "12", "9", "9", ""}),
       rowOf("S1", 0, 12, 9, 9, 0), "Bad range, re-enter high/low/close.", "High or ask price?"},
      {"a close must be typed after high and low", answers({"", "12", "10", "", "11", ""}), rowOf("S1", 0, 12, 10, 11, 0),
       "Data must be entered (or press Esc key).", "Closing price?"},
      {"a low must be typed below a high", answers({"", "12", "", "10", "11", ""}), rowOf("S1", 0, 12, 10, 11, 0),
       "Data must be entered (or press Esc key).", "Low or bid price?"},
      {"the largest volume", answers({"9994999", "", "5", ""}), rowOf("S1", 9994999, 5, 5, 5, 0), "", ""},
      {"a volume above the limit", answers({"9995000"}) + "\b\b\b\b\b\b\b1\r" + answers({"", "5", ""}),
       rowOf("S1", 1, 5, 5, 5, 0), "Too big or too small.", "Sales volume (100's)?"},
      {"a fraction as a volume", answers({"1 1/2"}) + "\b\b\b\b\b\r" + answers({"", "5", ""}), rowOf("S1", 0, 5, 5, 5, 0),
       "Whole number only.", "Sales volume (100's)?"},
      {"a price above the limit", answers({"", "5000"}) + "\b\b\b\b\r" + answers({"5", ""}), rowOf("S1", 0, 5, 5, 5, 0),
       "Too big or too small.", "High or ask price?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh machine for each case makes the row start as a holiday again and keeps messages of
    // earlier cases out of the history.
    UpdateMachine m;
    m.writeIndex(UpdateMachine::numbered(1, -40));
    m.keys().type("m" + c.keys);
    m.run('D');
    // With a single security the list has one row, shown on screen row 5, and completing it also
    // ends the command.
    EXPECT_EQ(m.row(5), lineOf(c.expected));
    EXPECT_EQ(m.row(24), "Press appropriate key for required function:") << "the command has ended";
    if (*c.message) {
      EXPECT_TRUE(shown(m, 25, c.message, 21, c.promptAfter));
    } else {
      // The refusal messages in the table all contain a full stop, so finding none on row 25 at
      // any wait means that nothing was refused on the way.
      EXPECT_FALSE(shown(m, 25, "."));
    }
  }
}

TEST_F(UpdateTest, PromptsOnRow21WithTheFieldAfterThem) {
  writeIndex(numbered(1, -40));
  keys().type("M");
  run('D');
  // Wait 0 is the command prompt before M, so wait 1 is the first question, with nothing typed
  // yet.
  const TextScreen& asking = f.wait(1);
  EXPECT_EQ(f.rowAt(asking, 19), "Press Esc to cancel data input at the line indicated by the selector bar.");
  EXPECT_EQ(asking.cell(19, 7).colourNumber(), 15) << "Esc in the highlight colour";
  EXPECT_EQ(f.rowAt(asking, 21).substr(0, 21), "Sales volume (100's)?");
  EXPECT_EQ(asking.cursorRow(), 21);
  EXPECT_EQ(f.rowAt(asking, 5), lineOf(rowOf("S1", 0, 0, 0, 0, 0))) << "the holiday is cleared while the row is typed";
  EXPECT_EQ(asking.cell(5, 2).attribute, makeAttribute(0, 7)) << "the selector block stays on the row";
}

TEST_F(UpdateTest, EscPutsTheRowBackAndKeepsTheRowsBefore) {
  writeIndex(numbered(3, -40));
  // S1 is completed with four answers: volume 3, no high, close 20, previous close 19. S2 gets
  // volume, high, low and close, and Esc arrives at its fifth question. Cancelling there must drop
  // the four values already accepted for S2, leave S1 as typed, and stop the command before S3.
  keys().type("M" + answers({"3", "", "20", "19"}) + answers({"5", "12", "10", "11"}) + "\x1b");
  run('D');
  EXPECT_EQ(row(5), lineOf(rowOf("S1", 3, 20, 20, 20, 19)));
  EXPECT_EQ(row(6), " S2      holiday") << "Esc at the previous close restores the holiday";
  EXPECT_EQ(row(7), " S3      holiday");
  EXPECT_EQ(last().cell(6, 2).attribute, makeAttribute(0, 7)) << "the selection stays on the cancelled row";
  EXPECT_EQ(last().cell(5, 2).attribute, makeAttribute(7, 0));
}

TEST(ManualInput, ACompletedRowSetsTheNewDataFlag) {
  struct Case {
    const char* what;
    std::string keys;
    bool warned;  // X asks before leaving
  };
  // Volume 5 followed by Esc is a cancelled row, so X leaves at once and the menu program is
  // started. Four bare Enters complete a row although its values are all zero, and that is enough
  // for X to warn; the N then keeps the program running, so nothing is started.
  const Case cases[] = {
      {"Esc on the first row", "M5\r\x1bX", false},
      {"a completed row", "M" + answers({"", "", "", ""}) + "XN", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UpdateMachine m;
    m.writeIndex(UpdateMachine::numbered(1, 52));
    m.keys().type(c.keys);
    m.run('W');
    EXPECT_EQ(shown(m, 19, "WARNING:"), c.warned);
    EXPECT_EQ(m.f.machine.programs.started(), c.warned ? "" : "QKMMENU2");
  }
}

TEST_F(UpdateTest, WalksThroughThirtyRowsScrollingTheWindow) {
  writeIndex(numbered(30, -40));
  std::string keys = "M";
  // Each row takes four answers, since an empty high skips the low. The volume is the row's own
  // number, which lets a line be matched to the row it was typed for.
  for (int i = 0; i < 30; ++i) keys += answers({std::to_string(i + 1), "", "", ""});
  keys += "M";
  keys += answers({"", "", "", ""});
  // The local string hides the fixture's keys(), so the call has to go through this.
  this->keys().type(keys);
  run('D');
  const auto& waits = this->keys().waits();
  // The first wait with the selection on the 14th row: the window has scrolled up one line.
  const auto fourteenth = std::find_if(waits.begin(), waits.end(), [](const TextScreen& w) { return w.text(17, 2, 3) == "S14"; });
  ASSERT_NE(fourteenth, waits.end());
  // Thirteen rows fit on screen rows 5 to 17. With S14 on row 17 the top line must be S2.
  EXPECT_EQ(fourteenth->text(5, 2, 3), "S2 ");
  EXPECT_EQ(fourteenth->cell(17, 2).attribute, makeAttribute(0, 7));
  // After the last row the command ends with the selection on it; M there types only that row.
  const auto ended = std::find_if(waits.begin() + 1, waits.end(), [&](const TextScreen& w) {
    return f.rowAt(w, 24) == "Press appropriate key for required function:";
  });
  ASSERT_NE(ended, waits.end());
  // The window now holds the last thirteen of thirty rows, and 30 - 13 + 1 = 18 puts S18 at the
  // top.
  EXPECT_EQ(ended->text(5, 2, 3), "S18");
  EXPECT_EQ(f.rowAt(*ended, 17), lineOf(rowOf("S30", 30, 0, 0, 0, 0)));
  EXPECT_EQ(f.rowAt(*ended, 16), lineOf(rowOf("S29", 29, 0, 0, 0, 0)));
  EXPECT_EQ(row(24), "Press appropriate key for required function:");
  // The second M brought answers for one row. That S30 has lost its volume of 30 shows that they
  // went to the selected row and not to S1, and that a bare Enter does not bring back the volume
  // from before.
  EXPECT_EQ(row(17), lineOf(rowOf("S30", 0, 0, 0, 0, 0)));
  EXPECT_EQ(last().cell(17, 2).attribute, makeAttribute(0, 7));
}

}  // namespace
}  // namespace qk
