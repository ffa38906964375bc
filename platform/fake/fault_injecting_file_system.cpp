/*
 * Stands between a caller and another file layer and decides, call by call, whether the call goes
 * through. Calls by handle are matched to the plan through the DOS name noted at open, and close
 * or discard forgets that name. A successful write or truncate marks the handle as changed, and
 * this mark turns its close into a commit with faults of its own. While commits are held, their
 * names collect in held_ until commitHeld succeeds or dropHeld clears them.
 */
#include "platform/fake/fault_injecting_file_system.h"

#include <algorithm>

namespace qk {

Status FaultInjectingFileSystem::planned(FileOperation operation, std::string_view dosName,
                                         std::string_view what) {
  // Tested before the plan, so a call made with the power off does not consult it.
  if (power_.powerIsCut())
    return Status::failure(error::kDiskNotReady, "the power is off: " + std::string(what));
  if (const auto fault = faults_.check(operation, dosName))
    return Status::failure(fault->code, "fault planned: " + std::string(what) + " " +
                                            std::string(dosName));
  return Status::success();
}

Status FaultInjectingFileSystem::plannedOn(FileOperation operation, FileHandle handle,
                                           std::string_view what) {
  const auto name = names_.find(handle);
  // An unknown handle is checked under an empty name and, without a fault, goes on to the target
  // for its own answer.
  return planned(operation, name == names_.end() ? std::string_view() : name->second, what);
}

void FaultInjectingFileSystem::forget(FileHandle handle) {
  names_.erase(handle);
  changed_.erase(handle);
}

Status FaultInjectingFileSystem::open(FileOperation operation, std::string_view dosName,
                                      FileHandle& handle) {
  // Set before the check, so a planned failure does not leave an old handle with the caller.
  handle = kNoFile;
  if (Status status = planned(operation, dosName, "open"); !status.ok()) return status;
  Status status = operation == FileOperation::kOpenText ? target().openText(dosName, handle)
                                                        : target().openRandom(dosName, handle);
  if (status.ok()) names_[handle] = std::string(dosName);
  return status;
}

Status FaultInjectingFileSystem::openRandom(std::string_view dosName, FileHandle& handle) {
  return open(FileOperation::kOpenRandom, dosName, handle);
}

Status FaultInjectingFileSystem::fileLength(FileHandle handle, std::int64_t& bytes) {
  bytes = 0;
  if (Status status = plannedOn(FileOperation::kFileLength, handle, "length of"); !status.ok())
    return status;
  return target().fileLength(handle, bytes);
}

Status FaultInjectingFileSystem::read(FileHandle handle, std::int64_t offset,
                                      std::span<std::uint8_t> out) {
  if (Status status = plannedOn(FileOperation::kRead, handle, "read"); !status.ok()) {
    // A planned failure hands back zeros, so bytes left in the buffer cannot pass for data just
    // read.
    std::fill(out.begin(), out.end(), std::uint8_t{0});
    return status;
  }
  return target().read(handle, offset, out);
}

Status FaultInjectingFileSystem::write(FileHandle handle, std::int64_t offset,
                                       std::span<const std::uint8_t> data) {
  if (Status status = plannedOn(FileOperation::kWrite, handle, "write"); !status.ok())
    return status;
  Status status = target().write(handle, offset, data);
  // Marked only on success: a handle whose writes all failed closes without a commit.
  if (status.ok()) changed_.insert(handle);
  return status;
}

Status FaultInjectingFileSystem::truncate(FileHandle handle, std::int64_t length) {
  if (Status status = plannedOn(FileOperation::kTruncate, handle, "truncate"); !status.ok())
    return status;
  Status status = target().truncate(handle, length);
  if (status.ok()) changed_.insert(handle);
  return status;
}

// Only a close that commits something is a commit; its fault stops the whole-file write.
Status FaultInjectingFileSystem::close(FileHandle handle) {
  const bool commits = changed_.count(handle) > 0;
  const auto name = names_.find(handle);
  // Copied, because forget erases the map entry while the name is still needed for the commit and
  // its messages.
  const std::string dosName = name == names_.end() ? std::string() : name->second;
  // Forgotten whatever the outcome, so a handle value used again does not inherit the name or the
  // mark.
  forget(handle);
  if (power_.powerIsCut()) {
    target().discard(handle);
    return Status::failure(error::kDiskNotReady, "the power is off: close " + dosName);
  }
  if (!commits) return target().close(handle);
  return commit(handle, dosName);
}

Status FaultInjectingFileSystem::commitPlanned(FileHandle handle, const std::string& dosName) {
  const auto fault = faults_.check(FileOperation::kCommit, dosName);
  if (!fault) return target().close(handle);
  // A negative count means the write never starts and the staged changes are discarded. With 100,
  // the real close runs with the steps armed to stop after 100 bytes; 0 also takes that path.
  if (fault->afterBytes < 0) {
    target().discard(handle);
    return Status::failure(fault->code, std::string(fault->crash ? "crash" : "fault") +
                                            " planned before the write of " + dosName);
  }
  stops_.arm(fault->afterBytes, fault->code, fault->crash);
  Status status = target().close(handle);
  // Disarmed even when the close failed or never reached the limit, or the fault could strike a
  // later write.
  stops_.disarm();
  return status;
}

Status FaultInjectingFileSystem::commit(FileHandle handle, const std::string& dosName) {
  Status status = commitPlanned(handle, dosName);
  // Only successful commits are listed, since commitHeld counts positions in this list to pick the
  // sync that fails.
  if (status.ok() && holding_) held_.push_back(dosName);
  return status;
}

void FaultInjectingFileSystem::holdCommits() {
  holding_ = true;
  target().holdCommits();
}

Status FaultInjectingFileSystem::commitHeld(std::string& failedName) {
  failedName.clear();
  if (power_.powerIsCut()) {
    // Nothing was committed by this call, so the first held write is the one reported.
    if (!held_.empty()) failedName = held_.front();
    return Status::failure(error::kDiskNotReady, "the power is off: commit the held writes");
  }
  bool armed = false;
  for (std::size_t i = 0; i < held_.size(); ++i) {
    const auto fault = faults_.check(FileOperation::kCommitHeld, held_[i]);
    // Positions count from 1: with A, B and C held and a fault on B, sync 2 is armed. Only the
    // first fault arms the steps, though the plan is still asked about the later names.
    if (fault && !armed) stops_.armClosedFileSync(static_cast<int>(i) + 1, fault->code);
    armed = armed || fault;
  }
  Status status = target().commitHeld(failedName);
  stops_.disarm();
  if (status.ok()) {
    holding_ = false;
    held_.clear();
  } else {
    // Writes before the failed one are through, so their names go: A, B, C failing at B leaves B,
    // C. Holding stays on, and the caller can try again or drop the rest.
    held_.erase(held_.begin(), std::find(held_.begin(), held_.end(), failedName));
  }
  return status;
}

void FaultInjectingFileSystem::dropHeld() {
  holding_ = false;
  held_.clear();
  target().dropHeld();
}

void FaultInjectingFileSystem::discard(FileHandle handle) {
  forget(handle);
  target().discard(handle);
}

Status FaultInjectingFileSystem::remove(std::string_view dosName) {
  if (Status status = planned(FileOperation::kRemove, dosName, "remove"); !status.ok())
    return status;
  return target().remove(dosName);
}

Status FaultInjectingFileSystem::rename(std::string_view from, std::string_view to) {
  // The plan is asked about the old name only; a fault planned for the new name does not fire
  // here.
  if (Status status = planned(FileOperation::kRename, from, "rename"); !status.ok())
    return status;
  return target().rename(from, to);
}

Status FaultInjectingFileSystem::openText(std::string_view dosName, FileHandle& handle) {
  return open(FileOperation::kOpenText, dosName, handle);
}

Status FaultInjectingFileSystem::readLine(FileHandle handle, std::string& line,
                                          std::size_t maxLength) {
  line.clear();
  if (Status status = plannedOn(FileOperation::kReadLine, handle, "read a line of");
      !status.ok())
    return status;
  return target().readLine(handle, line, maxLength);
}

Status FaultInjectingFileSystem::appendText(std::string_view dosName, std::string_view text) {
  // Appending works by name without a handle, so it marks nothing as changed and meets no commit
  // fault in this layer.
  if (Status status = planned(FileOperation::kAppend, dosName, "append to"); !status.ok())
    return status;
  return target().appendText(dosName, text);
}

}  // namespace qk
