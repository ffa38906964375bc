/*
 * Opens a path without waiting, and hands the descriptor out only after fstat shows a regular
 * file.
 */
#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace qk {

bool isOtherThanAFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

OpenedAs openRegularFile(const std::string& path, int flags, int& fd, unsigned mode) {
  fd = -1;
  int opened = -1;
  // Without O_NONBLOCK, opening a named pipe with no peer could wait forever.
  do opened = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
  while (opened < 0 && errno == EINTR);
  if (opened < 0) {
    const int cause = errno;
    if (cause != ENOENT && isOtherThanAFile(path)) return OpenedAs::kNotAFile;
    // The stat above may have changed errno, which the caller reads.
    errno = cause;
    return OpenedAs::kFailed;
  }
  struct stat info {};
  if (::fstat(opened, &info) != 0) {
    const int cause = errno;
    ::close(opened);
    errno = cause;
    return OpenedAs::kFailed;
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(opened);
    return OpenedAs::kNotAFile;
  }
  // Non-blocking mode served only the open, so it is taken off unless the caller asked for it.
  if ((flags & O_NONBLOCK) == 0) {
    const int status = ::fcntl(opened, F_GETFL);
    if (status >= 0) ::fcntl(opened, F_SETFL, status & ~O_NONBLOCK);
  }
  fd = opened;
  return OpenedAs::kFile;
}

}  // namespace qk
