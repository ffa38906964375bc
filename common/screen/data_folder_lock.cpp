/*
 * Waits for the data folder's lock, then settles an interrupted change before the caller opens
 * files there.
 */
#include "common/screen/data_folder_lock.h"

#include "common/screen/disk_prompts.h"
#include "common/screen/interrupted_change.h"
#include "common/screen/messages.h"

namespace qk {

bool lockDataFolder(Program& p, std::string_view path) {
  while (p.platform.dataFolderLock.lock(path) == FolderLock::kInUse) {
    showError(p, kDataFolderInUseText);
    if (askForDiskette(p, path) == DiskAnswer::kGiveUp) return false;
  }
  // Any result but kInUse gets here, including that of a folder out of reach.
  return recoverInterruptedChange(p, std::string(path));
}

bool lockDataFolder(Program& p) { return lockDataFolder(p, p.settings.dataPath()); }

}  // namespace qk
