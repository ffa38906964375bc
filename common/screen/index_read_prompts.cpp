/*
 * Repeats an index read until it gives a usable answer or the user gives up. Each round takes the
 * folder lock again before reading, and a prompt's answer decides whether another follows.
 */
#include "common/screen/index_read_prompts.h"

#include "common/screen/data_file_traps.h"
#include "common/screen/data_folder_lock.h"
#include "common/screen/messages.h"

namespace qk {

std::optional<IndexReadResult> readIndexWithPrompts(Program& p, const IndexRead& read) {
  for (;;) {
    if (!lockDataFolder(p)) return std::nullopt;
    // A read that succeeds without setting a result counts as a missing index and gets the
    // wrong-disk prompt.
    IndexReadResult result = IndexReadResult::kMissing;
    const Status status = read(result);
    bool again = false;
    if (!status.ok()) {
      again = askAfterReadError(p, status);
    } else {
      switch (result) {
        case IndexReadResult::kOk:
        case IndexReadResult::kNoEntry: return result;
        case IndexReadResult::kDamaged:
          again = askAfterDiskProblem(p, kIndexDamagedText) == DiskAnswer::kRetry;
          break;
        case IndexReadResult::kMissing:
        case IndexReadResult::kWrongDisk:
          again = askAfterDiskProblem(p, kWrongDiskText) == DiskAnswer::kRetry;
          break;
      }
    }
    if (!again) return std::nullopt;
  }
}

}  // namespace qk
