// A file layer held in memory, for tests and fuzzing that should not touch a disk. Files are
// found by their DOS name without regard to letter case; drives and folders are not modelled
// (a name's drive and folders are simply part of it), so nothing ever fails for want of a drive.
// Otherwise it keeps the contract of FileSystem: a missing file opens empty and comes into
// being only at the commit of what was written to it; writes are staged until close.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/text_line_reader.h"

namespace qk {

class MemoryFileSystem : public FileSystem {
 public:
  void put(std::string_view dosName, std::string_view bytes);
  // The file's bytes, or nothing when there is no such file.
  std::optional<std::string> get(std::string_view dosName) const;

  Status openRandom(std::string_view dosName, FileHandle& handle) override;
  Status fileLength(FileHandle handle, std::int64_t& bytes) override;
  Status read(FileHandle handle, std::int64_t offset, std::span<std::uint8_t> out) override;
  Status write(FileHandle handle, std::int64_t offset, std::span<const std::uint8_t> data) override;
  Status truncate(FileHandle handle, std::int64_t length) override;
  Status close(FileHandle handle) override;
  void discard(FileHandle handle) override;
  Status remove(std::string_view dosName) override;
  Status rename(std::string_view from, std::string_view to) override;
  Status openText(std::string_view dosName, FileHandle& handle) override;
  Status readLine(FileHandle handle, std::string& line, std::size_t maxLength) override;
  bool endOfFile(FileHandle handle) override;
  Status appendText(std::string_view dosName, std::string_view text) override;

 private:
  using Bytes = std::vector<std::uint8_t>;
  struct OpenFile {
    std::string key;
    std::optional<Bytes> staged;           // random access: the new contents once changed
    std::unique_ptr<TextLineReader> lines;  // text
  };
  static std::string keyOf(std::string_view dosName);
  OpenFile* randomFile(FileHandle handle);
  // The staged contents, loaded from the file on the first change.
  Bytes& staged(OpenFile& file);
  const Bytes& contents(const OpenFile& file) const;

  std::map<std::string, Bytes> files_;
  std::map<FileHandle, OpenFile> open_;
  FileHandle nextHandle_ = 1;
};

}  // namespace qk
