/*
 * Stateless helpers for locking by descriptor, which leave errno for the caller.
 */
#include "platform/posix_flock.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>

namespace qk {

int lockWithoutWaiting(int fd) {
  int result = 0;
  do result = ::flock(fd, LOCK_EX | LOCK_NB);
  while (result != 0 && errno == EINTR);
  return result;
}

bool sameFile(const struct stat& a, const struct stat& b) {
  // Inode numbers repeat across file systems, so the device must match too.
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

void clearCloseOnExec(int fd) { ::fcntl(fd, F_SETFD, 0); }

}  // namespace qk
