// The real machine: builds the platform on this host and runs one program of the suite on it.
#pragma once

#include <memory>

#include "platform/platform.h"

namespace qk {

class TerminalConsole;

using ProgramEntry = RunResult (*)(Platform&);
// Makes the display that shows the chart on the program's terminal.
using GraphicsDisplayMaker = std::unique_ptr<GraphicsDisplay> (*)(TerminalConsole&);

// Makes the folder of the executable the current directory, takes the suite lock (and keeps
// the data folder lock when the program that started this one handed it over), reads the
// drive map, sets up the terminal and the signals, runs `entry`, restores the terminal and
// writes the run's message (if any) to standard error. Returns the exit status for main.
// Only the program that draws the chart passes `makeGraphics` (and links its libraries); the
// others get a display that refuses graphics mode with a device fault (25).
int runOnHost(const char* argv0, const char* programName, ProgramEntry entry,
              GraphicsDisplayMaker makeGraphics = nullptr);

}  // namespace qk
