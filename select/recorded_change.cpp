#include "select/recorded_change.h"

#include <exception>

#include "common/screen/interrupted_change.h"
#include "select/pending_deletion.h"

namespace qk::select {

RecordedChange::~RecordedChange() noexcept(false) {
  // A program that ends in the middle of the change (a hang-up, the fatal report) leaves the
  // record to the next start, which sees how far the change got.
  if (begun_ && !s_.index.changed && std::uncaught_exceptions() == 0) finishChange(p_);
}

bool RecordedChange::begin(std::vector<std::string> historyNames) {
  // A deleted security without a history has no file that the index could disagree with.
  const std::optional<std::string> pending = pendingDeletionFile(p_, s_);
  if (pending && historySizeOf(s_.restoreBuffer) != 0) historyNames.push_back(*pending);
  if (historyNames.empty()) return true;
  begun_ = recordChange(p_, historyNames);
  return begun_;
}

bool RecordedChange::beginPendingDeletion() {
  if (!s_.index.changed) return true;
  return begin({});
}

}  // namespace qk::select
