// The pieces that the traps of the data-file operations share: the message texts and the
// diskette prompt that follows them.
#pragma once

#include <string_view>

#include "common/program.h"
#include "platform/status.h"

namespace qk {

inline constexpr std::string_view kDriveNotReadyText = "Disk drive not ready.";
inline constexpr std::string_view kWrongDiskText = "Wrong disk in drive, or missing file.";
inline constexpr std::string_view kDiskFullText = "Data disk is full!";
inline constexpr std::string_view kDirectoryFullText = "Diskette directory is full!";
inline constexpr std::string_view kWriteProtectedText = "Disk write protected-don't use original!";

// `message` on the message line, then the insert-diskette prompt naming the data drive.
// Returns true when the user pressed Esc (give up), false for Enter (try again).
bool askAfterDiskProblem(Program& p, std::string_view message);

// The codes with which creating a missing file fails at the open: 61, 67, 70. At an open they
// mean that the file was missing.
bool isCreateError(const Status& status);

// Shows "One moment please ..." and the like at row 22, column 1, in the text colours.
void showWorking(Program& p, std::string_view text);

}  // namespace qk
