// The data path dialogue of the master menu and the test of a path by its index file.
#pragma once

#include <string_view>

#include "common/program.h"

namespace qk::menu {

struct MenuState {
  int pathStartCode = 57;
  int entryCount = 0;           // of the index on the data path; 0 without one
  bool handOverTested = false;  // the "I" test runs once per start
};

// The refusal message for a typed path (trailing blanks already dropped), or nullptr when the
// syntax is right.
const char* dataPathSyntaxError(std::string_view path);

// Whether the stored path may stay: no path, or a path that starts with a letter or "\".
bool storedPathValid(const SettingsRecord& settings);

// The S dialogue. escPressed TRUE: left with Esc, the stored path unchanged. Otherwise the new
// path is stored in the memory copy of the settings and entryCount is set.
void askDataPath(Program& p, MenuState& menu);

// Tests the path in the first typedCount characters of workBuffer by opening its index file.
// messageLineClear FALSE: the drive or directory does not exist (the message is shown).
// Otherwise entryCount is set; escPressed TRUE when the user gave up at the diskette prompt.
void checkDataPath(Program& p, MenuState& menu);

}  // namespace qk::menu
