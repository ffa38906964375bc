#include "platform/posix_machine.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/host_path.h"
#include "platform/posix_errors.h"
#include "platform/posix_flock.h"

namespace qk {
namespace {

Status lockBusy(const std::string& lockPath) {
  return Status::failure(
      error::kPermissionDenied,
      "the suite is already running in " + folderOf(lockPath) + " (" + lockPath + " is locked)");
}

void markRangeCloseOnExec(unsigned first, unsigned last) {
  // With 3 as the kept descriptor the lower range is 3 to 2, which close_range would reject as an
  // error.
  if (first > last) return;
  if (::close_range(first, last, CLOSE_RANGE_CLOEXEC) == 0) return;
  // Kernels without close_range: every open descriptor in turn.
  DIR* const listing = ::opendir("/proc/self/fd");
  if (listing == nullptr) return;
  const int listingFd = ::dirfd(listing);
  std::vector<int> open;
  while (const dirent* entry = ::readdir(listing)) {
    char* end = nullptr;
    const long fd = std::strtol(entry->d_name, &end, 10);
    // The end check drops the entries "." and "..", which are not numbers; the listing's own
    // descriptor is gone after closedir.
    if (end != entry->d_name && *end == '\0' && fd >= first && fd <= last && fd != listingFd)
      open.push_back(static_cast<int>(fd));
  }
  ::closedir(listing);
  for (const int fd : open) ::fcntl(fd, F_SETFD, FD_CLOEXEC);
}

int startErrorCode(int errnoValue) {
  switch (errnoValue) {
    case ENOENT:
    case ENOTDIR:
      return error::kFileNotFound;
    case EACCES:
    case EPERM:
    case ENOEXEC:
    case ETXTBSY:
    case EISDIR:
      return error::kPermissionDenied;
    default:
      return dosErrorFromErrno(errnoValue);
  }
}

}  // namespace

CalendarDate SystemClock::today() {
  const time_t now = ::time(nullptr);
  struct tm local {};
  if (::localtime_r(&now, &local) == nullptr) return CalendarDate{};
  // tm_year counts from 1900 and tm_mon from 0: 124 and 0 give January 2024.
  return CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

SystemRandom::SystemRandom() {
  struct timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  // seed_seq works on 32-bit words, so the seconds go in as a low and a high half.
  std::seed_seq seed{static_cast<std::uint32_t>(now.tv_sec),
                     static_cast<std::uint32_t>(static_cast<std::uint64_t>(now.tv_sec) >> 32),
                     static_cast<std::uint32_t>(now.tv_nsec)};
  generator_.seed(seed);
}

// The top 53 bits as a fraction: exactly representable, so never 1.
double SystemRandom::next() { return static_cast<double>(generator_() >> 11) * 0x1.0p-53; }

Status SuiteLock::acquire(const std::string& programDirectory) {
  if (held_) return Status::success();
  const std::string lockPath = programDirectory + "/" + kSuiteLockFileName;

  struct stat onDescriptor {};
  struct stat onDisk {};
  // An open descriptor with this number proves nothing by itself: it must be the very file that
  // the path names now. Otherwise the lock is taken afresh below.
  if (::fstat(descriptor_, &onDescriptor) == 0 && ::stat(lockPath.c_str(), &onDisk) == 0 &&
      sameFile(onDescriptor, onDisk)) {
    // Handed over by the program that started this one: the lock belongs to that open file,
    // so taking it again succeeds at once, unless someone else's copy of the file holds it.
    if (lockWithoutWaiting(descriptor_) != 0) return lockBusy(lockPath);
    clearCloseOnExec(descriptor_);
    held_ = inherited_ = true;
    return Status::success();
  }

  const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  // With O_CREAT, ENOENT means a missing folder in the path, not a missing file.
  if (fd < 0) return hostFailure(errno, {"open ", lockPath}, errno == ENOENT);
  if (lockWithoutWaiting(fd) != 0) {
    // Saved first, because close may change errno.
    const int cause = errno;
    ::close(fd);
    if (cause == EWOULDBLOCK) return lockBusy(lockPath);
    return hostFailure(cause, {"lock ", lockPath});
  }
  // open may return the wanted number itself. dup2 would then do nothing, and closing fd would
  // drop the lock just taken.
  if (fd != descriptor_) {
    // dup2 shares the open file, and with it the lock; the copy is not closed at exec.
    if (::dup2(fd, descriptor_) < 0) {
      const int cause = errno;
      ::close(fd);
      return hostFailure(cause, {"keep the lock of ", lockPath});
    }
    ::close(fd);
  } else {
    clearCloseOnExec(descriptor_);
  }
  held_ = true;
  inherited_ = false;
  return Status::success();
}

void SuiteLock::release() {
  if (!held_) return;
  ::close(descriptor_);
  held_ = inherited_ = false;
}

void markDescriptorsCloseOnExec(const std::vector<int>& kept) {
  std::vector<int> sorted = kept;
  std::sort(sorted.begin(), sorted.end());
  unsigned first = 3;
  for (const int descriptor : sorted) {
    if (descriptor < static_cast<int>(first)) continue;
    markRangeCloseOnExec(first, static_cast<unsigned>(descriptor) - 1);
    first = static_cast<unsigned>(descriptor) + 1;
  }
  markRangeCloseOnExec(first, UINT_MAX);
}

Status ExecProgramStarter::start(std::string_view name) {
  std::string path = "./" + std::string(name);
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    const int cause = errno;
    return Status::failure(startErrorCode(cause), hostFailure(cause, {"start ", path}).context());
  }
  if (!S_ISREG(info.st_mode) || ::access(path.c_str(), X_OK) != 0)
    return Status::failure(error::kPermissionDenied, "start " + path + ": not a program");

  if (beforeStart_) beforeStart_();
  markDescriptorsCloseOnExec(kept_);
  char* const argv[] = {path.data(), nullptr};
  ::execv(path.c_str(), argv);
  const int cause = errno;
  if (afterFailedStart_) afterFailedStart_();
  return Status::failure(startErrorCode(cause), hostFailure(cause, {"start ", path}).context());
}

std::string executableDirectory(const char* argv0) {
  // Started by a path ("./QKADDEL2" at a hand-over, a full path from a launcher): the folder that
  // path names, also when the file there is a link to an executable elsewhere, so that a folder
  // of links to an installed suite is a program directory of its own.
  if (argv0 != nullptr && std::strchr(argv0, '/') != nullptr) {
    if (char* const real = ::realpath(folderOf(argv0).c_str(), nullptr)) {
      const std::string folder(real);
      std::free(real);
      return folder;
    }
  }
  std::vector<char> buffer(PATH_MAX + 1);
  const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (length > 0) return folderOf(std::string(buffer.data(), static_cast<std::size_t>(length)));
  if (argv0 != nullptr) {
    if (char* const real = ::realpath(argv0, nullptr)) {
      const std::string path(real);
      std::free(real);
      return folderOf(path);
    }
    return folderOf(argv0);
  }
  return ".";
}

Status changeDirectory(const std::string& folder) {
  if (::chdir(folder.c_str()) != 0) return hostFailure(errno, {"change to folder ", folder}, true);
  return Status::success();
}

}  // namespace qk
