// The nine commands of the stock select screen with the checks that come before them, in the
// order of the key dispatch string: W, R, A, C, H, Q, X, G, E.
#pragma once

#include "common/program.h"
#include "select/select_screen.h"

namespace qk::select {

inline constexpr int kCommandCount = 9;

// Runs command `number` (1 W .. 9 E) and returns its redraw code.
Redraw runCommand(Program& p, SelectScreen& s, int number);

}  // namespace qk::select
