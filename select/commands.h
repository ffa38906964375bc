// The nine commands of the stock select screen with the checks that come before them, in the
// order of the key dispatch string: W, R, A, C, H, Q, X, G, E.
#pragma once

#include <array>

#include "common/program.h"
#include "select/select_screen.h"

namespace qk::select {

using Command = Redraw (*)(Program&, SelectScreen&);
inline constexpr int kCommandCount = 9;

// The handlers of W, R, A, C, H, Q, X, G and E; each returns its redraw code.
extern const std::array<Command, kCommandCount> kCommands;

}  // namespace qk::select
