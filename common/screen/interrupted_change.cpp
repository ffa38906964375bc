#include "common/screen/interrupted_change.h"

#include "common/screen/data_file_traps.h"
#include "common/screen/fatal_report.h"
#include "common/data/intent_record.h"
#include "common/screen/messages.h"

namespace qk {

namespace {

// The codes a disk can give while the record or a file is read or written.
bool isDiskProblem(const Status& status) {
  return isWriteError(status) || status.is(error::kDiskNotReady) || status.is(error::kPathNotFound);
}

// Runs `attempt` until it succeeds (true) or the user gives up at the prompt (false).
template <typename Attempt>
bool tryUntilDone(Program& p, Attempt attempt) {
  for (;;) {
    const Status status = attempt();
    if (status.ok()) return true;
    if (!isDiskProblem(status)) reportFatalError(p, status);
    if (askAfterDiskError(p, status) == DiskAnswer::kGiveUp) return false;
  }
}

}  // namespace

bool recordChange(Program& p, const std::vector<std::string>& historyNames) {
  return tryUntilDone(p, [&] { return beginChange(p.platform.files, p.settings.dataPath(), historyNames); });
}

void finishChange(Program& p) {
  Recovery recovery = Recovery::kNone;
  (void)recoverChange(p.platform.files, p.settings.dataPath(), recovery);
}

bool recoverInterruptedChange(Program& p, const std::string& dataPath) {
  Recovery recovery = Recovery::kNone;
  const bool done = tryUntilDone(p, [&] {
    const Status status = recoverChange(p.platform.files, dataPath, recovery);
    return recovery == Recovery::kNone ? Status::success() : status;
  });
  if (recovery == Recovery::kCompleted) showError(p, kChangeCompletedText);
  if (recovery == Recovery::kUndone) showError(p, kChangeUndoneText);
  return done;
}

}  // namespace qk
