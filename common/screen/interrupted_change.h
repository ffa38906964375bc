// The intent record on the screen: the trap around writing it before a change of several files,
// its removal after the change, and the recovery of an interrupted change when a program takes
// the data folder.
#pragma once

#include <string>
#include <vector>

#include "common/screen/program.h"

namespace qk {

inline constexpr std::string_view kChangeCompletedText = "An interrupted change was completed.";
inline constexpr std::string_view kChangeUndoneText = "An interrupted change was undone.";

// Writes the intent record for a change of the index and `historyNames`. A drive not ready, a
// folder gone or a disk that cannot take the record gives its message and the diskette prompt:
// Enter tries again, Esc gives the change up before any file was touched (false). Other codes end
// in the fatal report.
bool recordChange(Program& p, const std::vector<std::string>& historyNames);

// After the change's index save: an index that was saved completes the change and removes the
// record; an index as recorded (the save given up, the change stopped) puts the history files
// back as they were. A failure leaves the record for the next start to finish.
void finishChange(Program& p);

// At a program's start, once it holds the data folder of `dataPath` and before it reads the
// index: finishes or undoes a change that a kill or a crash interrupted, saying so on the
// message line. A folder that cannot be read is left to the open that follows, which reports
// it. A disk problem once a record was found gives its message and the diskette prompt: Enter
// tries again, Esc gives up (false), the record left for the next start.
bool recoverInterruptedChange(Program& p, const std::string& dataPath);

}  // namespace qk
