// Writes a file whole so that a kill or a crash at any moment leaves the old file or the new
// one, never a mix: the bytes go to a hidden temporary file in the same folder, which is
// written, synced, given the old file's permission bits and renamed over the old file; then the
// folder is synced so that the rename itself is on the disk.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/status.h"
#include "platform/write_steps.h"

namespace qk {

// The temporary file that a whole-file write of `path` uses: ".NAME.tmp" beside it.
std::string temporaryFileFor(const std::string& path);
// Whether `name` (an entry of a folder, without the folder) is such a temporary file.
bool isTemporaryFileName(const std::string& name);

// Replaces the file at `path` by `contents` through `steps`. The new file gets
// `permissionBits`, or the host's default for a new file when there are none (no file was
// there). On failure the file at `path` is as it was and the temporary file is removed. A
// failure of the last step, the sync of the folder, is reported although the new file is
// already in place.
Status writeFileWhole(WriteSteps& steps, const std::string& path,
                      std::span<const std::uint8_t> contents,
                      std::optional<unsigned> permissionBits);

// The same write in two halves, for many files made durable together. The first writes the
// temporary file of `path` and starts its sync, leaving the file at `path` as it was; on
// failure the temporary file is removed.
Status writeTemporaryFile(WriteSteps& steps, const std::string& path,
                          std::span<const std::uint8_t> contents,
                          std::optional<unsigned> permissionBits);
// The second syncs that temporary file and renames it over `path`; the folder is the caller's
// to sync. On failure the temporary file is removed (its contents cannot be trusted after a
// failed sync) and the file at `path` is as it was.
Status moveTemporaryFileInPlace(WriteSteps& steps, const std::string& path);

}  // namespace qk
