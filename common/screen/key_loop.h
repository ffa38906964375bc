// The main loop that every screen of the suite runs: draw what the last command asks for, wait
// for a key, look it up in the screen's key bindings, run its browse operation or command, and
// start again. A screen is its key bindings, its commands and its drawing steps.
#pragma once

#include "common/screen/key_bindings.h"
#include "common/screen/messages.h"
#include "common/screen/program.h"

namespace qk {

// The menu prompt's key wait: the visible cursor at row 24, column 45 (waitKey).
void waitAtMenuPrompt(Program& p);

// A screen for runKeyLoop and runKey. `Reaction` is the screen's redraw code: the commands
// return it and `redraw` draws accordingly (by the suite's rule negative redraws the whole
// screen, 0 the command area, positive nothing; a screen may tell more steps apart).
template <typename State, typename Reaction>
struct KeyLoopScreen {
  KeyBindings<State, Reaction> keys;
  void (*redraw)(Program&, State&, Reaction) = nullptr;
  // Before each key wait (the selector block, for instance); may be null.
  void (*beforeKey)(Program&, State&) = nullptr;
  // The key wait, and the answer to a key without a binding before the next wait: by default
  // the menu prompt's wait and wrongKey.
  void (*waitForKey)(Program&, State&) = [](Program& p, State&) { waitAtMenuPrompt(p); };
  void (*refuseKey)(Program&, State&) = [](Program& p, State&) { wrongKey(p); };
};

// One turn without the drawing: beforeKey, then waits until a key with a binding arrives (every
// other key is refused and waited for again) and returns what its command or browse operation
// returns.
template <typename State, typename Reaction>
Reaction runKey(Program& p, State& state, const KeyLoopScreen<State, Reaction>& screen) {
  if (screen.beforeKey) screen.beforeKey(p, state);
  for (;;) {
    screen.waitForKey(p, state);
    if (const auto action = screen.keys.lookUp(p.lastKey)) return action.run(p, state);
    screen.refuseKey(p, state);
  }
}

// Runs the screen's loop, starting with redraw(first). Ends only by a command that leaves the
// program (or by a hang-up).
template <typename State, typename Reaction>
[[noreturn]] void runKeyLoop(Program& p, State& state, const KeyLoopScreen<State, Reaction>& screen,
                             Reaction first) {
  for (Reaction next = first;;) {
    screen.redraw(p, state, next);
    next = runKey(p, state, screen);
  }
}

}  // namespace qk
