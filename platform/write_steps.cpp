/*
 * Carries out the steps of a whole-file write with POSIX calls and turns a failed call's errno
 * into a Status. The descriptor from createFile goes through writeFile, then syncFile or
 * startSync, then closeFile; the later rename and folder sync work by path. No state is kept
 * between calls, so one shared instance is enough.
 */
#include "platform/write_steps.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/posix_errors.h"

namespace qk {

Status PosixWriteSteps::createFile(const std::string& path, std::optional<unsigned> permissionBits,
                                   int& fd) {
  ::unlink(path.c_str());
  // With explicit bits the file starts private to its owner and fchmod then sets them exactly,
  // past the umask; otherwise the umask trims 0666.
  const mode_t mode = permissionBits ? 0600 : 0666;
  // O_EXCL makes the open fail if the name is still there or taken again after the unlink, so an
  // existing file is never written into.
  fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  if (fd < 0) return hostFailure(errno, {"create ", path});
  if (permissionBits && ::fchmod(fd, *permissionBits) != 0) {
    const int cause = errno;
    ::close(fd);
    // TemporaryFile closes any descriptor that is not negative, so -1 keeps it from closing this
    // one again.
    fd = -1;
    ::unlink(path.c_str());
    return hostFailure(cause, {"set permissions of ", path});
  }
  return Status::success();
}

Status PosixWriteSteps::writeFile(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return hostFailure(errno, {"write the new file"});
    }
    // A write may take only part: of 10000 bytes, 4096 written leave 5904 for the next round.
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  return Status::success();
}

Status PosixWriteSteps::syncFile(int fd) {
  if (::fsync(fd) != 0) return hostFailure(errno, {"sync the new file"});
  return Status::success();
}

Status PosixWriteSteps::startSync(int fd) {
  // A length of 0 means up to the end of the file.
  if (::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE) == 0) return Status::success();
  // A file system that cannot start the writing early still syncs the file when asked.
  if (errno == EINVAL || errno == ESPIPE || errno == ENOSYS) return Status::success();
  return hostFailure(errno, {"start writing the new file"});
}

Status PosixWriteSteps::syncClosedFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return hostFailure(errno, {"open ", path, " to sync it"});
  const bool synced = ::fsync(fd) == 0;
  // Saved at once, since close may change errno.
  const int cause = errno;
  ::close(fd);
  if (!synced) return hostFailure(cause, {"sync ", path});
  return Status::success();
}

Status PosixWriteSteps::closeFile(int fd) {
  if (::close(fd) != 0) return hostFailure(errno, {"close the new file"});
  return Status::success();
}

Status PosixWriteSteps::renameFile(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0)
    return hostFailure(errno, {"rename ", from, " to ", to});
  return Status::success();
}

Status PosixWriteSteps::syncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return hostFailure(errno, {"open folder ", folder, " to sync it"}, true);
  // Some file systems cannot sync a folder (EINVAL); their renames are as safe as they get.
  const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
  const int cause = errno;
  ::close(fd);
  if (!synced) return hostFailure(cause, {"sync folder ", folder}, true);
  return Status::success();
}

void PosixWriteSteps::removeFile(const std::string& path) { ::unlink(path.c_str()); }

PosixWriteSteps& PosixWriteSteps::shared() {
  static PosixWriteSteps steps;
  return steps;
}

}  // namespace qk
