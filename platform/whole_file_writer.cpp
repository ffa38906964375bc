#include "platform/whole_file_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "platform/host_path.h"
#include "platform/posix_errors.h"

namespace qk {
namespace {

// Writes all of `bytes`, going on after short writes and interruptions; errno on failure.
bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  return true;
}

Status syncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return hostFailure(errno, {"open folder ", folder, " to sync it"}, true);
  // Some file systems cannot sync a folder (EINVAL); their renames are as safe as they get.
  const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
  const int cause = errno;
  ::close(fd);
  if (!synced) return hostFailure(cause, {"sync folder ", folder}, true);
  return Status::success();
}

// The temporary file while it is being written; removes it unless kept.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::string path) : path_(std::move(path)) {}
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!keep_) ::unlink(path_.c_str());
  }

  Status create(unsigned permissionBits) {
    // What an earlier crash left under the name goes first; the file is then made anew, so
    // that no link planted under the name is ever written through.
    ::unlink(path_.c_str());
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd_ < 0) return hostFailure(errno, {"create ", path_});
    if (::fchmod(fd_, permissionBits) != 0)
      return hostFailure(errno, {"set permissions of ", path_});
    return Status::success();
  }
  Status write(std::span<const std::uint8_t> bytes) {
    if (!writeAll(fd_, bytes)) return hostFailure(errno, {"write ", path_});
    return Status::success();
  }
  Status syncAndClose() {
    if (::fsync(fd_) != 0) return hostFailure(errno, {"sync ", path_});
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) return hostFailure(errno, {"close ", path_});
    return Status::success();
  }
  Status renameTo(const std::string& target) {
    if (::rename(path_.c_str(), target.c_str()) != 0)
      return hostFailure(errno, {"rename ", path_, " to ", target});
    keep_ = true;  // it is the new file now
    return Status::success();
  }
  // Leaves the file as it is, as a killed process would.
  void abandon() { keep_ = true; }

 private:
  std::string path_;
  int fd_ = -1;
  bool keep_ = false;
};

Status stopped(const WriteStop& stop, TemporaryFile* temporary, const std::string& path) {
  if (stop.crash && temporary != nullptr) temporary->abandon();
  return Status::failure(
      stop.code, std::string(stop.crash ? "crash" : "fault") + " planned in the write of " + path);
}

}  // namespace

std::string temporaryFileFor(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  return path.substr(0, nameStart) + "." + path.substr(nameStart) + ".tmp";
}

Status writeFileWhole(const std::string& path, std::span<const std::uint8_t> contents,
                      unsigned permissionBits, const std::optional<WriteStop>& stop) {
  if (stop && stop->afterBytes < 0) return stopped(*stop, nullptr, path);
  TemporaryFile temporary(temporaryFileFor(path));
  if (Status status = temporary.create(permissionBits); !status.ok()) return status;
  std::span<const std::uint8_t> bytes = contents;
  if (stop)
    bytes = bytes.first(
        std::min<std::size_t>(static_cast<std::size_t>(stop->afterBytes), bytes.size()));
  if (Status status = temporary.write(bytes); !status.ok()) return status;
  if (stop) return stopped(*stop, &temporary, path);
  if (Status status = temporary.syncAndClose(); !status.ok()) return status;
  if (Status status = temporary.renameTo(path); !status.ok()) return status;
  return syncFolder(folderOf(path));
}

}  // namespace qk
