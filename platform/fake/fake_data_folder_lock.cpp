/*
 * Counts down the refusals a test set; with 2, the third lock succeeds.
 */
#include "platform/fake/fake_data_folder_lock.h"

namespace qk {

FolderLock FakeDataFolderLock::lock(std::string_view dosFolder) {
  ++tries_;
  if (refusalsLeft_ > 0) {
    --refusalsLeft_;
    return FolderLock::kInUse;
  }
  held_ = std::string(dosFolder);
  return FolderLock::kHeld;
}

}  // namespace qk
