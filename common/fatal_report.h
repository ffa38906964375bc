// The program-wide handler of errors that no trap expects: the report on rows 19-24 that the
// user is asked to print as a screen dump; only Esc leaves it, back to DOS.
#pragma once

#include "common/program.h"
#include "platform/status.h"

namespace qk {

// `location` identifies the failing place (the source line of the call site by default). The
// report's line is also written to standard error and appended to QKERRORS.LOG.
[[noreturn]] void reportFatalError(Program& p, int code, int location);
// `line` defaults to the source line of the call site.
[[noreturn]] void reportFatalError(Program& p, const Status& status, int line = __builtin_LINE());

}  // namespace qk
