// The pieces that the traps of the data-file operations share: the message texts and the
// diskette prompt that follows them.
#pragma once

#include <optional>
#include <string_view>

#include "common/program.h"
#include "common/random_file.h"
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

// Whether Esc at the diskette prompt gives the operation up, or (where the operation must reach
// the disk it started on) tries it again like Enter.
enum class OnEsc { kGiveUp, kTryAgain };

// Closes `file` (nothing it staged is written), shows `message` and the diskette prompt. Returns
// `cancelled` when the user gave up, otherwise nothing: the caller tries the whole operation
// again.
template <typename Outcome>
std::optional<Outcome> askToTryAgain(Program& p, RandomFile& file, std::string_view message,
                                     Outcome cancelled, OnEsc onEsc = OnEsc::kGiveUp) {
  file.discard();
  const bool esc = askAfterDiskProblem(p, message);
  if (esc && onEsc == OnEsc::kGiveUp) return cancelled;
  return std::nullopt;
}

// Runs one attempt of an operation after another until one ends with an outcome (an attempt
// gives nothing when the user asked at a prompt for the whole operation again).
template <typename Attempt>
auto repeatUntilDone(Attempt attempt) {
  for (;;) {
    if (auto outcome = attempt()) return *outcome;
  }
}

// Disk full (61) or directory full (67).
bool isNoRoom(const Status& status);

// The codes with which creating a missing file fails at the open: 61, 67, 70. At an open they
// mean that the file was missing.
bool isCreateError(const Status& status);

// Shows "One moment please ..." and the like at row 22, column 1, in the text colours.
void showWorking(Program& p, std::string_view text);

}  // namespace qk
