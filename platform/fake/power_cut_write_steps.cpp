/*
 * Passes write steps on to target_ and, while recording, keeps a model of what is durable. files_
 * holds each file's bytes as written and as last synced; names_ holds, for each path, the file it
 * names now and the one it named at its folder's last sync. File syncs and folder syncs each copy
 * their own current half to the synced half, and cutPower rebuilds the touched paths from the
 * synced halves alone. Start recording before creating a file, as open_ learns descriptors only
 * then.
 */
#include "platform/fake/power_cut_write_steps.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/host_path.h"

namespace qk {

namespace fs = std::filesystem;

void PowerCutWriteSteps::record(int cutAtStep) {
  stop();
  recording_ = true;
  cutAtStep_ = cutAtStep;
}

void PowerCutWriteSteps::stop() {
  recording_ = false;
  cut_ = false;
  steps_ = 0;
  cutAtStep_ = 0;
  files_.clear();
  names_.clear();
  open_.clear();
}

void PowerCutWriteSteps::cutPower() {
  if (cut_) return;
  cut_ = true;
  // A temporary file renamed over an old one without a folder sync shows the effect: the old name
  // gets its old bytes back, and the temporary name, never synced, disappears.
  for (const auto& [path, entry] : names_) {
    std::error_code ignored;
    fs::remove(path, ignored);
    if (!entry.synced) continue;
    const std::vector<std::uint8_t>& bytes = files_[*entry.synced].synced;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
}

bool PowerCutWriteSteps::step() {
  if (cut_) return false;
  if (!recording_) return true;
  ++steps_;
  // With cutAtStep_ at 3, steps 1 and 2 are done and the third cuts the power instead of running.
  if (cutAtStep_ > 0 && steps_ >= cutAtStep_) cutPower();
  return !cut_;
}

Status PowerCutWriteSteps::off() const {
  return Status::failure(71, "the power is off");
}

// What is found on the disk counts as already durable, so this must run before a step changes the
// path. References to entries stay valid when others are added, as renameFile needs.
PowerCutWriteSteps::Name& PowerCutWriteSteps::name(const std::string& path) {
  const auto found = names_.find(path);
  if (found != names_.end()) return found->second;
  Name entry;
  std::error_code error;
  if (fs::is_regular_file(path, error)) {
    std::ifstream in(path, std::ios::binary);
    File file;
    file.current.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    file.synced = file.current;
    files_.push_back(std::move(file));
    entry.current = entry.synced = files_.size() - 1;
  }
  return names_.emplace(path, entry).first->second;
}

Status PowerCutWriteSteps::createFile(const std::string& path,
                                      std::optional<unsigned> permissionBits, int& fd) {
  fd = -1;
  if (!step()) return off();
  if (recording_) name(path);  // what the name held before, as the disk has it
  Status status = target_.createFile(path, permissionBits, fd);
  if (!recording_ || !status.ok()) return status;
  // A new entry even when the path existed, so that the old bytes remain for the name's synced
  // half.
  files_.emplace_back();
  name(path).current = files_.size() - 1;
  open_[fd] = files_.size() - 1;
  return status;
}

Status PowerCutWriteSteps::writeFile(int fd, std::span<const std::uint8_t> bytes) {
  if (!step()) return off();
  Status status = target_.writeFile(fd, bytes);
  // A descriptor created before recording is not found here; its write goes through without being
  // noted.
  const auto file = open_.find(fd);
  if (status.ok() && file != open_.end())
    files_[file->second].current.insert(files_[file->second].current.end(), bytes.begin(),
                                        bytes.end());
  return status;
}

Status PowerCutWriteSteps::syncFile(int fd) {
  if (!step()) return off();
  Status status = target_.syncFile(fd);
  const auto file = open_.find(fd);
  if (status.ok() && file != open_.end())
    files_[file->second].synced = files_[file->second].current;
  return status;
}

// Nothing reaches the disk for sure before a sync.
Status PowerCutWriteSteps::startSync(int fd) {
  if (!step()) return off();
  return target_.startSync(fd);
}

Status PowerCutWriteSteps::syncClosedFile(const std::string& path) {
  if (!step()) return off();
  Status status = target_.syncClosedFile(path);
  if (!recording_ || !status.ok()) return status;
  if (const std::optional<FileId> file = name(path).current) files_[*file].synced = files_[*file].current;
  return status;
}

// A descriptor is closed even with the power off: it changes nothing on the disk, and the
// test's process must not run out of them.
Status PowerCutWriteSteps::closeFile(int fd) {
  const bool on = step();
  Status status = target_.closeFile(fd);
  // The system may reuse the number, which must not lead to the old file.
  open_.erase(fd);
  return on ? status : off();
}

Status PowerCutWriteSteps::renameFile(const std::string& from, const std::string& to) {
  if (!step()) return off();
  if (!recording_) return target_.renameFile(from, to);
  // Both entries are read before the rename, while the disk still shows the old state.
  Name& source = name(from);
  Name& target = name(to);
  Status status = target_.renameFile(from, to);
  if (!status.ok()) return status;
  target.current = source.current;
  // The synced halves stay, so a cut before the folder sync undoes the rename.
  source.current.reset();
  return status;
}

Status PowerCutWriteSteps::syncFolder(const std::string& folder) {
  if (!step()) return off();
  Status status = target_.syncFolder(folder);
  if (!recording_ || !status.ok()) return status;
  // Makes names durable, not bytes: a file never synced itself comes back empty after a cut.
  for (auto& [path, entry] : names_)
    if (folderOf(path) == folder) entry.synced = entry.current;
  return status;
}

void PowerCutWriteSteps::removeFile(const std::string& path) {
  if (!step()) return;
  if (!recording_) return target_.removeFile(path);
  Name& entry = name(path);
  target_.removeFile(path);
  // Until the folder is synced, a cut brings the removed file back.
  entry.current.reset();
}

}  // namespace qk
