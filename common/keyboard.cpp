/*
 * Reads keys into the program state and, once a key has arrived, clears a message still on show.
 */
#include "common/keyboard.h"

namespace qk {

void waitKey(Program& p) {
  while (p.platform.console.pollKey()) {
  }
  nextKey(p);
}

void nextKey(Program& p) {
  // Reset before the wait, so an ending by termination leaves no earlier key behind.
  p.lastKey = Key{};
  const KeyEvent event = p.platform.console.readKey(p.screen);
  if (event.terminate())
    throw ProgramEnd{RunResult{1, std::string(p.name()) + ": ended by a hang-up or a termination signal"}};
  p.lastKey = event.key;
  p.escPressed = p.lastKey.first == keycode::kEsc;
  p.screen.setCursorVisible(false);
  if (!p.messageLineClear) {
    // Colours and cursor position are put back afterwards, so the caller's next output is
    // unaffected.
    const auto attribute = p.screen.currentAttribute();
    const int row = p.screen.cursorRow();
    const int column = p.screen.cursorColumn();
    p.screen.setColour(p.colours.text, p.colours.background);
    p.screen.locate(25, 1);
    p.screen.print(std::string(40, ' '));
    p.screen.locate(row, column);
    p.screen.setAttribute(attribute);
    p.messageLineClear = true;
  }
}

}  // namespace qk
