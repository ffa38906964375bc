/*
 * Replaces the running program with another, trying again until a start succeeds. Success leaves
 * by throwing ProgramEnd, which unwinds to runProgram; a failure shows its message and asks for
 * the program diskette first.
 */
#include "common/screen/program_switch.h"

#include <string>

#include "common/screen/disk_prompts.h"
#include "common/screen/fatal_report.h"
#include "common/screen/messages.h"
#include "common/screen/screen_output.h"

namespace qk {

void startProgram(Program& p, std::string_view name) {
  for (;;) {
    useTextColours(p);
    printAt(p, 22, 1, "One moment please, loading program ...");
    p.platform.console.show(p.screen);
    p.platform.console.suspend();
    const Status status = p.platform.programs.start(name);
    if (status.ok()) throw ProgramEnd{RunResult{}};
    // The console is taken back before an error message or prompt needs it.
    p.platform.console.resume(p.screen);
    if (status.is(error::kFileNotFound)) {
      showError(p, "File " + std::string(name) + ".EXE missing from prog.disk");
    } else if (status.is(error::kDiskNotReady)) {
      showDiskError(p, status);
    } else {
      reportFatalError(p, status);
    }
    askProgramDiskette(p);
  }
}

}  // namespace qk
