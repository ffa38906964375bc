#include "select/file_traps.h"

#include "common/disk_prompts.h"
#include "common/fatal_report.h"
#include "common/messages.h"

namespace qk::select {

bool askAgainAfter(Program& p, const Status& status) {
  if (status.is(error::kDiskNotReady)) {
    showError(p, "Disk drive not ready.");
  } else if (status.is(error::kPermissionDenied)) {
    showError(p, "Disk write protected-don't use original!");
  } else {
    reportFatalError(p, status);
  }
  askForDiskette(p);
  return !p.escPressed;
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
    if (status.is(error::kFileNotFound)) return RenameOutcome::kSourceMissing;
    if (status.is(error::kFileAlreadyExists)) return RenameOutcome::kTargetExists;
    if (!askAgainAfter(p, status)) return RenameOutcome::kCancelled;
  }
}

}  // namespace qk::select
