#include "common/data/random_file.h"

namespace qk {

namespace {

Status notOpen() { return Status::failure(error::kUnknownHostError, "no data file open"); }

}  // namespace

Status RandomFile::open(std::string_view name) {
  discard();
  name_ = std::string(name);
  return files_.openRandom(name, handle_);
}

Status RandomFile::length(std::int64_t& bytes) {
  bytes = 0;
  if (handle_ == kNoFile) return notOpen();
  return files_.fileLength(handle_, bytes);
}

Status RandomFile::read(std::int64_t offset, std::span<std::uint8_t> out) {
  if (handle_ == kNoFile) return notOpen();
  return files_.read(handle_, offset, out);
}

Status RandomFile::write(std::int64_t offset, std::span<const std::uint8_t> data) {
  if (handle_ == kNoFile) return notOpen();
  return files_.write(handle_, offset, data);
}

Status RandomFile::truncate(std::int64_t bytes) {
  if (handle_ == kNoFile) return notOpen();
  return files_.truncate(handle_, bytes);
}

Status RandomFile::close() {
  if (handle_ == kNoFile) return notOpen();
  const FileHandle handle = handle_;
  handle_ = kNoFile;
  return files_.close(handle);
}

void RandomFile::discard() {
  if (handle_ == kNoFile) return;
  files_.discard(handle_);
  handle_ = kNoFile;
}

Status RandomFile::commitOrUndo(Status status, bool existedBefore) {
  if (status.ok()) status = close();
  if (!status.ok()) {
    discard();
    if (!existedBefore) (void)files_.remove(name_);
  }
  return status;
}

Status RandomFile::replaceWhole(std::span<const std::uint8_t> bytes, bool existedBefore) {
  Status status = truncate(0);
  if (status.ok()) status = write(0, bytes);
  return commitOrUndo(status, existedBefore);
}

Status RandomFile::openExisting(std::string_view name, bool& exists) {
  exists = false;
  if (Status status = open(name); !status.ok()) {
    // A name that cannot be a file (a symbol with "/" or ":" from a damaged index, a path of
    // blanks) names a file that does not exist.
    if (status.is(error::kFileNotFound)) return Status::success();
    return status;
  }
  std::int64_t bytes = 0;
  if (Status status = length(bytes); !status.ok()) return status;
  if (bytes > 0) {
    exists = true;
    return Status::success();
  }
  discard();
  // A file found empty counts as missing and is removed, so that no reader meets it again.
  (void)files_.remove(name_);
  return Status::success();
}

}  // namespace qk
