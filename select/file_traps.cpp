/*
 * Runs single operations on price history files and repeats each one until it succeeds, ends in an
 * outcome the caller must handle, or is given up at the diskette prompt. Each loop sorts out the
 * codes that are normal for its operation and passes the rest to askAgainAfter, which decides
 * between prompt and fatal report.
 */
#include "select/file_traps.h"

#include "common/screen/data_file_traps.h"
#include "common/screen/fatal_report.h"

namespace qk::select {

bool askAgainAfter(Program& p, const Status& status) {
  const bool trapped = status.is(error::kDiskNotReady) || status.is(error::kPermissionDenied) ||
                       status.is(error::kPathNotFound);
  if (!trapped) reportFatalError(p, status);
  return askAfterDiskError(p, status) == DiskAnswer::kRetry;
}

std::optional<RingReadResult> readPriceFile(Program& p, const std::string& name, PriceHistory& history) {
  for (;;) {
    RingReadResult result = RingReadResult::kMissing;
    const Status status = readHistoryRing(p.platform.files, name, history, result);
    if (status.ok()) return result;
    // Must come before askAgainAfter, so that a code counted as a create error raises no prompt.
    if (isCreateError(status)) return RingReadResult::kMissing;
    if (!askAgainAfter(p, status)) return std::nullopt;
  }
}

RemoveOutcome removePriceFile(Program& p, const std::string& name) {
  for (;;) {
    const Status status = p.platform.files.remove(name);
    if (status.ok() || status.is(error::kFileNotFound)) return RemoveOutcome::kDone;
    if (!askAgainAfter(p, status)) return RemoveOutcome::kCancelled;
  }
}

RenameOutcome renamePriceFile(Program& p, const std::string& from, const std::string& to) {
  for (;;) {
    const Status status = p.platform.files.rename(from, to);
    if (status.ok()) return RenameOutcome::kDone;
    // Neither this code nor kFileAlreadyExists is among the trapped ones, so both must be caught
    // before askAgainAfter sends them to the fatal report.
    if (status.is(error::kFileNotFound)) return RenameOutcome::kSourceMissing;
    if (status.is(error::kFileAlreadyExists)) return RenameOutcome::kTargetExists;
    if (!askAgainAfter(p, status)) return RenameOutcome::kCancelled;
  }
}

}  // namespace qk::select
