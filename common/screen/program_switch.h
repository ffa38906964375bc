// Starting another program of the suite in place of this one.
#pragma once

#include <string_view>

#include "common/screen/program.h"

namespace qk {

// Shows "One moment please, loading program ..." on row 22 and starts `name`. Does not return
// when the start succeeded. A missing program file ("File QKADDEL2.EXE missing from prog.disk")
// or a drive that is not ready gives the program-disk prompt: Enter tries again, Esc returns to
// DOS. Other errors end in the fatal report. The caller has already written the settings.
[[noreturn]] void startProgram(Program& p, std::string_view name);

}  // namespace qk
