#include "platform/posix_data_folder_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/dos_names.h"
#include "platform/posix_flock.h"

namespace qk {

PosixDataFolderLock::PosixDataFolderLock(DriveMap drives, int descriptor)
    : fixedDrives_(std::move(drives)), descriptor_(descriptor) {}

PosixDataFolderLock::PosixDataFolderLock(DriveMapFile mapFile, int descriptor)
    : mapFile_(std::move(mapFile)), descriptor_(descriptor) {}

PosixDataFolderLock::~PosixDataFolderLock() {
  if (locked_) ::close(descriptor_);
}

FolderLock PosixDataFolderLock::lock(std::string_view dosFolder) {
  std::string hostPath;
  if (!resolveDosName(mapFile_ ? mapFile_->current() : fixedDrives_, dosFolder, hostPath).ok())
    return FolderLock::kNotLockable;
  const int folderFd = ::open(hostPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd < 0) return FolderLock::kNotLockable;

  struct stat wanted {};
  struct stat kept {};
  if (::fstat(folderFd, &wanted) == 0 && ::fstat(descriptor_, &kept) == 0 &&
      S_ISDIR(kept.st_mode) && sameFile(wanted, kept)) {
    // The folder is on the descriptor already: locked earlier in this run, or handed over by
    // the program that started this one. Taking the lock again on that open folder succeeds
    // at once, unless the descriptor came from elsewhere and another program holds the lock.
    ::close(folderFd);
    if (lockWithoutWaiting(descriptor_) == 0) {
      clearCloseOnExec(descriptor_);
      locked_ = true;
      return FolderLock::kHeld;
    }
    return errno == EWOULDBLOCK ? FolderLock::kInUse : FolderLock::kNotLockable;
  }
  return lockAnew(folderFd);
}

FolderLock PosixDataFolderLock::lockAnew(int folderFd) {
  if (lockWithoutWaiting(folderFd) != 0) {
    const int cause = errno;
    ::close(folderFd);
    // Any other error: a file system without locks (ENOLCK, EOPNOTSUPP and the like).
    return cause == EWOULDBLOCK ? FolderLock::kInUse : FolderLock::kNotLockable;
  }
  if (folderFd == descriptor_) {
    clearCloseOnExec(descriptor_);
  } else {
    // dup2 shares the open folder, and with it the lock; it closes the folder held before on
    // the descriptor, which lets that lock go. The copy is not closed at exec.
    const bool moved = ::dup2(folderFd, descriptor_) >= 0;
    ::close(folderFd);
    if (!moved) return FolderLock::kNotLockable;
  }
  locked_ = true;
  return FolderLock::kHeld;
}

}  // namespace qk
