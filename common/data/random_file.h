// One random-access data file held open for one operation. Whatever way the operation ends (a
// return, a trap, the fatal report), a file that was not closed is discarded: nothing staged
// reaches the disk unless close() committed it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace qk {

class RandomFile {
 public:
  explicit RandomFile(FileSystem& files) : files_(files) {}
  RandomFile(const RandomFile&) = delete;
  RandomFile& operator=(const RandomFile&) = delete;
  ~RandomFile() { discard(); }

  // Opens `name` (a missing file is created empty), discarding a file this object held.
  Status open(std::string_view name);
  Status length(std::int64_t& bytes);
  Status read(std::int64_t offset, std::span<std::uint8_t> out);
  Status write(std::int64_t offset, std::span<const std::uint8_t> data);
  Status truncate(std::int64_t bytes);
  // Commits what was written and closes; the file is closed afterwards whatever the result.
  Status close();
  // Closes without writing anything. Does nothing when no file is open.
  void discard();

  // Ends a write of the open file. `status` is that of the writes: when it is ok, close()
  // commits them. When the writes or the commit failed, the file is discarded (an existing file
  // stays as it was) and, when it was new (`existedBefore` false), removed, so that a failed
  // write leaves no file behind. Returns the first failure.
  Status commitOrUndo(Status status, bool existedBefore);
  // Replaces the whole contents of the open file with `bytes`, whatever length it had, and
  // ends the write as commitOrUndo does.
  Status replaceWhole(std::span<const std::uint8_t> bytes, bool existedBefore);

  // Opens `name` and learns whether it existed: a length of 0 means it was missing, and a file
  // found empty on disk is closed and removed (`exists` false, file closed). A
  // name that cannot be a file (53 at the open) is a missing file too. Other errors are
  // returned, the file then possibly still open.
  Status openExisting(std::string_view name, bool& exists);

 private:
  FileSystem& files_;
  FileHandle handle_ = kNoFile;
  std::string name_;
};

}  // namespace qk
