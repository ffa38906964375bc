/*
 * Runs a program body and turns either way of ending, a plain return or a thrown ProgramEnd, into
 * a RunResult.
 */
#include "common/program.h"

namespace qk {

const char* programName(ProgramKind kind) {
  switch (kind) {
    case ProgramKind::kMasterMenu: return "QKMMENU2";
    case ProgramKind::kStockSelect: return "QKADDEL2";
    case ProgramKind::kDataEntry: return "QKENTRY2";
    case ProgramKind::kPriceUpdate: return "QKTRANS2";
  }
  return "QKMMENU2";
}

RunResult runProgram(Platform& platform, ProgramKind kind, void (*body)(Program&)) {
  Program program(platform, kind);
  try {
    body(program);
  } catch (const ProgramEnd& end) {
    // The throw skipped the show below, so the last screen is sent out here.
    platform.console.show(program.screen);
    return end.result;
  }
  platform.console.show(program.screen);
  return RunResult{};
}

}  // namespace qk
