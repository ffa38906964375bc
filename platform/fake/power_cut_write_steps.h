// Write steps that model a power cut. While recording they do each step on the disk and note,
// per file, the bytes written since its last sync and, per folder, the creations, renames and
// removals since its last sync. Cutting the power then sets every file they touched back to
// what a disk would hold after the machine went off: a name keeps the file it had at the last
// sync of its folder, and a file keeps the bytes it had at its last sync. From the cut on the
// steps do nothing, as the machine is off.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/write_steps.h"

namespace qk {

class PowerCutWriteSteps : public WriteSteps {
 public:
  explicit PowerCutWriteSteps(WriteSteps& target) : target_(target) {}

  // Starts recording, counting steps from 0; the power goes just before step `cutAtStep`
  // (counted from 1) is done, or never for 0.
  void record(int cutAtStep = 0);
  // Cuts the power now.
  void cutPower();
  // Stops recording and forgets what was recorded; the steps go to the disk again.
  void stop();
  bool powerIsCut() const { return cut_; }
  // Steps counted since recording started (the one at which the power went included).
  int steps() const { return steps_; }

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
  using FileId = std::size_t;
  struct File {
    std::vector<std::uint8_t> current;
    std::vector<std::uint8_t> synced;
  };
  // What a name of a folder refers to: a file, or nothing.
  struct Name {
    std::optional<FileId> current;
    std::optional<FileId> synced;
  };

  // Counts a step; false when the power is (or now goes) off.
  bool step();
  // The name's entry, read from the disk on first use.
  Name& name(const std::string& path);
  Status off() const;

  WriteSteps& target_;
  bool recording_ = false;
  bool cut_ = false;
  int steps_ = 0;
  int cutAtStep_ = 0;
  std::vector<File> files_;
  std::map<std::string, Name> names_;
  std::map<int, FileId> open_;
};

}  // namespace qk
