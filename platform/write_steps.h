// The host calls that a whole-file write is made of: create the temporary file, write it, sync
// it, close it, rename it over the old file, sync the folder, and remove the temporary file
// after a failure. The writer uses them in that order; the real ones are POSIX calls, and a test
// double can wrap them to stop a write at any step or to model what a power cut keeps. Many
// files made durable together take another order: each temporary file is written, its sync
// started and closed; later each is synced by name and renamed, and the folder synced once.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/status.h"

namespace qk {

class WriteSteps {
 public:
  virtual ~WriteSteps() = default;

  // Creates `path` anew for writing, never through a link planted under the name (what an
  // earlier crash left there is removed first). `permissionBits` are given to the new file;
  // without them it gets the host's default for a new file. On success `fd` is its descriptor.
  virtual Status createFile(const std::string& path, std::optional<unsigned> permissionBits,
                            int& fd) = 0;
  // Writes all of `bytes` at the end of what was written so far.
  virtual Status writeFile(int fd, std::span<const std::uint8_t> bytes) = 0;
  // Makes what was written durable.
  virtual Status syncFile(int fd) = 0;
  // Starts putting what was written on the disk without waiting for it, so that a later
  // syncClosedFile has less to wait for. Nothing is durable because of it.
  virtual Status startSync(int fd) = 0;
  // Makes what was written to the closed file at `path` durable.
  virtual Status syncClosedFile(const std::string& path) = 0;
  virtual Status closeFile(int fd) = 0;
  // Renames `from` to `to`, replacing `to` when it exists.
  virtual Status renameFile(const std::string& from, const std::string& to) = 0;
  // Makes the creations and renames in `folder` durable.
  virtual Status syncFolder(const std::string& folder) = 0;
  // Removes a file, for the clean-up after a failure; errors are ignored.
  virtual void removeFile(const std::string& path) = 0;
};

// The steps as this host does them.
class PosixWriteSteps : public WriteSteps {
 public:
  Status createFile(const std::string& path, std::optional<unsigned> permissionBits,
                    int& fd) override;
  Status writeFile(int fd, std::span<const std::uint8_t> bytes) override;
  Status syncFile(int fd) override;
  Status startSync(int fd) override;
  Status syncClosedFile(const std::string& path) override;
  Status closeFile(int fd) override;
  Status renameFile(const std::string& from, const std::string& to) override;
  Status syncFolder(const std::string& folder) override;
  void removeFile(const std::string& path) override;

  // One instance serves every file layer that is given no steps of its own.
  static PosixWriteSteps& shared();
};

}  // namespace qk
