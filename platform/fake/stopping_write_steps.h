// Write steps that stop a whole-file write on purpose: after a chosen number of bytes of the
// new contents the write fails with a chosen code, and the writer cleans up as it would after a
// real failure; or the write stops there as if the process had been killed, and nothing that
// follows (the clean-up included) reaches the disk. For writes made durable together, the sync
// of a chosen closed file can fail instead.
#pragma once

#include <cstdint>

#include "platform/write_steps.h"

namespace qk {

class StoppingWriteSteps : public WriteSteps {
 public:
  explicit StoppingWriteSteps(WriteSteps& target) : target_(target) {}

  // Arms a stop for the next write: `afterBytes` bytes reach the temporary file (-1: it is not
  // even created), then the step fails with `code`; with `crash` the steps do nothing more
  // until disarmed.
  void arm(std::int64_t afterBytes, int code, bool crash);
  // Arms a failure of the `count`-th sync of a closed file from now (counted from 1) with
  // `code`; the files before it are synced.
  void armClosedFileSync(int count, int code);
  void disarm();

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

 private:
  Status stop();

  WriteSteps& target_;
  bool armed_ = false;
  bool crashed_ = false;
  std::int64_t afterBytes_ = -1;
  std::int64_t written_ = 0;
  int code_ = 0;
  bool crash_ = false;
  int closedSyncsToFailure_ = 0;  // 0: none armed
  int closedSyncCode_ = 0;
};

}  // namespace qk
