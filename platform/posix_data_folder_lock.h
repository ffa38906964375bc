// The data folder lock on a POSIX host: an exclusive flock on the folder itself, opened
// read-only, so that a read-only folder locks as well and no lock file is ever left in it.
#pragma once

#include <optional>
#include <string_view>

#include "platform/data_folder_lock.h"
#include "platform/drive_map.h"
#include "platform/posix_machine.h"

namespace qk {

// The folder's name is resolved as the file layer resolves it (drive map, case-insensitive
// match of each component). The lock is kept on `descriptor`, which stays open at exec
// (markDescriptorsCloseOnExec keeps it), so the program started next holds the lock from the
// first moment; its first lock of the same folder finds it there and keeps it, a lock of
// another folder lets it go. The lock ends when the last program that had it ends.
class PosixDataFolderLock : public DataFolderLock {
 public:
  // Drives as given, for the whole life of the lock.
  explicit PosixDataFolderLock(DriveMap drives, int descriptor = kDataFolderLockDescriptor);
  // Drives as QKDRIVES.CFG says at each lock, as the file layer reads it.
  explicit PosixDataFolderLock(DriveMapFile mapFile, int descriptor = kDataFolderLockDescriptor);
  PosixDataFolderLock(const PosixDataFolderLock&) = delete;
  PosixDataFolderLock& operator=(const PosixDataFolderLock&) = delete;
  // Lets go of the folder this object locked (closing the descriptor).
  ~PosixDataFolderLock() override;

  FolderLock lock(std::string_view dosFolder) override;

 private:
  // Takes the lock on `folderFd`, a new open of the folder, and moves it to the descriptor.
  FolderLock lockAnew(int folderFd);

  DriveMap fixedDrives_;
  std::optional<DriveMapFile> mapFile_;
  int descriptor_;
  bool locked_ = false;  // a lock of this object is on the descriptor
};

}  // namespace qk
