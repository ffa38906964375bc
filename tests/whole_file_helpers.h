// Small helpers of the file layer tests: bytes as text and back, and a file written or read
// whole through a FileSystem as the programs do it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace qk::testing {

inline std::span<const std::uint8_t> bytesOf(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

inline std::string textOf(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Writes a file whole as the programs do: open, look at the length and the first record,
// then cut and write the new contents and close. Stops at the first failure.
inline Status replaceWhole(FileSystem& files, std::string_view dosName, std::string_view contents) {
  FileHandle handle = kNoFile;
  if (Status status = files.openRandom(dosName, handle); !status.ok()) return status;
  std::int64_t length = 0;
  std::uint8_t record[4] = {};
  Status status = files.fileLength(handle, length);
  if (status.ok()) status = files.read(handle, 0, record);
  if (status.ok()) status = files.truncate(handle, 0);
  if (status.ok()) status = files.write(handle, 0, bytesOf(contents));
  if (!status.ok()) {
    files.discard(handle);
    return status;
  }
  return files.close(handle);
}

// The whole file as the layer shows it ("" for a missing one), or a text saying what failed.
inline std::string readWhole(FileSystem& files, std::string_view dosName) {
  FileHandle handle = kNoFile;
  if (!files.openRandom(dosName, handle).ok()) return "<cannot open>";
  std::int64_t length = 0;
  if (!files.fileLength(handle, length).ok()) {
    files.discard(handle);
    return "<cannot read>";
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
  const Status status = files.read(handle, 0, bytes);
  files.discard(handle);
  return status.ok() ? textOf(bytes) : "<cannot read>";
}

}  // namespace qk::testing
