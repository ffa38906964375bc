/*
 * Blanks the dialogue rows and runs the small key waits on them. A wait notes the cursor position
 * on entry, then loops until an accepted key arrives and sends the others to wrongKey. Answers
 * come back through shared fields of Program: escPressed must be read first, since yesNoAnswer is
 * fresh only when it is false.
 */
#include "common/dialogue.h"

#include <string>

#include "common/keyboard.h"
#include "common/messages.h"
#include "common/screen_output.h"

namespace qk {

void clearRows(Program& p, int firstRow) {
  useTextColours(p);
  for (int row = firstRow; row <= 24; ++row) {
    p.screen.locate(row, 1);
    p.screen.print(std::string(row == 24 ? 79 : 80, ' '));
  }
}

void waitEnterOrEsc(Program& p) {
  const int row = p.screen.cursorRow();
  const int column = p.screen.cursorColumn();
  for (;;) {
    // Placed again on each round, so the wait does not depend on where wrongKey left the cursor.
    p.screen.locate(row, column);
    p.screen.setCursorVisible(true);
    waitKey(p);
    if (p.escPressed || p.lastKey.first == keycode::kEnter) break;
    wrongKey(p);
  }
  // Runs after Enter and Esc alike; row 22 and above keep their text.
  clearRows(p, 23);
}

void waitForEsc(Program& p) {
  const int row = p.screen.cursorRow();
  const int column = p.screen.cursorColumn();
  for (;;) {
    waitKeyAt(p, row, column);
    if (p.escPressed) return;
    wrongKey(p);
  }
}

void askYesNo(Program& p) {
  printKeyPrompt(p, {" (", "Y", "=Yes, ", "N", "=No)?"});
  // Read after the prompt is printed, so the echoed Y or N lands right behind it.
  const int row = p.screen.cursorRow();
  const int column = p.screen.cursorColumn();
  for (;;) {
    p.screen.locate(row, column);
    p.screen.setCursorVisible(true);
    waitKey(p);
    p.screen.locate(row, column);
    if (p.escPressed) return;
    const char c = p.lastKey.first;
    if (c == 'n' || c == 'N') {
      p.screen.print("N");
      p.yesNoAnswer = false;
      return;
    }
    if (c == 'y' || c == 'Y') {
      p.screen.print("Y");
      p.yesNoAnswer = true;
      return;
    }
    wrongKey(p);
  }
}

void askYesNoCancelDataEntry(Program& p) {
  clearRows(p, 21);
  printAt(p, 24, 1, "Cancel data entry");
  askYesNo(p);
}

void printMenuPrompt(Program& p) {
  useTextColours(p);
  printAt(p, 24, 1, "Press appropriate key for required function:");
}


}  // namespace qk
