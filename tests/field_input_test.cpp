/*
 * Runs the field editing on a fake console and checks the result, the drawn block and the messages
 * on row 25. Keys are queued before run(), because the edit takes them during the run. The screen
 * is recorded at each key wait, counted from 0, so the effect of the nth key is seen at wait n.
 */
#include "common/screen/field_input.h"

#include <gtest/gtest.h>

#include "tests/program_fixture.h"

namespace qk {
namespace {

using testing::ProgramFixture;

// Column 54 is the blank at the left edge of the block, so typing starts at 55. With length 24 the
// block takes 1 + 24 + 1 = 26 columns, 54 to 79.
FieldResult editAt21(Program& p, int length) {
  p.screen.locate(21, 54);
  return editField(p, length);
}

TEST(EditField, DrawsTheBlockAndTurnsLettersIntoCapitals) {
  ProgramFixture f;
  f.machine.console.type("c:\\data\\").enter();
  FieldResult result;
  f.run([&](Program& p) { result = editAt21(p, 24); });
  EXPECT_EQ(result.typedCount, 8);
  EXPECT_EQ(result.typed, "C:\\DATA\\");
  // The block: one blank, 24 typing cells, one blank, in the block colours (0 on 7).
  EXPECT_EQ(f.text(21, 54, 26), " C:\\DATA\\                 ");
  EXPECT_EQ(f.screen().cell(21, 54).background(), 7);
  EXPECT_EQ(f.screen().cell(21, 79).background(), 7);
  EXPECT_EQ(f.screen().cell(21, 80).background(), 0);
  // The first wait had the cursor at the first typing cell.
  EXPECT_EQ(f.wait(0).cursorColumn(), 55);
  EXPECT_TRUE(f.wait(0).cursorVisible());
}

TEST(EditField, BlockLimitsAndFirstBlankAreRefusedWithTheProgramsMessage) {
  struct Case {
    ProgramKind kind;
    const char* message;
  };
  for (const Case c : {Case{ProgramKind::kMasterMenu, "Can't move out of the input block"},
                       Case{ProgramKind::kStockSelect, "Can't move out of the input block."}}) {
    ProgramFixture f(c.kind);
    // A, B and C are keys 3 to 5 and fill the three cells, so D is refused at wait 6. The last
    // Backspace then erases C, which leaves a count of 2.
    f.machine.console.type("\b").type(" ").type("ABC").type("D").type("\b").enter();
    FieldResult result;
    f.run([&](Program& p) { result = editAt21(p, 3); });
    EXPECT_EQ(f.rowAt(f.wait(1), 25), c.message);                          // Backspace at 1
    EXPECT_EQ(f.rowAt(f.wait(2), 25), "First character cannot be a space.");  // blank first
    EXPECT_EQ(f.rowAt(f.wait(6), 25), c.message);                          // a 4th character
    EXPECT_EQ(result.typedCount, 2);
    EXPECT_EQ(result.typed, "AB");
    EXPECT_EQ(f.text(21, 55, 3), "AB ");  // the erased C is blank in the block
  }
}

TEST(EditField, BlanksInsideAreTypedAndControlAndExtendedKeysAreWrong) {
  ProgramFixture f;
  f.machine.console.type("a b").type("\x03").pressExtended(scan::kLeft).press(Key::character(200));
  f.machine.console.enter();
  FieldResult result;
  f.run([&](Program& p) { result = editAt21(p, 10); });
  EXPECT_EQ(result.typedCount, 3);
  EXPECT_EQ(result.typed, "A B");
  // The typed a, blank and b are keys 1 to 3, so the three refusals show at waits 4 to 6, with one
  // beep for each.
  for (int wait = 4; wait <= 6; ++wait)
    EXPECT_EQ(f.rowAt(f.wait(wait), 25), "Wrong key pressed, try again.") << wait;
  EXPECT_EQ(f.machine.console.beeps(), 3);
}

TEST(EditField, EscReturnsMinusOneWithTheTypedTextKeptAndTypeAheadIsTakenInOrder) {
  ProgramFixture f;
  f.machine.console.typeAhead("xyz").esc();
  FieldResult result;
  f.run([&](Program& p) { result = editAt21(p, 6); });
  // -1 is not a length: test escPressed() before using typedCount, because typed still holds three
  // characters.
  EXPECT_EQ(result.typedCount, -1);
  EXPECT_TRUE(result.escPressed());
  EXPECT_EQ(result.typed, "XYZ");
}

TEST(EditField, ContinueEditResumesWhereTypingStood) {
  ProgramFixture f;
  f.machine.console.type("12").enter().type("3").enter();
  FieldResult result;
  f.run([&](Program& p) {
    editAt21(p, 6);
    // continueEdit is given no place or length, so it depends on an earlier edit in the same run.
    // Its count covers both edits.
    result = continueEdit(p);
  });
  EXPECT_EQ(result.typedCount, 3);
  EXPECT_EQ(result.typed, "123");
  EXPECT_EQ(f.text(21, 55, 3), "123");
}

}  // namespace
}  // namespace qk
