// Writes a file whole so that a kill or a crash at any moment leaves the old file or the new
// one, never a mix: the bytes go to a hidden temporary file in the same folder, which is
// flushed, synced, given the old file's permission bits and renamed over the old file; then the
// folder is synced so that the rename itself is on the disk.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/status.h"

namespace qk {

// A commit made to stop on purpose (tests): after `afterBytes` bytes of the temporary file
// (-1: before it is created) the write fails with `code`. A failure removes the temporary
// file; a crash stops there and leaves everything as a killed process would.
struct WriteStop {
  std::int64_t afterBytes = -1;
  int code = 71;
  bool crash = false;
};

// The temporary file that a whole-file write of `path` uses.
std::string temporaryFileFor(const std::string& path);

// Replaces the file at `path` by `contents`; the new file gets `permissionBits`. On failure the
// file at `path` is as it was and the temporary file is gone (unless the stop was a crash).
// A failure of the last step, the sync of the folder, is reported although the new file is
// already in place.
Status writeFileWhole(const std::string& path, std::span<const std::uint8_t> contents,
                      unsigned permissionBits, const std::optional<WriteStop>& stop);

}  // namespace qk
