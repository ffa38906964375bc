// The lock of the data folder, taken before a program's first open of a data file there: while
// another program (of another program directory, in another terminal) holds the folder, the
// message and the data diskette prompt, until the folder is free or the user gives up.
#pragma once

#include <string_view>

#include "common/screen/program.h"

namespace qk {

// On the message line while another program holds the data folder.
inline constexpr std::string_view kDataFolderInUseText = "Data files are in use by another program";

// Locks the folder of the data path `path` (the master menu: the path being tested). True when
// the program may go on with the files there: the lock is held, or the folder cannot be
// reached, which the open that follows reports as it does. A change of several files that a kill
// or a crash interrupted is then finished or undone (recoverInterruptedChange: its prompt's Esc
// returns false too). While another program holds it:
// kDataFolderInUseText and askForDiskette naming the drive of `path`; Enter tries again, Esc
// returns false (the caller gives up as at its other diskette prompts).
bool lockDataFolder(Program& p, std::string_view path);
// The same for the stored data path.
bool lockDataFolder(Program& p);

}  // namespace qk
