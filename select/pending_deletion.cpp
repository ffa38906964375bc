#include "select/pending_deletion.h"

#include "common/data/history_format.h"
#include "common/screen/messages.h"
#include "select/file_traps.h"

namespace qk::select {

namespace {

// The file a record names: its kind letter and symbol ("W" for a record without history).
std::string fileOf(const Program& p, const IndexRecordBytes& record) {
  return priceFileName(p.settings.dataPath(), decodeIndexRecord(record));
}

bool fileStillUsed(const Program& p, const SelectScreen& s, const std::string& name) {
  for (int i = 1; i <= s.entryCount(); ++i) {
    // An entry of size 0 owns no file, yet its name would come out as a weekly one and could
    // match.
    if (historySizeOf(s.entry(i)) != 0 && fileOf(p, s.entry(i)) == name) return true;
  }
  return false;
}

// Removes the deleted security's file, unless it is damaged: that one is reported and left as
// it is, as a missing one is passed over.
RemoveOutcome removeUnlessDamaged(Program& p, const std::string& name) {
  PriceHistory history;
  const std::optional<RingReadResult> read = readPriceFile(p, name, history);
  if (!read) return RemoveOutcome::kCancelled;
  if (*read == RingReadResult::kMissing) return RemoveOutcome::kDone;
  if (*read == RingReadResult::kDamaged) {
    showError(p, kHistoryDamagedText);
    return RemoveOutcome::kDone;
  }
  return removePriceFile(p, name);
}

}  // namespace

bool sameSecurity(const IndexRecordBytes& a, const IndexRecordBytes& b) {
  if (symbolOf(a) != symbolOf(b)) return false;
  const int sizeA = historySizeOf(a);
  const int sizeB = historySizeOf(b);
  // Sizes -200 and 150 differ in kind; -200 and 0 count as the same security.
  return sizeA == 0 || sizeB == 0 || (sizeA < 0) == (sizeB < 0);
}

std::optional<std::string> pendingDeletionFile(const Program& p, const SelectScreen& s) {
  if (isEmptyIndexRecord(s.restoreBuffer)) return std::nullopt;
  const std::string name = fileOf(p, s.restoreBuffer);
  if (fileStillUsed(p, s, name)) return std::nullopt;
  return name;
}

bool completePendingDeletion(Program& p, SelectScreen& s) {
  if (isEmptyIndexRecord(s.restoreBuffer)) return true;
  const std::optional<std::string> name = pendingDeletionFile(p, s);
  if (name && removeUnlessDamaged(p, *name) == RemoveOutcome::kCancelled) return false;
  s.restoreBuffer = blankIndexRecord();
  return true;
}

bool completeDeletionOfSameSecurity(Program& p, SelectScreen& s, const IndexRecordBytes& record) {
  if (isEmptyIndexRecord(s.restoreBuffer) || !sameSecurity(s.restoreBuffer, record)) return true;
  return completePendingDeletion(p, s);
}

}  // namespace qk::select
