#include "platform/posix_printer.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <vector>

#include "platform/posix_errors.h"
#include "platform/terminal_signals.h"

namespace qk {

namespace {

// The host's words as for any failed call, with the device code in place of the file code.
Status deviceFailure(int errnoValue, std::string_view what, const std::string& path) {
  return Status::failure(deviceErrorFromErrno(errnoValue),
                         hostFailure(errnoValue, {what, path}).context());
}

// The monotonic clock does not jump when the time of day is set, so deadlines hold. 5 s and
// 250000000 ns give 5250.
std::int64_t monotonicMs() {
  struct timespec now {};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Writes all of `bytes` to a descriptor opened without blocking. Each wait for the device to
// take more is bounded by `boundMs`; only a wait without any progress is a time-out. An end
// signal (SIGTERM, SIGHUP) cuts a wait short, so that the program ends at once. On failure
// the errno of the failing call, ETIMEDOUT, or EINTR for the end signal.
int writeAll(int fd, std::string_view bytes, int boundMs) {
  std::int64_t deadline = monotonicMs() + boundMs;
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
      deadline = monotonicMs() + boundMs;
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return errno;
    if (endSignalArrived()) return EINTR;
    const std::int64_t left = deadline - monotonicMs();
    if (left <= 0) return ETIMEDOUT;
    struct pollfd waits[] = {{fd, POLLOUT, 0}, {endSignalWakeFd(), POLLIN, 0}};
    const int ready = ::poll(waits, 2, static_cast<int>(left));
    if (ready < 0 && errno != EINTR) return errno;
    if (ready == 0) return ETIMEDOUT;
    // POLLERR or POLLHUP: the next write tells what went wrong.
  }
  return 0;
}

int closeDescriptor(int fd) {
  // After an interrupted close the descriptor is gone on Linux: never close it twice.
  if (::close(fd) != 0 && errno != EINTR) return errno;
  return 0;
}

std::vector<std::string> folderEntries(const std::string& folder, int& failure) {
  std::vector<std::string> names;
  failure = 0;
  DIR* const listing = ::opendir(folder.c_str());
  if (listing == nullptr) {
    failure = errno;
    return names;
  }
  while (const dirent* entry = ::readdir(listing)) names.emplace_back(entry->d_name);
  ::closedir(listing);
  return names;
}

}  // namespace

int deviceErrorFromErrno(int errnoValue) {
  // ETIMEDOUT comes from writeAll as well as from the host. ENXIO is what a non-blocking open for
  // writing gives on a FIFO that has no reader. A full disk, a used-up quota and the file size
  // limit all count as paper running out.
  switch (errnoValue) {
    case ENXIO:
    case EAGAIN:
    case ETIMEDOUT:
      return error::kDeviceTimeout;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return error::kOutOfPaper;
    default:
      return error::kDeviceFault;
  }
}

// SIGPIPE is ignored for the whole process: writing to a pipe whose reader has gone then fails
// with EPIPE, reported as a device fault, instead of ending the program.
PosixPrinter::PosixPrinter(std::string directory, int writeBoundMs)
    : directory_(std::move(directory)), writeBoundMs_(writeBoundMs) {
  ::signal(SIGPIPE, SIG_IGN);
}

PosixPrinter::~PosixPrinter() {
  if (descriptor_ >= 0) closeDescriptor(descriptor_);
}

Status PosixPrinter::open() {
  if (descriptor_ >= 0) return Status::success();
  const std::string path = directory_ + "/" + kPrinterSpoolName;
  // O_NONBLOCK keeps both this open and later writes from hanging on a device that is not ready;
  // writeAll does the waiting. O_APPEND adds to what the spool already holds.
  const int fd =
      ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) return deviceFailure(errno, "open printer ", path);
  descriptor_ = fd;
  lineEnds_.reset();
  return Status::success();
}

Status PosixPrinter::print(std::string_view text) {
  const std::string path = directory_ + "/" + kPrinterSpoolName;
  if (descriptor_ < 0) return printerNotOpen(path);
  // After a failure part of the text may already be out, and the descriptor stays open until
  // close.
  const int failure = writeAll(descriptor_, lineEnds_.translate(text), writeBoundMs_);
  if (failure != 0) return deviceFailure(failure, "print on ", path);
  return Status::success();
}

Status PosixPrinter::close() {
  if (descriptor_ < 0) return Status::success();
  const int failure = closeDescriptor(descriptor_);
  // Forgotten even when the close failed, so that the destructor does not close the number again.
  descriptor_ = -1;
  if (failure != 0) return deviceFailure(failure, "close printer ", directory_ + "/" + kPrinterSpoolName);
  return Status::success();
}

Status PosixPrinter::printChartPicture(std::string_view bytes, std::string& name) {
  int failure = 0;
  const std::vector<std::string> existing = folderEntries(directory_, failure);
  if (failure != 0) return deviceFailure(failure, "list chart pictures in ", directory_);

  for (int number = nextChartPictureNumber(existing);; number = nextChartPictureNumber(existing, number + 1)) {
    if (number > kLastChartPictureNumber) return noChartPictureNumberLeft(directory_);
    const std::string candidate = chartPictureName(number);
    const std::string path = directory_ + "/" + candidate;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) continue;  // taken since the listing: the next free one
    if (fd < 0) return deviceFailure(errno, "create chart picture ", path);

    failure = writeAll(fd, bytes, writeBoundMs_);
    const int closeFailure = closeDescriptor(fd);
    if (failure == 0) failure = closeFailure;
    if (failure != 0) {
      ::unlink(path.c_str());
      return deviceFailure(failure, "write chart picture ", path);
    }
    name = candidate;
    return Status::success();
  }
}

}  // namespace qk
