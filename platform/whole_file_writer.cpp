#include "platform/whole_file_writer.h"

#include "platform/host_path.h"

namespace qk {
namespace {

// The temporary file while it is being written; closes and removes it unless it was renamed or
// left to be renamed later.
class TemporaryFile {
 public:
  TemporaryFile(WriteSteps& steps, std::string path) : steps_(steps), path_(std::move(path)) {}
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (fd_ >= 0) (void)steps_.closeFile(fd_);
    if (created_ && !kept_) steps_.removeFile(path_);
  }

  Status create(std::optional<unsigned> permissionBits) {
    Status status = steps_.createFile(path_, permissionBits, fd_);
    created_ = status.ok();
    return about(status);
  }
  // Creates it and writes all of `bytes` into it.
  Status createWith(std::optional<unsigned> permissionBits, std::span<const std::uint8_t> bytes) {
    if (Status status = create(permissionBits); !status.ok()) return status;
    return about(steps_.writeFile(fd_, bytes));
  }
  Status syncAndClose() {
    if (Status status = steps_.syncFile(fd_); !status.ok()) return about(status);
    return close();
  }
  // Closes it with its sync under way; it stays on the disk to be synced and renamed later.
  Status startSyncAndClose() {
    if (Status status = steps_.startSync(fd_); !status.ok()) return about(status);
    if (Status status = close(); !status.ok()) return status;
    kept_ = true;  // left for the rename, no longer this object's to remove
    return Status::success();
  }
  Status renameTo(const std::string& target) {
    Status status = steps_.renameFile(path_, target);
    kept_ = status.ok();  // it is the new file now
    return status;
  }

 private:
  Status close() {
    const int fd = fd_;
    fd_ = -1;
    return about(steps_.closeFile(fd));
  }
  // A failure of a step on the descriptor, told with the file's name.
  Status about(Status status) const {
    if (status.ok()) return status;
    return Status::failure(status.code(), status.context() + " (" + path_ + ")");
  }

  WriteSteps& steps_;
  std::string path_;
  int fd_ = -1;
  bool created_ = false;
  bool kept_ = false;  // renamed, or left to be renamed later
};

constexpr std::string_view kTemporarySuffix = ".tmp";

}  // namespace

std::string temporaryFileFor(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  return path.substr(0, nameStart) + "." + path.substr(nameStart) + std::string(kTemporarySuffix);
}

bool isTemporaryFileName(const std::string& name) {
  return name.size() > 1 + kTemporarySuffix.size() && name.front() == '.' &&
         name.ends_with(kTemporarySuffix);
}

Status writeFileWhole(WriteSteps& steps, const std::string& path,
                      std::span<const std::uint8_t> contents,
                      std::optional<unsigned> permissionBits) {
  TemporaryFile temporary(steps, temporaryFileFor(path));
  if (Status status = temporary.createWith(permissionBits, contents); !status.ok()) return status;
  if (Status status = temporary.syncAndClose(); !status.ok()) return status;
  if (Status status = temporary.renameTo(path); !status.ok()) return status;
  return steps.syncFolder(folderOf(path));
}

Status writeTemporaryFile(WriteSteps& steps, const std::string& path,
                          std::span<const std::uint8_t> contents,
                          std::optional<unsigned> permissionBits) {
  TemporaryFile temporary(steps, temporaryFileFor(path));
  if (Status status = temporary.createWith(permissionBits, contents); !status.ok()) return status;
  return temporary.startSyncAndClose();
}

Status moveTemporaryFileInPlace(WriteSteps& steps, const std::string& path) {
  const std::string temporary = temporaryFileFor(path);
  Status status = steps.syncClosedFile(temporary);
  if (status.ok()) status = steps.renameFile(temporary, path);
  if (!status.ok()) steps.removeFile(temporary);
  return status;
}

}  // namespace qk
