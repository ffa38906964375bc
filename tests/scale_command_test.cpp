/*
 * Drives the scale command of the entry program with scripted keys. One test stops at the prompt
 * and checks its text, cursor and colours; the other answers it, leaves with X and checks what was
 * written. Both put the option into the history's option field beforehand, and read the screens as
 * they stood at the key waits.
 */
#include <gtest/gtest.h>

#include "common/screen/screen_colours.h"
#include "tests/entry_test_fixture.h"

namespace qk {
namespace {

using testing::EntryMachine;
using testing::EntryTest;
using testing::entryHistory;

// The scale letter is the fourth character of the option; the three before it must survive a
// change.
PriceHistory historyWithOption(const std::string& option) {
  PriceHistory history = entryHistory(40, 40);
  history.header.optionField = option;
  return history;
}

TEST_F(EntryTest, TheScaleCommandExplainsItsKeysAndNamesTheOptionInForce) {
  struct Case {
    const char* option;
    const char* word;
  };
  // Only N means log; a blank counts as linear just as L does. The word is padded to six
  // characters, so the text after it does not shift.
  for (const Case& c : {Case{"   N", "  log "}, Case{"    ", "linear"}, Case{"   L", "linear"}}) {
    SCOPED_TRACE(c.option);
    EntryMachine m;
    m.writeIndex({m.ibm()});
    m.writeHistory(historyWithOption(c.option));
    m.keys().type("l");
    m.run();
    // The first wait took the L. The second is the prompt, where the scripted keys run out.
    ASSERT_EQ(m.keys().waits().size(), 2u);
    const TextScreen& screen = m.keys().waits()[1];
    EXPECT_EQ(m.f.rowAt(screen, 19), "Specify log or linear price/volume scales for this chart:");
    EXPECT_EQ(m.f.rowAt(screen, 20), "(Press N if you want Non-linear {logarithmic} volume and");
    EXPECT_EQ(m.f.rowAt(screen, 21), "price scales, or L for Linear scales.  Or, press the Esc");
    EXPECT_EQ(m.f.rowAt(screen, 22), std::string("key to retain the now-active option for ") + c.word + " scaling.)");
    EXPECT_EQ(m.f.rowAt(screen, 23), "");
    EXPECT_EQ(m.f.rowAt(screen, 24), "");
    EXPECT_EQ(screen.cursorRow(), 19);
    // The question is 57 characters long, so the cursor stands right behind it.
    EXPECT_EQ(screen.cursorColumn(), 58);
    EXPECT_TRUE(screen.cursorVisible());

    const ScreenColours colours = textSchemeFor('0').colours;
    const std::uint8_t highlight = makeAttribute(colours.highlight, colours.background);
    const std::uint8_t text = makeAttribute(colours.text, colours.background);
    EXPECT_EQ(screen.cell(20, 8).attribute, highlight);   // N
    EXPECT_EQ(screen.cell(20, 7).attribute, text);
    EXPECT_EQ(screen.cell(21, 18).attribute, highlight);  // L
    for (int column = 54; column <= 56; ++column) EXPECT_EQ(screen.cell(21, column).attribute, highlight);  // Esc
    // All six columns of the word are highlighted, the blanks around "log" too.
    for (int column = 41; column <= 46; ++column) EXPECT_EQ(screen.cell(22, column).attribute, highlight);
    EXPECT_EQ(screen.cell(22, 47).attribute, text);
    // The selected cell was drawn normally before the command.
    EXPECT_EQ(screen.cell(17, 16).attribute, text);
  }
}

TEST(EntryScaleCommand, TheKeyChosenIsWrittenWithTheHistory) {
  struct Case {
    const char* what;
    const char* option;  // before
    std::string keys;    // after L, before X
    const char* written;
    bool wrongKey;
  };
  const Case cases[] = {
      {"N: log scales", "    ", "N", "   N", false},
      {"l: linear scales", "AB N", "l", "AB L", false},
      {"n keeps the first three characters", "XYZ ", "n", "XYZN", false},
      {"Esc: unchanged", "   N", "\x1b", "   N", false},
      {"a wrong key, then L", "   N", "zL", "   L", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EntryMachine m;
    m.writeIndex({m.ibm()});
    m.writeHistory(historyWithOption(c.option));
    // The first l opens the command; an l in the case's keys is the answer to it.
    m.keys().type("l").type(c.keys).type("x");
    m.run();
    EXPECT_EQ(m.f.machine.programs.started(), "QKADDEL2");
    EXPECT_EQ(m.historyOnDisk().header.optionField, c.written);
    // Only a chosen letter marks the history changed, so that X writes it: one write more than
    // the settings' two (at the start and at the hand-over).
    EXPECT_EQ(m.f.machine.faults.calls(FileOperation::kCommit), c.keys == "\x1b" ? 2 : 3);
    const auto& waits = m.keys().waits();
    // One wait for the opening l, one for each key of the case and one for X: "zL" makes four.
    ASSERT_EQ(waits.size(), 2 + c.keys.size());
    if (c.wrongKey) {
      // The third wait is the one after the wrong z: the message is up and the cursor is back at
      // the question.
      EXPECT_EQ(m.f.rowAt(waits[2], 25), "Wrong key pressed, try again.");
      EXPECT_EQ(waits[2].cursorRow(), 19);
      EXPECT_EQ(waits[2].cursorColumn(), 58);
    }
    // Back on the command area, with the selected cell highlighted again.
    const TextScreen& after = waits.back();
    EXPECT_EQ(m.f.rowAt(after, 24), "Press appropriate key for required function:");
    EXPECT_EQ(after.cell(17, 16).attribute, makeAttribute(0, 7));
  }
}

}  // namespace
}  // namespace qk
