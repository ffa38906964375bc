#include "platform/posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/dos_names.h"
#include "platform/host_path.h"
#include "platform/posix_errors.h"
#include "platform/regular_file.h"
#include "platform/text_line_reader.h"
#include "platform/whole_file_writer.h"

namespace qk {
namespace {

// BASIC's codes for a file number that is not open and for a record position before the start
// of the file: mistakes of the program, which go to the fatal report.
constexpr int kBadFileNumber = 52;
constexpr int kBadRecordNumber = 63;
// The files of the suite are a few kilobytes; a random-access file is held in memory while
// it is changed, so a write that would make it larger than this is a full disk.
constexpr std::int64_t kLargestFileBytes = std::int64_t{16} << 20;

enum class FileKind { kRandom, kText };

bool isPermissionError(int errnoValue) {
  return errnoValue == EACCES || errnoValue == EPERM || errnoValue == EROFS ||
         errnoValue == ETXTBSY;
}

// Reads from `offset` until `out` is full or the file ends; what lies beyond the end stays as
// it was (zero).
Status readAt(int fd, std::int64_t offset, std::span<std::uint8_t> out, const std::string& path) {
  while (!out.empty()) {
    const ssize_t got = ::pread(fd, out.data(), out.size(), offset);
    if (got < 0) {
      if (errno == EINTR) continue;
      return hostFailure(errno, {"read ", path});
    }
    if (got == 0) break;
    out = out.subspan(static_cast<std::size_t>(got));
    offset += got;
  }
  return Status::success();
}

Status writeAllAppending(int fd, std::string_view text, const std::string& path) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return hostFailure(errno, {"append to ", path});
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return Status::success();
}

// A data file that the user made a link to is written where the link points, so the link
// stays a link.
std::string linkTarget(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  char* const real = ::realpath(path.c_str(), nullptr);
  if (real == nullptr) return path;
  std::string target(real);
  std::free(real);
  return target;
}

Status notOpen(FileHandle handle) {
  return Status::failure(kBadFileNumber, "file handle " + std::to_string(handle) + " not open");
}

// Opens an existing file for reading and writing, or read-only when it cannot be written. A
// missing file is not created: `fd` stays -1 and the file comes into being when a commit writes
// it. Only a missing file in a folder that cannot be written gives 70 here, as a failed create
// did; a full disk or directory shows at the commit. Something other than a regular file in its
// place opens as a missing file too (its commit is refused, see close).
Status openExistingOrNone(const std::string& path, int& fd, bool& writable) {
  writable = false;
  const OpenedAs opened = openRegularFile(path, O_RDWR, fd);
  if (opened != OpenedAs::kFailed) {
    writable = true;
    return Status::success();
  }
  const int cause = errno;
  struct stat info {};
  // Out of descriptors, the open tells nothing about the file: ask the folder.
  const bool missing =
      cause == ENOENT || (isOutOfDescriptors(cause) && ::lstat(path.c_str(), &info) != 0 &&
                          errno == ENOENT);
  if (missing) {
    if (::access(folderOf(path).c_str(), W_OK | X_OK) != 0)
      return hostFailure(errno, {"create ", path}, errno == ENOENT);
    writable = true;
    return Status::success();
  }
  if (!isPermissionError(cause)) return hostFailureAtOpen(cause, {"open ", path});
  if (openRegularFile(path, O_RDONLY, fd) != OpenedAs::kFailed) return Status::success();
  // There, but not even readable: a code that no caller takes for a missing file.
  const Status unreadable = hostFailure(errno, {"open ", path, " for reading"});
  return Status::failure(error::kUnknownHostError, unreadable.context());
}

std::int64_t nanoseconds(const timespec& time) {
  return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

std::int64_t nowNs() {
  timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return nanoseconds(now);
}

}  // namespace

struct PosixFileSystem::OpenFile {
  OpenFile(FileKind kind_, std::string dosName_, std::string hostPath_, int fd_)
      : kind(kind_), dosName(std::move(dosName_)), hostPath(std::move(hostPath_)), fd(fd_) {}
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile() {
    if (fd >= 0) ::close(fd);
  }

  FileKind kind;
  std::string dosName;
  std::string hostPath;
  int fd = -1;
  bool writable = false;
  // Random access: the whole new contents once anything was written or truncated.
  std::optional<std::vector<std::uint8_t>> staged;
  // Text: the line splitter over the file.
  std::unique_ptr<TextLineReader> lines;

  // Loads the file's bytes on its first change, so that later changes and reads use memory.
  Status stage(std::int64_t neededBytes) {
    if (neededBytes > kLargestFileBytes)
      return Status::failure(error::kDiskFull, hostPath + " would grow too large");
    if (staged) return Status::success();
    if (fd < 0) {  // missing: it starts empty
      staged.emplace();
      return Status::success();
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) return hostFailure(errno, {"stat ", hostPath});
    if (info.st_size > kLargestFileBytes)
      return Status::failure(error::kDiskFull, hostPath + " is too large to change");
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
    if (Status status = readAt(fd, 0, bytes, hostPath); !status.ok()) return status;
    staged = std::move(bytes);
    return Status::success();
  }
};

PosixFileSystem::PosixFileSystem(DriveMap drives, WriteSteps& steps)
    : fixedDrives_(std::move(drives)), steps_(steps), startNs_(nowNs()) {}

PosixFileSystem::PosixFileSystem(DriveMapFile mapFile, WriteSteps& steps)
    : mapFile_(std::move(mapFile)), steps_(steps), startNs_(nowNs()) {}

PosixFileSystem::~PosixFileSystem() { dropHeld(); }

Status PosixFileSystem::resolve(std::string_view dosName, std::string& hostPath) {
  return resolveDosName(mapFile_ ? mapFile_->current() : fixedDrives_, dosName, hostPath);
}

Status PosixFileSystem::resolveCommitted(std::string_view dosName, std::string& hostPath) {
  if (Status status = resolve(dosName, hostPath); !status.ok() || held_.empty()) return status;
  const std::string target = linkTarget(hostPath);
  const bool held = std::any_of(held_.begin(), held_.end(), [&](const HeldWrite& write) {
    return write.path == hostPath || write.path == target;
  });
  if (!held) return Status::success();
  std::string failedName;
  return commitHeldWrites(failedName);
}

Status PosixFileSystem::checkFolder(const std::string& hostPath) { return folders_.check(folderOf(hostPath)); }

Status PosixFileSystem::holdWrite(const OpenFile& file, const std::string& path,
                                  std::optional<unsigned> permissionBits) {
  if (Status status = writeTemporaryFile(steps_, path, *file.staged, permissionBits); !status.ok())
    return status;
  held_.push_back(HeldWrite{file.dosName, path, folderOf(file.hostPath), *file.staged, permissionBits});
  return Status::success();
}

Status PosixFileSystem::commitHeld(std::string& failedName) {
  Status status = commitHeldWrites(failedName);
  if (status.ok()) holding_ = false;
  return status;
}

Status PosixFileSystem::commitHeldWrites(std::string& failedName) {
  failedName.clear();
  Status failure = Status::success();
  for (HeldWrite& write : held_) {
    if (write.inPlace) continue;
    Status status = folders_.check(write.folder);
    if (status.ok() && !write.written)
      status = writeTemporaryFile(steps_, write.path, write.contents, write.permissionBits);
    if (status.ok()) status = moveTemporaryFileInPlace(steps_, write.path);
    if (!status.ok()) {
      write.written = false;  // written anew by the next commit
      failure = status;
      failedName = write.dosName;
      break;
    }
    write.inPlace = true;
  }
  // What is in place is made durable before a failure after it is told.
  std::string folderFailedName;
  const Status synced = syncFoldersOfHeldWrites(folderFailedName);
  if (!synced.ok()) {
    failedName = folderFailedName;
    return synced;
  }
  return failure;
}

Status PosixFileSystem::syncFoldersOfHeldWrites(std::string& failedName) {
  std::vector<std::string> folders;
  for (const HeldWrite& write : held_) {
    const std::string folder = folderOf(write.path);
    if (write.inPlace && std::find(folders.begin(), folders.end(), folder) == folders.end())
      folders.push_back(folder);
  }
  for (const std::string& folder : folders) {
    if (Status status = steps_.syncFolder(folder); !status.ok()) {
      const auto first = std::find_if(held_.begin(), held_.end(), [&](const HeldWrite& write) {
        return write.inPlace && folderOf(write.path) == folder;
      });
      failedName = first->dosName;
      return status;
    }
  }
  std::erase_if(held_, [](const HeldWrite& write) { return write.inPlace; });
  return Status::success();
}

void PosixFileSystem::dropHeld() {
  for (const HeldWrite& write : held_)
    if (write.written && !write.inPlace) steps_.removeFile(temporaryFileFor(write.path));
  held_.clear();
  holding_ = false;
}

void PosixFileSystem::removeStaleTemporaries(std::string_view dosName) {
  std::string path;
  if (resolve(dosName, path).ok()) removeStaleTemporariesIn(folderOf(path));
}

void PosixFileSystem::removeStaleTemporariesIn(const std::string& folder) {
  if (!cleanedFolders_.insert(folder).second) return;
  DIR* const listing = ::opendir(folder.c_str());
  if (listing == nullptr) return;  // the write itself reports what is wrong with the folder
  std::vector<std::string> stale;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    if (!isTemporaryFileName(name)) continue;
    const std::string path = folder + "/" + name;
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        nanoseconds(info.st_mtim) < startNs_)
      stale.push_back(path);
  }
  ::closedir(listing);
  for (const std::string& path : stale) steps_.removeFile(path);
}

Status PosixFileSystem::openRandom(std::string_view dosName, FileHandle& handle) {
  handle = kNoFile;
  std::string path;
  if (Status status = resolveCommitted(dosName, path); !status.ok()) return status;
  int fd = -1;
  bool writable = false;
  if (Status status = openExistingOrNone(path, fd, writable); !status.ok()) return status;
  folders_.note(folderOf(path));
  auto file = std::make_unique<OpenFile>(FileKind::kRandom, std::string(dosName), path, fd);
  file->writable = writable;
  handle = nextHandle_++;
  files_[handle] = std::move(file);
  return Status::success();
}

Status PosixFileSystem::fileLength(FileHandle handle, std::int64_t& bytes) {
  bytes = 0;
  const auto it = files_.find(handle);
  if (it == files_.end() || it->second->kind != FileKind::kRandom) return notOpen(handle);
  OpenFile& file = *it->second;
  if (file.staged) {
    bytes = static_cast<std::int64_t>(file.staged->size());
    return Status::success();
  }
  if (file.fd < 0) return Status::success();  // missing
  struct stat info {};
  if (::fstat(file.fd, &info) != 0) return hostFailure(errno, {"stat ", file.hostPath});
  bytes = info.st_size;
  return Status::success();
}

Status PosixFileSystem::read(FileHandle handle, std::int64_t offset, std::span<std::uint8_t> out) {
  std::fill(out.begin(), out.end(), std::uint8_t{0});
  const auto it = files_.find(handle);
  if (it == files_.end() || it->second->kind != FileKind::kRandom) return notOpen(handle);
  OpenFile& file = *it->second;
  if (offset < 0)
    return Status::failure(kBadRecordNumber, "read before the start of " + file.dosName);
  if (!file.staged) {
    if (file.fd < 0) return Status::success();  // missing: reads as zeros
    return readAt(file.fd, offset, out, file.hostPath);
  }
  const std::vector<std::uint8_t>& bytes = *file.staged;
  if (offset < static_cast<std::int64_t>(bytes.size())) {
    const std::size_t start = static_cast<std::size_t>(offset);
    const std::size_t count = std::min(out.size(), bytes.size() - start);
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(start), count, out.begin());
  }
  return Status::success();
}

Status PosixFileSystem::write(FileHandle handle, std::int64_t offset,
                              std::span<const std::uint8_t> data) {
  const auto it = files_.find(handle);
  if (it == files_.end() || it->second->kind != FileKind::kRandom) return notOpen(handle);
  OpenFile& file = *it->second;
  if (offset < 0)
    return Status::failure(kBadRecordNumber, "write before the start of " + file.dosName);
  const std::int64_t end = offset + static_cast<std::int64_t>(data.size());
  if (Status status = file.stage(end); !status.ok()) return status;
  std::vector<std::uint8_t>& bytes = *file.staged;
  if (static_cast<std::int64_t>(bytes.size()) < end) bytes.resize(static_cast<std::size_t>(end));
  std::copy(data.begin(), data.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
  return Status::success();
}

Status PosixFileSystem::truncate(FileHandle handle, std::int64_t length) {
  const auto it = files_.find(handle);
  if (it == files_.end() || it->second->kind != FileKind::kRandom) return notOpen(handle);
  OpenFile& file = *it->second;
  if (length < 0) return Status::failure(kBadRecordNumber, "negative length for " + file.dosName);
  if (Status status = file.stage(length); !status.ok()) return status;
  file.staged->resize(static_cast<std::size_t>(length));
  return Status::success();
}

Status PosixFileSystem::close(FileHandle handle) {
  auto node = files_.extract(handle);
  if (node.empty()) return notOpen(handle);
  const OpenFile& file = *node.mapped();
  if (file.kind != FileKind::kRandom || !file.staged) return Status::success();

  if (Status status = checkFolder(file.hostPath); !status.ok()) return status;
  if (!file.writable)
    return Status::failure(error::kPermissionDenied, file.hostPath + " is read-only");
  std::optional<unsigned> permissionBits;  // a new file gets the host's default
  std::string path = file.hostPath;
  // A folder, a pipe or a device under the file's name is never replaced.
  if (file.fd < 0 && isOtherThanAFile(path))
    return Status::failure(error::kPermissionDenied, path + " is not a regular file");
  if (file.fd >= 0) {
    struct stat info {};
    if (::fstat(file.fd, &info) != 0) return hostFailure(errno, {"stat ", file.hostPath});
    permissionBits = info.st_mode & 07777;
    path = linkTarget(file.hostPath);
  }
  removeStaleTemporariesIn(folderOf(path));
  if (holding_) return holdWrite(file, path, permissionBits);
  return writeFileWhole(steps_, path, *file.staged, permissionBits);
}

void PosixFileSystem::discard(FileHandle handle) { files_.erase(handle); }

Status PosixFileSystem::remove(std::string_view dosName) {
  std::string path;
  if (Status status = resolveCommitted(dosName, path); !status.ok()) return status;
  // Whether the file is there is asked first: a read-only disk refuses the removal of a file
  // that is not there (EROFS) before it says that it is missing.
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return hostFailure(errno, {"remove ", path});
  if (isOtherThanAFile(path))
    return Status::failure(error::kFileNotFound, path + " is not a regular file: left as it is");
  if (::unlink(path.c_str()) != 0) return hostFailure(errno, {"remove ", path});
  return Status::success();
}

// Never replaces the target: RENAME_NOREPLACE where the file system has it, else a new link
// and the removal of the old name, which fails just as well when the target exists.
Status PosixFileSystem::rename(std::string_view from, std::string_view to) {
  std::string source;
  std::string target;
  if (Status status = resolveCommitted(from, source); !status.ok()) return status;
  if (Status status = resolveCommitted(to, target); !status.ok()) return status;
  struct stat info {};
  if (::lstat(source.c_str(), &info) != 0) return hostFailure(errno, {"rename ", source});
  if (isOtherThanAFile(source))
    return Status::failure(error::kFileNotFound, source + " is not a regular file");
  // The resolver found any entry that differs from the target only in case.
  if (::lstat(target.c_str(), &info) == 0)
    return Status::failure(error::kFileAlreadyExists, "rename to " + target + ": it exists");
  if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
    return Status::success();
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
    return hostFailure(errno, {"rename ", source, " to ", target});
  if (::link(source.c_str(), target.c_str()) != 0)
    return hostFailure(errno, {"rename ", source, " to ", target});
  if (::unlink(source.c_str()) != 0) {
    const int cause = errno;
    ::unlink(target.c_str());
    return hostFailure(cause, {"rename ", source, " to ", target});
  }
  return Status::success();
}

Status PosixFileSystem::openText(std::string_view dosName, FileHandle& handle) {
  handle = kNoFile;
  std::string path;
  if (Status status = resolveCommitted(dosName, path); !status.ok()) return status;
  int fd = -1;
  const OpenedAs opened = openRegularFile(path, O_RDONLY, fd);
  if (opened == OpenedAs::kFailed) return hostFailureAtOpen(errno, {"open ", path});
  if (opened == OpenedAs::kNotAFile)
    return Status::failure(error::kFileNotFound, path + " is not a regular file");
  auto file = std::make_unique<OpenFile>(FileKind::kText, std::string(dosName), path, fd);
  file->lines = std::make_unique<TextLineReader>(
      [fd, path](std::span<std::uint8_t> buffer, std::size_t& got) {
        got = 0;
        while (true) {
          const ssize_t count = ::read(fd, buffer.data(), buffer.size());
          if (count >= 0) {
            got = static_cast<std::size_t>(count);
            return Status::success();
          }
          if (errno != EINTR) return hostFailure(errno, {"read ", path});
        }
      });
  handle = nextHandle_++;
  files_[handle] = std::move(file);
  return Status::success();
}

Status PosixFileSystem::readLine(FileHandle handle, std::string& line, std::size_t maxLength) {
  line.clear();
  const auto it = files_.find(handle);
  if (it == files_.end() || it->second->kind != FileKind::kText) return notOpen(handle);
  OpenFile& file = *it->second;
  return file.lines->readLine(line, maxLength);
}

bool PosixFileSystem::endOfFile(FileHandle handle) {
  const auto it = files_.find(handle);
  if (it == files_.end() || it->second->kind != FileKind::kText) return true;
  return it->second->lines->atEnd();
}

Status PosixFileSystem::appendText(std::string_view dosName, std::string_view text) {
  std::string path;
  if (Status status = resolve(dosName, path); !status.ok()) return status;
  int fd = -1;
  const OpenedAs opened = openRegularFile(path, O_WRONLY | O_CREAT | O_APPEND, fd);
  if (opened == OpenedAs::kFailed)
    return hostFailure(errno, {"open ", path, " to append"}, errno == ENOENT);
  if (opened == OpenedAs::kNotAFile)
    return Status::failure(error::kPermissionDenied, path + " is not a regular file");
  Status status = writeAllAppending(fd, text, path);
  if (::close(fd) != 0 && status.ok()) status = hostFailure(errno, {"close ", path});
  return status;
}

}  // namespace qk
