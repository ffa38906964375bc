// QKEXPORT, the suite's data as CSV text: one price history (daily, or weekly with --weekly) on
// standard output, the index (--index), the portfolio's transactions (--transactions), or every
// history and the index into a folder (--all DIR). It reads the settings record and the drive
// map of a program folder (the one it lies in, or --suite DIR) as the programs do, holds the
// lock of the data folder only while it reads, and changes no file of the suite.
#pragma once

#include <string>
#include <vector>

#include "platform/command_machine.h"

namespace qk::exporter {

// The exit statuses.
inline constexpr int kExitDone = 0;
inline constexpr int kExitNotThere = 1;   // no such security (or history kind), no transactions file
inline constexpr int kExitUnusable = 2;   // a file missing, damaged or unreadable; a wrong command line
inline constexpr int kExitInUse = 3;      // another program holds the data folder

// Runs the command line `args` (the words after the program's name); `ownFolder` is the program
// folder the program lies in. Returns the exit status.
int runExport(CommandMachine& machine, const std::string& ownFolder, const std::vector<std::string>& args);

}  // namespace qk::exporter
