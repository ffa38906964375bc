// The traps of the data-file operations: the diskette prompts that follow a disk problem, the
// write trap that never lets a failed write of an existing file end the program, and the open
// of a file that must already exist.
#pragma once

#include <optional>
#include <string_view>

#include "common/screen/disk_prompts.h"
#include "common/screen/program.h"
#include "common/data/random_file.h"
#include "platform/status.h"

namespace qk {

// `message` on the message line, then the insert-diskette prompt naming the data drive.
DiskAnswer askAfterDiskProblem(Program& p, std::string_view message);
// The same with the message of the status's code ("Disk drive not ready." and the like).
DiskAnswer askAfterDiskError(Program& p, const Status& status);
// The host error of a read at a program's start: for a drive not ready (71) or a folder that
// cannot be found (76) the code's message and the diskette prompt (true: try again); any other
// code ends in the fatal report.
bool askAfterReadError(Program& p, const Status& status);

// `message`, then the insert-diskette prompt until the user presses Enter (kRetry) or presses
// Esc and answers Yes to "Give up without saving" on the message line (kGiveUp); No shows the
// prompt again. For prompts where giving up loses what the user changed.
DiskAnswer askUntilConfirmed(Program& p, std::string_view message);

// The write trap: a write of an existing index or price history file failed with 61, 67, 70,
// 76 or 34 (see isWriteError), or with 71. The message of that code, then as
// askUntilConfirmed. On kGiveUp the file on disk is as it was before the write; the caller
// keeps the change in memory, or leaves without it where the write was part of leaving.
DiskAnswer askAfterWriteError(Program& p, const Status& status);

// Whether Esc at the diskette prompt gives the operation up at once, or only once the user
// confirmed that the change is not saved.
enum class OnEsc { kGiveUp, kConfirm };

// Closes `file` (nothing it staged is written), shows `message` and the diskette prompt. Returns
// `givenUp` when the user gave up, otherwise nothing: the caller tries the whole operation
// again.
template <typename Outcome>
std::optional<Outcome> askToTryAgain(Program& p, RandomFile& file, std::string_view message,
                                     Outcome givenUp, OnEsc onEsc = OnEsc::kGiveUp) {
  file.discard();
  const DiskAnswer answer =
      onEsc == OnEsc::kConfirm ? askUntilConfirmed(p, message) : askAfterDiskProblem(p, message);
  if (answer == DiskAnswer::kGiveUp) return givenUp;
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
// The codes of the write trap at a write or its commit: the same three, and the data folder
// gone (76) or replaced by another of its name (34) since the file was read.
bool isWriteError(const Status& status);

// How the open of a file that must already exist ended.
enum class OpenEnd {
  kOpen,      // the file exists and is open in the RandomFile
  kMissing,   // no such file (a file found empty is removed), or a name that
              // cannot be a file (53), or one that could not be created (61, 67, 70)
  kTryAgain,  // the user asked at the prompt for the whole operation again
  kGivenUp,   // the user gave up at the prompt
};

// The prompt that follows a drive that is not ready (71) or a folder that has gone (76) at the
// open: shows what it must and returns the user's answer.
using OpenPrompt = DiskAnswer (*)(Program& p, const Status& status);

// Opens `name` as a random file that must exist. 71 and 76 at the open or at the length: the
// file is closed, then `prompt` (by default the code's message and the data diskette prompt).
// Any other code goes to the fatal report.
OpenEnd openExistingFile(Program& p, RandomFile& file, std::string_view name,
                         OpenPrompt prompt = askAfterDiskError);

// Shows "One moment please ..." and the like at row 22, column 1, in the text colours.
void showWorking(Program& p, std::string_view text);

}  // namespace qk
