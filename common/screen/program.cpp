/*
 * Runs a body on a fresh Program and shows its last screen whether the body returns or throws
 * ProgramEnd, whose result then replaces the default one.
 */
#include "common/screen/program.h"

namespace qk {

RunResult runProgram(Platform& platform, ProgramKind kind, void (*body)(Program&)) {
  return runProgram(platform, profileOf(kind), body);
}

RunResult runProgram(Platform& platform, const ProgramProfile& profile, void (*body)(Program&)) {
  Program program(platform, profile);
  try {
    body(program);
  } catch (const ProgramEnd& end) {
    platform.console.show(program.screen);
    return end.result;
  }
  platform.console.show(program.screen);
  return RunResult{};
}

}  // namespace qk
