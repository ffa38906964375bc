// The main loop that every screen of the suite runs: draw what the last command asks for, wait
// for a key at row 24, column 45, look it up in the screen's key table, run its browse operation
// or command, and start again. A screen is its key table, its commands and its drawing steps.
#pragma once

#include <span>
#include <string_view>

#include "common/program.h"

namespace qk {

// The scan-code characters of the browse keys Left, Right, Up, Down, PgUp, PgDn, Home, End, and
// the digit keys of the numeric keypad that stand for them, in the same order.
inline constexpr std::string_view kBrowseScanCodes = "KMHPIQGO";
inline constexpr std::string_view kBrowseDigits = "46829371";

// A screen's keys. `browseScanCodes` is kBrowseScanCodes or the head of it the screen uses
// (empty for a screen without browse keys); `dispatch` starts with the digit equivalents of
// those browse keys, then holds each command letter as a lower- and upper-case pair.
struct KeyTable {
  std::string_view browseScanCodes;
  std::string_view dispatch;
};

// What a key means on a screen: browse operation 1..number of browse keys, or command 1..n.
struct KeyAction {
  enum class Kind { kNone, kBrowse, kCommand };
  Kind kind = Kind::kNone;
  int number = 0;
};

KeyAction actionOf(const KeyTable& table, const Key& key);

// Places the visible cursor at row 24, column 45 and waits (waitKey) until a key of the table
// arrives; every other key gives wrongKey and a new wait at the same place.
KeyAction waitForAction(Program& p, const KeyTable& table);

// A screen for runKeyLoop. `Redraw` is the screen's redraw code: the commands return it and
// `redraw` draws accordingly (by the suite's rule negative redraws the whole screen, 0 the
// command area, positive nothing; a screen may tell more steps apart).
template <typename State, typename Redraw>
struct KeyLoopScreen {
  using Command = Redraw (*)(Program&, State&);
  KeyTable keys;
  // In the order of the command letters of `keys.dispatch`.
  std::span<const Command> commands;
  // Browse operation `which` (1 = Left ... 8 = End); null for a screen without browse keys.
  Redraw (*browse)(Program&, State&, int which) = nullptr;
  void (*redraw)(Program&, State&, Redraw) = nullptr;
  // Before each key wait (the selector block, for instance); may be null.
  void (*beforeKey)(Program&, State&) = nullptr;
};

// Runs the screen's loop, starting with redraw(first). Ends only by a command that leaves the
// program (or by a hang-up).
template <typename State, typename Redraw>
[[noreturn]] void runKeyLoop(Program& p, State& state, const KeyLoopScreen<State, Redraw>& screen,
                             Redraw first) {
  Redraw next = first;
  for (;;) {
    screen.redraw(p, state, next);
    if (screen.beforeKey) screen.beforeKey(p, state);
    const KeyAction action = waitForAction(p, screen.keys);
    const auto index = static_cast<std::size_t>(action.number - 1);
    next = action.kind == KeyAction::Kind::kBrowse ? screen.browse(p, state, action.number)
                                                   : screen.commands[index](p, state);
  }
}

}  // namespace qk
