// The program-wide state of one program run: the screen, the colours, the key state, the
// settings record and the input block that is open. One object per run; routines take it by
// reference. The results of dialogues are not kept here: each routine that asks returns them.
#pragma once

#include <functional>
#include <string>

#include "common/screen/field_editor.h"
#include "common/screen/program_profile.h"
#include "common/screen/screen_colours.h"
#include "common/data/settings_record.h"
#include "platform/key.h"
#include "platform/platform.h"
#include "platform/text_screen.h"

namespace qk {

// The program's name as the suite knows it: "QKMMENU2", "QKADDEL2", "QKENTRY2", "QKTRANS2".
inline const char* programName(ProgramKind kind) { return profileOf(kind).name; }

// The input block that is open: its editor, and where it stands on the screen, so that
// continueEdit can resume it.
struct FieldState {
  FieldEditor editor;
  int blockRow = 1;
  int firstColumn = 2;  // the column of typing position 1
};

// Thrown to end the run: by quitToDos, after another program was started, and when the
// terminal goes away. Caught only by runProgram (and, as HangUp, by runScreen first).
struct ProgramEnd {
  RunResult result;
};

// The terminal went away (hang-up, termination signal) at a key wait. It unwinds the routine in
// progress, which drops its change as Esc would, up to runScreen (common/hang_up.h), where the
// screen's hang-up write runs.
struct HangUp : ProgramEnd {};

class Program {
 public:
  Program(Platform& machine, const ProgramProfile& shape)
      : platform(machine), profile(shape), kind(shape.kind) {}
  Program(Platform& machine, ProgramKind programKind) : Program(machine, profileOf(programKind)) {}

  Platform& platform;
  // What sets this program apart in the shared routines.
  const ProgramProfile& profile;
  const ProgramKind kind;  // the profile's key

  TextScreen screen;
  // Scheme 0 until the settings record is read, so that its prompts are visible.
  ScreenColours colours;
  SettingsRecord settings;

  Key lastKey;
  bool messageLineClear = true;
  // The columns of row 25 that the next key wait blanks: 40, or the length of a longer notice.
  int messageLineWidth = 40;

  FieldState field;

  // What this screen's normal way out would write (the index, the settings, a changed history),
  // set by the screen once it has something to save; run without prompts when the terminal goes
  // away. Empty: nothing to write.
  std::function<void(Program&)> hangUpWrite;
  // TRUE while the hang-up write runs: a key wait then ends the program at once.
  bool hangingUp = false;

  const char* name() const { return profile.name; }
};

// Runs a program's body on the platform until it ends, and reports how it ended.
RunResult runProgram(Platform& platform, const ProgramProfile& profile, void (*body)(Program&));
RunResult runProgram(Platform& platform, ProgramKind kind, void (*body)(Program&));

}  // namespace qk
