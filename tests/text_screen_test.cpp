/*
 * Drives the screen model through its cursor, print and scroll calls and reads characters and
 * attributes back by 1-based row and column. Each test builds its own screen, so no state passes
 * between them. The cases settle when a full row wraps, which rows a line end scrolls, and that
 * colour belongs to the cell and not to the screen.
 */
#include "platform/text_screen.h"

#include <gtest/gtest.h>

namespace qk {
namespace {

TEST(TextScreen, PrintWrapsAtColumn80AndLineEndAdvancesOneRowOnly) {
  TextScreen screen;
  screen.locate(3, 75);
  screen.print("ABCDEF");  // fills 75-80
  EXPECT_EQ(screen.text(3, 75, 6), "ABCDEF");
  // The F in column 80 leaves the wrap pending, and the line end uses it up: row 4 follows, not
  // row 5.
  screen.newLine();
  EXPECT_EQ(screen.cursorRow(), 4);
  EXPECT_EQ(screen.cursorColumn(), 1);
  screen.locate(5, 79);
  screen.print("XYZ");
  EXPECT_EQ(screen.text(5, 79, 2), "XY");
  EXPECT_EQ(screen.text(6, 1, 1), "Z");
}

TEST(TextScreen, LineEndOnRow24ScrollsRows1To24AndKeepsRow25) {
  TextScreen screen;
  screen.locate(1, 1);
  screen.print("TOP");
  screen.locate(2, 1);
  screen.print("SECOND");
  screen.locate(25, 1);
  screen.print("MESSAGE");
  screen.locate(24, 1);
  screen.printLine("LAST");
  EXPECT_EQ(screen.text(1, 1, 6), "SECOND");
  EXPECT_EQ(screen.text(23, 1, 4), "LAST");
  EXPECT_EQ(screen.text(24, 1, 4), "    ");
  EXPECT_EQ(screen.text(25, 1, 7), "MESSAGE");
  EXPECT_EQ(screen.cursorRow(), 24);
}

TEST(TextScreen, ExactlyFullRowsLeaveThePendingWrapForTheNextPrint) {
  TextScreen screen;
  screen.locate(19, 1);
  screen.print(std::string(80, ' '));
  screen.print("PROGRAM");
  EXPECT_EQ(screen.text(20, 1, 7), "PROGRAM");
  // 159 blanks from row 23 leave the last cell of row 24 untouched, without scrolling.
  screen.locate(24, 80);
  screen.print("#");
  screen.locate(23, 1);
  // 159 is 80 + 79, so the last blank lands in column 79 of row 24.
  screen.print(std::string(159, ' '));
  EXPECT_EQ(screen.text(24, 80, 1), "#");
  EXPECT_EQ(screen.text(20, 1, 7), "PROGRAM");
}

TEST(TextScreen, ColoursAndBlinkAreKeptPerCell) {
  TextScreen screen;
  // 31 is 15 + 16, and the 16 makes the cell blink.
  screen.setColour(31, 0);
  screen.locate(25, 1);
  screen.print("E");
  screen.setColour(7, 1);
  screen.print("t");
  EXPECT_EQ(screen.cell(25, 1).colourNumber(), 31);
  EXPECT_TRUE(screen.cell(25, 1).blinking());
  EXPECT_EQ(screen.cell(25, 2).foreground(), 7);
  EXPECT_EQ(screen.cell(25, 2).background(), 1);
  screen.setColour(7, 4);
  screen.clear();
  EXPECT_EQ(screen.cell(12, 40).background(), 4);
  EXPECT_EQ(screen.cursorRow(), 1);
}

TEST(TextScreen, ScrollingARectangleMovesOnlyThatRectangle) {
  TextScreen screen;
  for (int row = 1; row <= 5; ++row) {
    screen.locate(row, 1);
    screen.print(std::string(80, static_cast<char>('0' + row)));
  }
  screen.scrollUp(2, 1, 4, 40, makeAttribute(7, 1));
  EXPECT_EQ(screen.text(2, 1, 1), "3");
  EXPECT_EQ(screen.text(2, 41, 1), "2");
  EXPECT_EQ(screen.text(4, 1, 1), " ");
  EXPECT_EQ(screen.cell(4, 1).background(), 1);
  EXPECT_EQ(screen.text(5, 1, 1), "5");
  // Rows 2 to 4 now hold 3, 4 and blanks on the left; moving down puts the 3 back on row 3.
  screen.scrollDown(2, 1, 4, 40, makeAttribute(7, 0));
  EXPECT_EQ(screen.text(3, 1, 1), "3");
  EXPECT_EQ(screen.text(2, 1, 1), " ");
}

}  // namespace
}  // namespace qk
