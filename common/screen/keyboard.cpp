/*
 * Waits for keys on behalf of the screens. The waits end in nextKey, which stores the key and then
 * clears a message still shown; waitKey first empties the key queue.
 */
#include "common/screen/keyboard.h"

#include "common/screen/messages.h"

namespace qk {

namespace {

RunResult hangUpResult(const Program& p) {
  return RunResult{1, std::string(p.name()) + ": ended by a hang-up or a termination signal"};
}

}  // namespace

Key waitKey(Program& p) {
  // Tested before the loop, so that a console that is gone is not polled.
  if (p.hangingUp) throw ProgramEnd{hangUpResult(p)};
  while (p.platform.console.pollKey()) {
  }
  return nextKey(p);
}

Key waitKeyAt(Program& p, int row, int column) {
  p.screen.locate(row, column);
  p.screen.setCursorVisible(true);
  return waitKey(p);
}

Key nextKey(Program& p) {
  // A prompt met while the hang-up write runs must not wait: the terminal is gone.
  if (p.hangingUp) throw ProgramEnd{hangUpResult(p)};
  // Cleared first, so a wait that ends in HangUp leaves no earlier key behind.
  p.lastKey = Key{};
  const KeyEvent event = p.platform.console.readKey(p.screen);
  if (event.terminate()) throw HangUp{{hangUpResult(p)}};
  p.lastKey = event.key;
  p.screen.setCursorVisible(false);
  if (!p.messageLineClear) {
    // Blanking moves the cursor and changes the colours, so both are saved here and put back for
    // the caller.
    const auto attribute = p.screen.currentAttribute();
    const int row = p.screen.cursorRow();
    const int column = p.screen.cursorColumn();
    p.screen.setColour(p.colours.text, p.colours.background);
    p.screen.locate(25, 1);
    p.screen.print(std::string(static_cast<std::size_t>(p.messageLineWidth), ' '));
    p.screen.locate(row, column);
    p.screen.setAttribute(attribute);
    p.messageLineClear = true;
    p.messageLineWidth = kMessageColumns;
  }
  return p.lastKey;
}

}  // namespace qk
