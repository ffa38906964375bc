// Starting and ending a program of the suite.
#pragma once

#include <string>

#include "common/screen/program.h"

namespace qk {

// Program start-up: clear screen, message line clear, no key, then readSettings, the removal of
// the temporary files that killed writes left in the data folder, and applyTextScheme.
void startUp(Program& p);

// Fills ScreenColours from the scheme digit at position 19 of the settings record and sets the
// current colours to text on background.
void applyTextScheme(Program& p);

// Colours 7 on 0, clear screen, end the program. `reason`, when given, is written to standard
// error after the terminal is restored and makes the exit status 1: for the ways out that say
// nothing on the screen.
[[noreturn]] void quitToDos(Program& p, std::string reason = {});

}  // namespace qk
