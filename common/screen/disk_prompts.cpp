/*
 * Prints the diskette prompts and waits for the user's choice. The data prompts hand back a
 * DiskAnswer, while the program diskette prompts return only on Enter, because Esc leaves through
 * quitToDos. The full prompts fill row 23 and then share the row 24 line with the entries that
 * start there.
 */
#include "common/screen/disk_prompts.h"

#include "common/screen/dialogue.h"
#include "common/screen/keyboard.h"
#include "common/screen/messages.h"
#include "common/screen/screen_output.h"
#include "common/screen/start_up.h"

namespace qk {

namespace {

// The drive letter a path names, or 0 for the system drive.
char driveOf(std::string_view path) { return path.size() >= 2 && path[1] == ':' ? path[0] : 0; }

DiskAnswer printDisketteLine(Program& p) {
  p.screen.locate(24, 1);
  printKeyPrompt(p, {"Press ", "Enter", " to continue, or ", "Esc", " to cancel."});
  // waitEnterOrEsc gives true for Esc, and has blanked rows 23 and 24 by then.
  return waitEnterOrEsc(p) ? DiskAnswer::kGiveUp : DiskAnswer::kRetry;
}

void printProgramDisketteLine(Program& p) {
  p.screen.locate(24, 1);
  printKeyPrompt(p, {"Press ", "Enter", " to continue, or ", "Esc", " to return to DOS."});
  for (;;) {
    // The line above takes 49 columns (6 + 5 + 17 + 3 + 18), so the cursor waits just after it.
    const Key key = waitKeyAt(p, 24, 50);
    // quitToDos does not return; it throws ProgramEnd, which runProgram catches.
    if (escPressed(key)) quitToDos(p);
    if (key.code() == keycode::kEnter) break;
    wrongKey(p);
  }
  clearRows(p, 23);
}

}  // namespace

// A path starting "B:" passes the letter B to the profile; one without a colon in second place, or
// an empty one, passes 0.
std::string disketteInstruction(ProgramKind kind, std::string_view path) {
  return profileOf(kind).disketteInstruction(driveOf(path));
}

DiskAnswer askForDiskette(Program& p) { return askForDiskette(p, p.settings.dataPath()); }

DiskAnswer askForDiskette(Program& p, std::string_view path) {
  clearRows(p, 22);
  useTextColours(p);
  printAt(p, 23, 1, disketteInstruction(p.kind, path));
  return printDisketteLine(p);
}

DiskAnswer askForDisketteAtRow24(Program& p) { return printDisketteLine(p); }

void askProgramDiskette(Program& p) {
  useTextColours(p);
  printAt(p, 22, 1, std::string(80, ' '));
  printAt(p, 23, 1, "Make sure you have inserted the correct diskette.");
  printProgramDisketteLine(p);
}

void askProgramDisketteAtRow24(Program& p) { printProgramDisketteLine(p); }

}  // namespace qk
