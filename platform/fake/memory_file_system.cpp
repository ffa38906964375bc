/*
 * Holds each file as a byte vector in files_ under its upper-cased name, and each open handle as
 * an entry in open_ that finds its file again by that key. A handle carries either a line reader
 * (text) or, once changed, a staged copy of the whole contents (random access); reads and writes
 * of one kind refuse handles of the other. write and truncate touch only the staged copy, which
 * close moves into files_ and discard drops. Removing, renaming and appending work on files_ at
 * once, without looking at open handles.
 */
#include "platform/fake/memory_file_system.h"

#include <algorithm>

namespace qk {
namespace {

constexpr int kBadFileNumber = 52;
constexpr int kBadRecordNumber = 63;
// contents returns a reference, so a missing file needs an empty vector that outlives the call.
const std::vector<std::uint8_t> kNoBytes;

Status notOpen(FileHandle handle) {
  return Status::failure(kBadFileNumber, "file handle " + std::to_string(handle) + " not open");
}

}  // namespace

// Only a to z are changed: "b:\data" becomes "B:\DATA", while bytes above 127 must match exactly.
std::string MemoryFileSystem::keyOf(std::string_view dosName) {
  std::string key(dosName);
  for (char& c : key)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return key;
}

void MemoryFileSystem::put(std::string_view dosName, std::string_view bytes) {
  files_[keyOf(dosName)] = Bytes(bytes.begin(), bytes.end());
}

std::optional<std::string> MemoryFileSystem::get(std::string_view dosName) const {
  const auto found = files_.find(keyOf(dosName));
  if (found == files_.end()) return std::nullopt;
  return std::string(found->second.begin(), found->second.end());
}

// Gives null for a text handle as well as an unknown one, so callers answer both with error 52.
MemoryFileSystem::OpenFile* MemoryFileSystem::randomFile(FileHandle handle) {
  const auto found = open_.find(handle);
  if (found == open_.end() || found->second.lines) return nullptr;
  return &found->second;
}

// A handle sees its own staged changes; other handles see the stored file until close. The key is
// looked up at each call, so a file removed while open reads as empty unless it has staged bytes.
const MemoryFileSystem::Bytes& MemoryFileSystem::contents(const OpenFile& file) const {
  if (file.staged) return *file.staged;
  const auto found = files_.find(file.key);
  return found == files_.end() ? kNoBytes : found->second;
}

MemoryFileSystem::Bytes& MemoryFileSystem::staged(OpenFile& file) {
  // The first change copies the whole file; from then on commits made through other handles no
  // longer show here.
  if (!file.staged) file.staged = contents(file);
  return *file.staged;
}

Status MemoryFileSystem::openRandom(std::string_view dosName, FileHandle& handle) {
  handle = nextHandle_++;
  // The name is not looked up in files_, so a missing file opens successfully and has length 0.
  open_[handle].key = keyOf(dosName);
  return Status::success();
}

Status MemoryFileSystem::fileLength(FileHandle handle, std::int64_t& bytes) {
  bytes = 0;
  OpenFile* const file = randomFile(handle);
  if (file == nullptr) return notOpen(handle);
  bytes = static_cast<std::int64_t>(contents(*file).size());
  return Status::success();
}

Status MemoryFileSystem::read(FileHandle handle, std::int64_t offset, std::span<std::uint8_t> out) {
  // Zeroing first covers everything past the end: with 10 bytes stored, reading 4 at offset 8
  // copies 2 and leaves 2 zeros.
  std::fill(out.begin(), out.end(), std::uint8_t{0});
  OpenFile* const file = randomFile(handle);
  if (file == nullptr) return notOpen(handle);
  if (offset < 0) return Status::failure(kBadRecordNumber, "read before the start");
  const Bytes& bytes = contents(*file);
  // Also keeps the unsigned subtraction below from wrapping when the offset lies past the end.
  if (offset < static_cast<std::int64_t>(bytes.size())) {
    const auto start = static_cast<std::size_t>(offset);
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(start),
                std::min(out.size(), bytes.size() - start), out.begin());
  }
  return Status::success();
}

Status MemoryFileSystem::write(FileHandle handle, std::int64_t offset,
                               std::span<const std::uint8_t> data) {
  OpenFile* const file = randomFile(handle);
  if (file == nullptr) return notOpen(handle);
  if (offset < 0) return Status::failure(kBadRecordNumber, "write before the start");
  Bytes& bytes = staged(*file);
  const auto end = static_cast<std::size_t>(offset) + data.size();
  // Grows but never shortens: 3 bytes written at offset 10 of a 4-byte file give length 13, with
  // zeros at 4 to 9.
  if (bytes.size() < end) bytes.resize(end);
  std::copy(data.begin(), data.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
  return Status::success();
}

Status MemoryFileSystem::truncate(FileHandle handle, std::int64_t length) {
  OpenFile* const file = randomFile(handle);
  if (file == nullptr) return notOpen(handle);
  if (length < 0) return Status::failure(kBadRecordNumber, "negative length");
  // Stages even when the length does not change, so truncating a missing file to 0 creates an
  // empty file at close.
  staged(*file).resize(static_cast<std::size_t>(length));
  return Status::success();
}

Status MemoryFileSystem::close(FileHandle handle) {
  // Taking the entry out of the map first ends the handle on every path, while the node keeps its
  // data alive for the commit.
  auto node = open_.extract(handle);
  if (node.empty()) return notOpen(handle);
  OpenFile& file = node.mapped();
  // Replaces the file as a whole: of two handles with staged changes to one file, the last to
  // close wins.
  if (file.staged) files_[file.key] = std::move(*file.staged);
  return Status::success();
}

void MemoryFileSystem::discard(FileHandle handle) { open_.erase(handle); }

Status MemoryFileSystem::remove(std::string_view dosName) {
  if (files_.erase(keyOf(dosName)) == 0)
    return Status::failure(error::kFileNotFound, "remove " + std::string(dosName));
  return Status::success();
}

Status MemoryFileSystem::rename(std::string_view from, std::string_view to) {
  const auto source = files_.find(keyOf(from));
  if (source == files_.end())
    return Status::failure(error::kFileNotFound, "rename " + std::string(from));
  // The source is still in files_ here, so renaming a file to itself, or only to other letter
  // case, also counts as an existing target.
  if (files_.count(keyOf(to)) > 0)
    return Status::failure(error::kFileAlreadyExists, "rename to " + std::string(to));
  // The bytes must be moved out before the erase, which invalidates the iterator.
  Bytes bytes = std::move(source->second);
  files_.erase(source);
  files_[keyOf(to)] = std::move(bytes);
  return Status::success();
}

Status MemoryFileSystem::openText(std::string_view dosName, FileHandle& handle) {
  handle = kNoFile;
  const auto found = files_.find(keyOf(dosName));
  if (found == files_.end())
    return Status::failure(error::kFileNotFound, "open " + std::string(dosName));
  const FileHandle opened = nextHandle_++;
  OpenFile& file = open_[opened];
  file.key = found->first;
  // The text as it was at the open, read through in pieces.
  file.lines = std::make_unique<TextLineReader>(
      [bytes = found->second, position = std::size_t{0}](std::span<std::uint8_t> buffer,
                                                         std::size_t& got) mutable {
        // position never passes the size, so this cannot wrap; a 10-byte text read with a 4-byte
        // buffer gives 4, 4, 2 and then 0 for the end.
        got = std::min(buffer.size(), bytes.size() - position);
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(position), got, buffer.begin());
        position += got;
        return Status::success();
      });
  handle = opened;
  return Status::success();
}

Status MemoryFileSystem::readLine(FileHandle handle, std::string& line, std::size_t maxLength) {
  line.clear();
  const auto found = open_.find(handle);
  if (found == open_.end() || !found->second.lines) return notOpen(handle);
  return found->second.lines->readLine(line, maxLength);
}

bool MemoryFileSystem::endOfFile(FileHandle handle) {
  const auto found = open_.find(handle);
  // An unknown or random-access handle counts as being at the end, so a loop that reads until the
  // end stops.
  return found == open_.end() || !found->second.lines || found->second.lines->atEnd();
}

Status MemoryFileSystem::appendText(std::string_view dosName, std::string_view text) {
  // Creates a missing file and bypasses staging; a handle that staged its copy earlier replaces
  // the appended text at its close.
  Bytes& bytes = files_[keyOf(dosName)];
  bytes.insert(bytes.end(), text.begin(), text.end());
  return Status::success();
}

}  // namespace qk
