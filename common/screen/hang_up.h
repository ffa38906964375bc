// What a program does when its terminal goes away (the window closed, SIGHUP, SIGTERM): it
// writes what the normal way out of the current screen would write, without prompts and without
// removing any file, then ends.
#pragma once

#include <functional>

#include "common/screen/program.h"

namespace qk {

// Runs a screen's `body`, which owns the state its hang-up write saves. When a key wait inside
// it meets the end of the terminal, the routine in progress unwinds (dropping its change as Esc
// would), then Program::hangUpWrite, when the screen has set one, runs with hangingUp TRUE: a
// prompt it meets ends the program at once, and a write that fails leaves the old file (staged
// writes are discarded). The program then ends. The hook is cleared when `body` is left, since
// it refers to state of the body's caller.
void runScreen(Program& p, const std::function<void()>& body);

}  // namespace qk
