// Whether the terminal description of a terminal type can be found, asked without setting up
// a screen (ncurses' newterm leaks its half-made screen when it cannot).
#pragma once

namespace qk {

// `type` null: the TERM of the environment. `outputFd` is the terminal the type would be
// used on.
bool terminalTypeKnown(const char* type, int outputFd);

}  // namespace qk
