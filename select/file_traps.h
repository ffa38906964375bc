// The stock select program's plain operations on price history files, each with its trap: a
// drive that is not ready, a write-protected diskette or a folder that has gone gives the
// message and the diskette prompt (Enter tries again, Esc gives up); codes no trap expects end
// in the fatal report.
#pragma once

#include <optional>
#include <string>

#include "common/screen/history_file.h"
#include "common/screen/program.h"

namespace qk::select {

enum class RemoveOutcome { kDone, kCancelled };
// Removes a file; a file that does not exist counts as removed.
RemoveOutcome removePriceFile(Program& p, const std::string& name);

enum class RenameOutcome { kDone, kSourceMissing, kTargetExists, kCancelled };
// Renames a file without replacing one: kSourceMissing when `from` does not exist,
// kTargetExists when `to` does (both are left as they are).
RenameOutcome renamePriceFile(Program& p, const std::string& from, const std::string& to);

// Reads a price history file whole, to learn whether it is there and usable before the file is
// kept or removed. Opening errors of a missing file (61, 67, 70 where the open had to create it)
// count as kMissing. Nothing when the user pressed Esc at the trap.
std::optional<RingReadResult> readPriceFile(Program& p, const std::string& name, PriceHistory& history);

// The trap of a drive that is not ready, a write-protected diskette and a folder that has gone:
// the message and the diskette prompt. Returns true when the user pressed Enter (try again),
// false for Esc. Any other code goes to the fatal report.
bool askAgainAfter(Program& p, const Status& status);

}  // namespace qk::select
