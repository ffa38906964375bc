/*
 * Forwards steps to target_ until an armed fault is due. A stop set by arm fires in createFile
 * when the byte count is negative, otherwise in the next writeFile, and fires once: after a plain
 * fault later steps go through, so the writer can clean up, while after a crash all but closeFile
 * are blocked until disarm or a new arm. The countdown for closed-file syncs is separate from it.
 */
#include "platform/fake/stopping_write_steps.h"

#include <algorithm>

namespace qk {

void StoppingWriteSteps::arm(std::int64_t afterBytes, int code, bool crash) {
  armed_ = true;
  crashed_ = false;
  afterBytes_ = afterBytes;
  written_ = 0;
  code_ = code;
  crash_ = crash;
}

void StoppingWriteSteps::armClosedFileSync(int count, int code) {
  closedSyncsToFailure_ = count;
  closedSyncCode_ = code;
}

void StoppingWriteSteps::disarm() {
  armed_ = false;
  crashed_ = false;
  closedSyncsToFailure_ = 0;
}

Status StoppingWriteSteps::stop() {
  armed_ = false;
  crashed_ = crash_;
  return Status::failure(code_, std::string(crash_ ? "crash" : "fault") +
                                    " planned in a whole-file write");
}

Status StoppingWriteSteps::createFile(const std::string& path,
                                      std::optional<unsigned> permissionBits, int& fd) {
  fd = -1;
  if (crashed_) return Status::failure(code_, "crashed");
  if (armed_ && afterBytes_ < 0) return stop();
  return target_.createFile(path, permissionBits, fd);
}

Status StoppingWriteSteps::writeFile(int fd, std::span<const std::uint8_t> bytes) {
  if (crashed_) return Status::failure(code_, "crashed");
  if (!armed_) return target_.writeFile(fd, bytes);
  // The stop comes once the allowed bytes are written, however many the write had.
  const std::int64_t allowed = std::max<std::int64_t>(afterBytes_ - written_, 0);
  // With 100 bytes allowed, a 512-byte write puts down 100 and stops; with 1000 allowed it puts
  // down all 512 and still stops.
  const auto count = std::min<std::size_t>(static_cast<std::size_t>(allowed), bytes.size());
  // A real failure of the target is reported as it is, and the planned stop stays armed.
  if (Status status = target_.writeFile(fd, bytes.first(count)); !status.ok()) return status;
  written_ += static_cast<std::int64_t>(count);
  return stop();
}

Status StoppingWriteSteps::syncFile(int fd) {
  if (crashed_) return Status::failure(code_, "crashed");
  return target_.syncFile(fd);
}

Status StoppingWriteSteps::startSync(int fd) {
  if (crashed_) return Status::failure(code_, "crashed");
  return target_.startSync(fd);
}

Status StoppingWriteSteps::syncClosedFile(const std::string& path) {
  if (crashed_) return Status::failure(code_, "crashed");
  // With a count of 3, two syncs pass and the third fails; the counter then rests at 0, so later
  // ones pass again.
  if (closedSyncsToFailure_ > 0 && --closedSyncsToFailure_ == 0)
    return Status::failure(closedSyncCode_, "fault planned at the sync of " + path);
  return target_.syncClosedFile(path);
}

// A killed process's descriptors are closed all the same; that changes nothing on the disk.
Status StoppingWriteSteps::closeFile(int fd) { return target_.closeFile(fd); }

Status StoppingWriteSteps::renameFile(const std::string& from, const std::string& to) {
  if (crashed_) return Status::failure(code_, "crashed");
  return target_.renameFile(from, to);
}

Status StoppingWriteSteps::syncFolder(const std::string& folder) {
  if (crashed_) return Status::failure(code_, "crashed");
  return target_.syncFolder(folder);
}

void StoppingWriteSteps::removeFile(const std::string& path) {
  // After a crash the temporary file stays behind, as a killed process would leave it.
  if (!crashed_) target_.removeFile(path);
}

}  // namespace qk
