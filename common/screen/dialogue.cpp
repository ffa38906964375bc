/*
 * Holds the short keyboard conversations of the lower rows. The waits take the cursor position
 * they find on entry as their place, so the caller prints its question or places the cursor first.
 * A key that is not an answer goes to wrongKey, and the wait starts again at the same place.
 */
#include "common/screen/dialogue.h"

#include <string>

#include "common/screen/keyboard.h"
#include "common/screen/messages.h"
#include "common/screen/screen_output.h"

namespace qk {

void clearRows(Program& p, int firstRow) {
  useTextColours(p);
  for (int row = firstRow; row <= 24; ++row) {
    p.screen.locate(row, 1);
    p.screen.print(std::string(row == 24 ? 79 : 80, ' '));
  }
}

bool waitEnterOrEsc(Program& p) {
  // Noted before the loop, because the wrong-key message on row 25 may move the cursor.
  const int row = p.screen.cursorRow();
  const int column = p.screen.cursorColumn();
  for (;;) {
    const Key key = waitKeyAt(p, row, column);
    if (escPressed(key) || key.code() == keycode::kEnter) {
      clearRows(p, 23);
      return escPressed(key);
    }
    wrongKey(p);
  }
}

void waitForEsc(Program& p) {
  const int row = p.screen.cursorRow();
  const int column = p.screen.cursorColumn();
  for (;;) {
    if (escPressed(waitKeyAt(p, row, column))) return;
    wrongKey(p);
  }
}

YesNoResult askYesNo(Program& p) {
  printKeyPrompt(p, {" (", "Y", "=Yes, ", "N", "=No)?"});
  const int row = p.screen.cursorRow();
  const int column = p.screen.cursorColumn();
  for (;;) {
    const Key key = waitKeyAt(p, row, column);
    // Back to the column after the question mark, where the capital letter is echoed; Esc echoes
    // nothing.
    p.screen.locate(row, column);
    if (escPressed(key)) return {true, false};
    const char c = key.first;
    if (c == 'n' || c == 'N') {
      p.screen.print("N");
      return {false, false};
    }
    if (c == 'y' || c == 'Y') {
      p.screen.print("Y");
      return {false, true};
    }
    wrongKey(p);
  }
}

YesNoResult askYesNoCancelDataEntry(Program& p) {
  clearRows(p, 21);
  // Printed last, since askYesNo goes on at the cursor: 17 characters here and 15 there put the
  // answer at column 33.
  printAt(p, 24, 1, "Cancel data entry");
  return askYesNo(p);
}

void printMenuPrompt(Program& p) {
  useTextColours(p);
  printAt(p, 24, 1, "Press appropriate key for required function:");
}


}  // namespace qk
