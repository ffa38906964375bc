// The data path dialogue of the master menu and the test of a path by its index file.
#pragma once

#include <string>
#include <string_view>

#include "common/screen/program.h"

namespace qk::menu {

struct MenuState {
  int pathStartCode = 57;
  int entryCount = 0;           // of the index on the data path; 0 without one
  bool handOverTested = false;  // the "I" test runs once per start
};

// The refusal message for a typed path (trailing blanks already dropped), or nullptr when the
// syntax is right.
const char* dataPathSyntaxError(std::string_view path);

// Whether the stored path may stay: no path, or a path whose first character code, taken as
// unsigned, is not below "A" (a letter, "\", or any code of 128 or more).
bool storedPathValid(const SettingsRecord& settings);

// The S dialogue. Returns escPressed: TRUE when left with Esc, the stored path unchanged;
// FALSE when the new path is stored in the memory copy of the settings and entryCount is set.
bool askDataPath(Program& p, MenuState& menu);

// What the test of a data path found.
struct PathCheck {
  enum class End {
    kFound,     // the drive and directory exist; entryCount that of their index (0: none)
    kNotFound,  // the drive or directory does not exist: the message is shown
    kGivenUp,   // the user gave up at the diskette prompt; entryCount 0
  };
  End end = End::kFound;
  int entryCount = 0;
};

// Tests `path` by opening its index file and reading the entry count (a negative or damaged
// count is 0); first it locks the path's folder for this program (lockDataFolder). A drive not
// ready, an index that had to be created, or a folder that another program holds, gives its
// message and the diskette prompt of the path's drive: Enter tries again, Esc kGivenUp.
PathCheck checkDataPath(Program& p, std::string_view path);

}  // namespace qk::menu
