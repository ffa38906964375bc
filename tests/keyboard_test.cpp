/*
 * Runs small programs against a scripted console and checks how they wait for keys, show messages
 * on row 25 and ask questions. Keys are queued before the run, because a wait that finds none left
 * ends the program. Afterwards the tests read either the final screen or the snapshot kept for a
 * numbered wait, which is how a message already wiped by the next key can still be checked. The
 * waits share the last key and the state of the message line through the Program object.
 */
#include "common/screen/dialogue.h"
#include "common/screen/keyboard.h"
#include "common/screen/messages.h"

#include <gtest/gtest.h>

#include "tests/program_fixture.h"

namespace qk {
namespace {

using testing::ProgramFixture;

TEST(KeyWaits, WaitKeyDiscardsTypeAheadAndNextKeyKeepsIt) {
  ProgramFixture f;
  f.machine.console.typeAhead("ab").type("c");
  f.run([](Program& p) {
    nextKey(p);  // a arrives, b waits as type-ahead
    EXPECT_EQ(p.lastKey, Key::character('a'));
    waitKey(p);  // b is discarded
    EXPECT_EQ(p.lastKey, Key::character('c'));
  });

  // The same keys read without waitKey: the second nextKey still finds b.
  ProgramFixture g;
  g.machine.console.typeAhead("ab").type("c");
  g.run([](Program& p) {
    nextKey(p);
    nextKey(p);
    EXPECT_EQ(p.lastKey, Key::character('b'));
  });
}

TEST(KeyWaits, MessageStaysUntilTheNextKeyWhateverItDoes) {
  ProgramFixture f;
  f.machine.console.type("xy");
  f.run([](Program& p) {
    showError(p, "Invalid disk drive / can't find sub-dir.");
    EXPECT_FALSE(p.messageLineClear);
    waitKey(p);
    // The key itself clears the line, before the caller has looked at which key it was.
    EXPECT_TRUE(p.messageLineClear);
  });
  // At the wait the 40-character message was on row 25 in the error colour.
  const TextScreen& atWait = f.wait(0);
  EXPECT_EQ(atWait.text(25, 1, 40), "Invalid disk drive / can't find sub-dir.");
  EXPECT_EQ(atWait.cell(25, 1).colourNumber(), 31);
  // This is the screen after the run, when x has already wiped the message that wait 0 still
  // shows.
  EXPECT_EQ(f.text(25, 1, 40), std::string(40, ' '));
  EXPECT_EQ(f.machine.console.beeps(), 1);
}

TEST(KeyWaits, SecondMessageReplacesTheFirstInPlace) {
  ProgramFixture f;
  f.run([](Program& p) {
    showError(p, "Invalid disk drive / can't find sub-dir.");
    wrongKey(p);
  });
  const std::string first = "Invalid disk drive / can't find sub-dir.";
  const std::string second = "Wrong key pressed, try again.";
  // The second message has 29 characters and blanks nothing behind it, so the last 11 of the
  // first, "nd sub-dir.", stay on the row.
  EXPECT_EQ(f.text(25, 1, 40), second + first.substr(second.size()));
}

TEST(KeyWaits, ANoticeComesWithoutABeepAndGoesWholeAtTheNextKey) {
  // 45 characters of text and 40 dashes make 85, more than the row holds, so the cut at column 79
  // is tested too.
  const std::string notice = "111 histories updated. 111 kept their price. " + std::string(40, '-');
  ProgramFixture f;
  f.machine.console.type("x");
  f.run([&](Program& p) {
    showNotice(p, notice);
    waitKey(p);
  });
  const TextScreen& atWait = f.wait(0);
  EXPECT_EQ(atWait.text(25, 1, 80), notice.substr(0, 79) + " ") << "column 80 stays unwritten";
  EXPECT_EQ(atWait.cell(25, 79).colourNumber(), 31) << "in the message line's colour";
  EXPECT_EQ(f.machine.console.beeps(), 0);
  // All 80 columns are checked, since a notice reaches beyond the 40 that a message takes.
  EXPECT_EQ(f.text(25, 1, 80), std::string(80, ' '));

  ProgramFixture g;
  g.machine.console.type("x");
  g.run([&](Program& p) {
    showNotice(p, notice);
    wrongKey(p);
    waitKey(p);
  });
  // 29 characters of message, 11 left over from the notice and 40 blanks make up the 80 columns.
  EXPECT_EQ(g.wait(0).text(25, 1, 80), "Wrong key pressed, try again." + notice.substr(29, 11) + std::string(40, ' '))
      << "a message over a notice: in place, and the notice's rest beyond column 40 blanked";
  EXPECT_EQ(g.text(25, 1, 80), std::string(80, ' '));
}

TEST(KeyWaits, EscIsEscPressedAndExtendedKeysKeepTheirScanCode) {
  ProgramFixture f;
  f.machine.console.esc().pressExtended(scan::kF1);
  f.run([](Program& p) {
    EXPECT_TRUE(escPressed(waitKey(p)));
    const Key key = waitKey(p);
    EXPECT_FALSE(escPressed(key));
    // An extended key carries its scan code as a character; F1's is 59, which is ';'.
    EXPECT_EQ(key, Key::extended(';'));
    EXPECT_EQ(p.lastKey, Key::extended(';'));
  });
}

TEST(KeyWaits, EndOfTheTerminalEndsTheProgram) {
  ProgramFixture f;
  // No key was queued, so the first wait meets the end of the input; run reports false and the end
  // record holds a nonzero exit code.
  EXPECT_FALSE(f.run([](Program& p) { waitKey(p); }));
  ASSERT_TRUE(f.end);
  EXPECT_NE(f.end->exitCode, 0);
}

TEST(Dialogue, ClearRowsBlanks80ColumnsAndOnly79OnRow24) {
  ProgramFixture f;
  f.run([](Program& p) {
    // Fills rows above and below the cleared range as well, so that clearing too much would show.
    for (int row = 18; row <= 25; ++row) {
      p.screen.locate(row, 1);
      p.screen.print(std::string(row == 25 ? 79 : 80, '#'));
    }
    p.screen.locate(24, 80);
    p.screen.print("#");
    clearRows(p, 22);
  });
  // Rows 21 and 25 border the cleared rows 22 to 24 and must keep their marks, as must column 80
  // of row 24.
  EXPECT_EQ(f.text(21, 1, 80), std::string(80, '#'));
  EXPECT_EQ(f.text(22, 1, 80), std::string(80, ' '));
  EXPECT_EQ(f.text(24, 1, 80), std::string(79, ' ') + "#");
  EXPECT_EQ(f.text(25, 1, 3), "###");
}

TEST(Dialogue, AskYesNoAcceptsBothCasesEchoesCapitalAndReportsEsc) {
  ProgramFixture f;
  // x is refused without ending the first question; y, Esc and n then answer the three questions
  // in turn.
  f.machine.console.type("x").type("y").esc().type("n");
  f.run([](Program& p) {
    p.screen.locate(22, 1);
    p.screen.print("Proceed");
    const YesNoResult yes = askYesNo(p);
    EXPECT_FALSE(yes.escPressed);
    EXPECT_TRUE(yes.yesNoAnswer);
    p.screen.locate(23, 1);
    p.screen.print("Again");
    const YesNoResult esc = askYesNo(p);
    EXPECT_TRUE(esc.escPressed);
    // Esc also leaves the answer false, so a caller has to look at escPressed first to tell it
    // from No.
    EXPECT_FALSE(esc.yesNoAnswer);
    const YesNoResult no = askYesNo(p);
    EXPECT_FALSE(no.escPressed);
    EXPECT_FALSE(no.yesNoAnswer);
  });
  // Esc echoes nothing; the next question follows on the same row.
  EXPECT_EQ(f.row(23), "Again (Y=Yes, N=No)? (Y=Yes, N=No)?N");
  EXPECT_EQ(f.text(22, 1, 24), "Proceed (Y=Yes, N=No)?Y ");
  // "Proceed" and a blank fill columns 1 to 8 and the bracket column 9, which puts the "Y" in
  // column 10.
  EXPECT_EQ(f.screen().cell(22, 10).colourNumber(), 15);  // "Y" in highlight
  // The wrong key was reported while the question waited.
  EXPECT_EQ(f.wait(1).text(25, 1, 29), "Wrong key pressed, try again.");
}

TEST(Dialogue, WaitEnterOrEscRefusesOtherKeysAndClearsRows23And24) {
  ProgramFixture f;
  f.machine.console.type("a").enter();
  f.run([](Program& p) {
    p.screen.locate(23, 1);
    p.screen.print("instruction");
    p.screen.locate(24, 1);
    p.screen.print("prompt");
    // False means Enter here; the "a" before it only led to another wait.
    EXPECT_FALSE(waitEnterOrEsc(p));
  });
  EXPECT_EQ(f.machine.console.waits().size(), 2u);
  EXPECT_EQ(f.row(23), "");
  EXPECT_EQ(f.row(24), "");
}

}  // namespace
}  // namespace qk
