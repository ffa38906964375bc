#include "common/data/intent_record.h"

#include <algorithm>
#include <cstring>

#include "common/data/index_format.h"
#include "common/data/random_file.h"

namespace qk {

namespace {

constexpr std::string_view kIntentTag = "QKJ1";
// No file of the suite comes near this: the index is 7,168 bytes, a history at most 10,240.
constexpr std::uint32_t kMaxFileBytes = 1 << 20;
constexpr std::size_t kMaxFiles = 8;
constexpr std::size_t kChecksumBytes = 8;

// FNV-1a, 64 bits: enough to tell a whole record from any other bytes.
std::uint64_t checksumOf(std::span<const std::uint8_t> bytes) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (const std::uint8_t byte : bytes) {
    hash ^= byte;
    hash *= 1099511628211ULL;
  }
  return hash;
}

void putUnsigned(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void putContents(std::vector<std::uint8_t>& out, const std::optional<std::vector<std::uint8_t>>& bytes) {
  out.push_back(bytes ? 1 : 0);
  putUnsigned(out, bytes ? bytes->size() : 0, 4);
  if (bytes) out.insert(out.end(), bytes->begin(), bytes->end());
}

// Reads the record's fields in order; any read past the end or out of range fails it.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  bool unsignedValue(std::uint64_t& value, int bytes) {
    if (!has(static_cast<std::size_t>(bytes))) return false;
    value = 0;
    for (int i = 0; i < bytes; ++i) value |= static_cast<std::uint64_t>(bytes_[at_++]) << (8 * i);
    return true;
  }

  bool contents(std::optional<std::vector<std::uint8_t>>& out) {
    std::uint64_t present = 0;
    std::uint64_t length = 0;
    if (!unsignedValue(present, 1) || present > 1 || !unsignedValue(length, 4)) return false;
    if (length > kMaxFileBytes || !has(length)) return false;
    if (present == 0) {
      out.reset();
      return length == 0;
    }
    out.emplace(bytes_.begin() + static_cast<std::ptrdiff_t>(at_),
                bytes_.begin() + static_cast<std::ptrdiff_t>(at_ + length));
    at_ += length;
    return true;
  }

  bool text(std::string& out, std::size_t length) {
    if (!has(length)) return false;
    out.assign(reinterpret_cast<const char*>(bytes_.data() + at_), length);
    at_ += length;
    return true;
  }

  bool atEnd() const { return at_ == bytes_.size(); }

 private:
  bool has(std::size_t count) const { return bytes_.size() - at_ >= count; }

  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

std::string intentName(const std::string& dataPath) { return dataPath + std::string(kIntentFileName); }

// The name of a file within the data folder: what follows the data path.
std::string nameInFolder(const std::string& dataPath, const std::string& dosName) {
  if (dosName.compare(0, dataPath.size(), dataPath) == 0) return dosName.substr(dataPath.size());
  return dosName;
}

// Puts a history file back as it was before the change; a file that is as it was is not
// written again.
Status putBack(FileSystem& files, const std::string& dataPath, const FileBefore& before) {
  const std::string name = dataPath + before.name;
  std::optional<std::vector<std::uint8_t>> now;
  if (Status status = readWholeFile(files, name, now); !status.ok()) return status;
  if (now == before.bytes) return Status::success();
  if (before.bytes) return writeWholeFile(files, name, *before.bytes);
  return files.remove(name);
}

// The record left by a change whose index save the user gave up, while the index is still as it
// recorded: a new change adds its files to it, so that one undo puts back both.
std::optional<IntentRecord> pendingRecord(FileSystem& files, const std::string& dataPath,
                                          const std::optional<std::vector<std::uint8_t>>& indexNow) {
  std::optional<std::vector<std::uint8_t>> bytes;
  if (!readWholeFile(files, intentName(dataPath), bytes).ok() || !bytes) return std::nullopt;
  std::optional<IntentRecord> record = decodeIntentRecord(*bytes);
  if (!record || record->indexBytes != indexNow) return std::nullopt;
  return record;
}

bool listed(const IntentRecord& record, const std::string& name) {
  return std::any_of(record.files.begin(), record.files.end(),
                     [&](const FileBefore& file) { return file.name == name; });
}

}  // namespace

std::vector<std::uint8_t> encodeIntentRecord(const IntentRecord& record) {
  std::vector<std::uint8_t> out(kIntentTag.begin(), kIntentTag.end());
  putContents(out, record.indexBytes);
  putUnsigned(out, record.files.size(), 1);
  for (const FileBefore& file : record.files) {
    putUnsigned(out, file.name.size(), 1);
    out.insert(out.end(), file.name.begin(), file.name.end());
    putContents(out, file.bytes);
  }
  putUnsigned(out, checksumOf(out), kChecksumBytes);
  return out;
}

std::optional<IntentRecord> decodeIntentRecord(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kIntentTag.size() + kChecksumBytes) return std::nullopt;
  if (std::memcmp(bytes.data(), kIntentTag.data(), kIntentTag.size()) != 0) return std::nullopt;
  const std::span<const std::uint8_t> body = bytes.first(bytes.size() - kChecksumBytes);
  std::uint64_t checksum = 0;
  Reader trailer(bytes.last(kChecksumBytes));
  if (!trailer.unsignedValue(checksum, kChecksumBytes) || checksum != checksumOf(body)) return std::nullopt;

  Reader reader(body.subspan(kIntentTag.size()));
  IntentRecord record;
  std::uint64_t count = 0;
  if (!reader.contents(record.indexBytes) || !reader.unsignedValue(count, 1) || count > kMaxFiles)
    return std::nullopt;
  for (std::uint64_t i = 0; i < count; ++i) {
    FileBefore file;
    std::uint64_t length = 0;
    if (!reader.unsignedValue(length, 1) || length == 0 || !reader.text(file.name, length) ||
        !reader.contents(file.bytes))
      return std::nullopt;
    record.files.push_back(std::move(file));
  }
  if (!reader.atEnd()) return std::nullopt;
  return record;
}

Status readWholeFile(FileSystem& files, const std::string& name,
                     std::optional<std::vector<std::uint8_t>>& bytes) {
  bytes.reset();
  RandomFile file(files);
  if (Status status = file.open(name); !status.ok()) {
    // A name that cannot be a file names a file that does not exist.
    return status.is(error::kFileNotFound) ? Status::success() : status;
  }
  std::int64_t length = 0;
  if (Status status = file.length(length); !status.ok()) return status;
  if (length == 0) return Status::success();
  if (length > static_cast<std::int64_t>(kMaxFileBytes))
    return Status::failure(error::kUnknownHostError, name + " is too large for an intent record");
  std::vector<std::uint8_t> contents(static_cast<std::size_t>(length));
  if (Status status = file.read(0, contents); !status.ok()) return status;
  file.discard();
  bytes = std::move(contents);
  return Status::success();
}

Status writeWholeFile(FileSystem& files, const std::string& name, std::span<const std::uint8_t> bytes) {
  RandomFile file(files);
  if (Status status = file.open(name); !status.ok()) return status;
  // A commit that fails writes nothing, a new file included: there is nothing to take away.
  return file.replaceWhole(bytes, /*existedBefore=*/true);
}

Status beginChange(FileSystem& files, const std::string& dataPath,
                   const std::vector<std::string>& historyNames) {
  std::optional<std::vector<std::uint8_t>> indexNow;
  if (Status status = readWholeFile(files, indexFileName(dataPath), indexNow); !status.ok()) return status;
  IntentRecord record = pendingRecord(files, dataPath, indexNow).value_or(IntentRecord{indexNow, {}});
  for (const std::string& name : historyNames) {
    FileBefore before;
    before.name = nameInFolder(dataPath, name);
    if (listed(record, before.name)) continue;
    if (record.files.size() == kMaxFiles)
      return Status::failure(error::kUnknownHostError, "too many files in one intent record");
    if (Status status = readWholeFile(files, name, before.bytes); !status.ok()) return status;
    record.files.push_back(std::move(before));
  }
  return writeWholeFile(files, intentName(dataPath), encodeIntentRecord(record));
}

Status endChange(FileSystem& files, const std::string& dataPath) {
  const Status status = files.remove(intentName(dataPath));
  return status.is(error::kFileNotFound) ? Status::success() : status;
}

Status recoverChange(FileSystem& files, const std::string& dataPath, Recovery& recovery) {
  recovery = Recovery::kNone;
  std::optional<std::vector<std::uint8_t>> recordBytes;
  if (Status status = readWholeFile(files, intentName(dataPath), recordBytes); !status.ok() || !recordBytes)
    return status;

  const std::optional<IntentRecord> record = decodeIntentRecord(*recordBytes);
  if (!record) {
    recovery = Recovery::kUnreadable;
    return endChange(files, dataPath);
  }
  // From here on `recovery` says what is under way, also when a step of it fails.
  std::optional<std::vector<std::uint8_t>> indexNow;
  recovery = Recovery::kUndone;
  if (Status status = readWholeFile(files, indexFileName(dataPath), indexNow); !status.ok()) return status;
  if (indexNow != record->indexBytes) {
    recovery = Recovery::kCompleted;
    return endChange(files, dataPath);
  }
  for (const FileBefore& before : record->files) {
    if (Status status = putBack(files, dataPath, before); !status.ok()) return status;
  }
  return endChange(files, dataPath);
}

}  // namespace qk
