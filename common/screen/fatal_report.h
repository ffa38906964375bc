// The program-wide handler of errors that no trap expects: the report on rows 19-24 that the
// user is asked to print as a screen dump; only Esc leaves it, back to DOS.
#pragma once

#include <string>
#include <string_view>

#include "common/screen/program.h"
#include "platform/status.h"

namespace qk {

// Where a fatal report comes from: the source file and line of the call site.
struct SourcePlace {
  std::string_view file;
  int line = 0;
};

// The report's line as it goes to QKERRORS.LOG and standard error: the screen's row 20 without
// its trailing blanks, then the source place and the host's error text (when there is one),
// e.g. "... ERROR  70  AT LINE   241. [select/file_traps.cpp:241] rename X: Permission denied".
std::string fatalLogLine(std::string_view screenLine, SourcePlace place, std::string_view hostText);

// `location` identifies the failing place on the screen. The report's line, with the source
// place and the host text, is also written to standard error and appended to QKERRORS.LOG.
[[noreturn]] void reportFatalError(Program& p, int code, int location, SourcePlace place = {},
                                   std::string_view hostText = {});
// The location shown is the source line of the call site; the log line adds its file and the
// status's context text.
[[noreturn]] void reportFatalError(Program& p, const Status& status, int line = __builtin_LINE(),
                                   const char* file = __builtin_FILE());

}  // namespace qk
