// The text console and keyboard of the machine: shows the 80x25 text screen and delivers keys.
#pragma once

#include <optional>

#include "platform/key.h"
#include "platform/text_screen.h"

namespace qk {

// What a blocking key read brings: a key, or the order to end the program now (the terminal
// went away, or SIGTERM/SIGHUP arrived).
struct KeyEvent {
  enum class Kind { kKey, kTerminate };
  Kind kind = Kind::kKey;
  Key key;
  bool terminate() const { return kind == Kind::kTerminate; }
};

class Console {
 public:
  virtual ~Console() = default;

  // Brings the terminal up to date with the screen: cells, colours, cursor position and
  // visibility. Sends only what changed since the last call.
  virtual void show(const TextScreen& screen) = 0;

  // A key that is already waiting (typed ahead), without blocking; nullopt when none is. Only
  // when the bytes that came end inside a key's sequence (a lone ESC) does it wait, at most the
  // escape time-out (50 ms), for the rest: a lone Esc is Esc at the first poll that sees it.
  virtual std::optional<Key> pollKey() = 0;

  // Shows the screen, then blocks until a key arrives or the program must end. Uses no CPU while
  // waiting.
  virtual KeyEvent readKey(const TextScreen& screen) = 0;

  // The speaker's short beep.
  virtual void beep() = 0;

  // Whether the chart can be shown (in pixels or in characters): a colour terminal of at least
  // 80x25.
  virtual bool colourGraphicsPresent() = 0;

  // Hand-over: leaves the terminal's program mode without leaving the alternate screen, so the
  // next program takes the terminal over without a flash of the shell. `resume` re-enters the
  // mode and repaints everything, for when the hand-over failed.
  virtual void suspend() = 0;
  virtual void resume(const TextScreen& screen) = 0;

  // Restores the terminal for the shell (cursor, colours, mode, normal screen).
  virtual void restore() = 0;
};

}  // namespace qk
