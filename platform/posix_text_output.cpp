/*
 * Sends text to the standard streams and to files through one loop that writes until nothing is
 * left. A failed call's errno becomes a Status, except for error lines, whose failure is dropped.
 * The object holds no state, and a file is opened, written and closed within one call, where the
 * first step to fail decides the result.
 */
#include "platform/posix_text_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/posix_errors.h"
#include "platform/regular_file.h"

namespace qk {

namespace {

// Writes all of `text` to `fd`, going on after a short write or an interrupted call.
bool writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

Status PosixTextOutput::writeOut(std::string_view text) {
  if (!writeAll(STDOUT_FILENO, text)) return hostFailure(errno, {"write to standard output"});
  return Status::success();
}

void PosixTextOutput::writeError(std::string_view line) {
  // Line and newline share one buffer, so they normally go out in a single write.
  std::string text(line);
  text += '\n';
  (void)writeAll(STDERR_FILENO, text);
}

Status PosixTextOutput::makeFolder(const std::string& folder) {
  if (::mkdir(folder.c_str(), 0777) == 0) return Status::success();
  // Saved before stat, which may overwrite errno.
  const int cause = errno;
  struct stat info {};
  // stat follows links, so a link to a folder counts as an existing folder.
  if (cause == EEXIST && ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return Status::success();
  if (cause == EEXIST) return Status::failure(error::kPathNotFound, "make folder " + folder + ": not a folder");
  return hostFailure(cause, {"make folder ", folder}, true);
}

Status PosixTextOutput::writeFile(const std::string& folder, std::string_view name, std::string_view text) {
  const std::string path = folder + "/" + std::string(name);
  int fd = -1;
  switch (openRegularFile(path, O_WRONLY | O_CREAT | O_TRUNC, fd)) {
    case OpenedAs::kFile: break;
    case OpenedAs::kNotAFile: return Status::failure(error::kPermissionDenied, "write " + path + ": not a file");
    case OpenedAs::kFailed: return hostFailureAtOpen(errno, {"open ", path});
  }
  const bool written = writeAll(fd, text);
  // close may change errno, so the write's error is kept first; it also wins over an error from
  // close.
  const int cause = errno;
  if (::close(fd) != 0 && written) return hostFailure(errno, {"close ", path});
  if (!written) return hostFailure(cause, {"write ", path});
  return Status::success();
}

}  // namespace qk
