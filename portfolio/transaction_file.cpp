/*
 * Moves the entries between memory and the data folder. Loading reads all the bytes, then decodes
 * and arranges them; saving encodes everything before it opens the file, so entries that cannot be
 * encoded leave the disk as it was. Both retry loops open the file anew in each round.
 */
#include "portfolio/transaction_file.h"

#include <vector>

#include "common/screen/data_file_traps.h"
#include "common/screen/messages.h"
#include "common/data/random_file.h"

namespace qk::portfolio {

std::string transactionsFileName(const Program& p) { return p.settings.dataPath() + kTransactionsFileName; }

namespace {

// One read: the bytes, or the status of the failure; `exists` false for a missing file.
Status readWhole(Program& p, std::vector<std::uint8_t>& bytes, bool& exists) {
  RandomFile file(p.platform.files);
  if (Status s = file.openExisting(transactionsFileName(p), exists); !s.ok() || !exists) return s;
  std::int64_t length = 0;
  if (Status s = file.length(length); !s.ok()) return s;
  bytes.assign(static_cast<std::size_t>(length), 0);
  if (Status s = file.read(0, bytes); !s.ok()) return s;
  file.discard();
  return Status::success();
}

}  // namespace

LoadEnd loadTransactions(Program& p, Entries& entries) {
  for (;;) {
    std::vector<std::uint8_t> bytes;
    bool exists = false;
    const Status status = readWhole(p, bytes, exists);
    // The status is tested before `exists`, which starts out false: a failed read must not pass
    // for an empty portfolio.
    if (!status.ok()) {
      if (!askAfterReadError(p, status)) return LoadEnd::kGivenUp;
      continue;
    }
    if (!exists) {
      entries.clear();
      return LoadEnd::kRead;
    }
    auto decoded = decodeTransactions(bytes);
    if (!decoded) return LoadEnd::kDamaged;
    // Assigned only after the whole file was decoded, so a damaged one leaves the caller's entries
    // untouched.
    entries = std::move(*decoded);
    arrangeEntries(entries);
    return LoadEnd::kRead;
  }
}

bool saveTransactions(Program& p, const Entries& entries) {
  const auto bytes = encodeTransactions(entries);
  if (!bytes) {
    // encodeTransactions gives no reason for its refusal, so the size is compared again here to
    // choose the message.
    const bool full = entries.size() > static_cast<std::size_t>(kRecordCapacity);
    showError(p, full ? kTooManyTransactionsText : kValueTooLargeText);
    return false;
  }
  for (;;) {
    RandomFile file(p.platform.files);
    bool existed = false;
    Status status = file.openExisting(transactionsFileName(p), existed);
    if (status.ok() && !existed) status = file.open(transactionsFileName(p));
    if (status.ok()) status = file.replaceWhole(*bytes, existed);
    if (status.ok()) return true;
    if (askAfterWriteError(p, status) == DiskAnswer::kGiveUp) return false;
  }
}

}  // namespace qk::portfolio
