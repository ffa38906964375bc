// A file layer for tests that makes chosen calls fail: each DOS-level call consults the fault
// plan first, and a planned failure returns its code without reaching the file layer below. A
// commit fault stops the whole-file write after a given number of bytes, through the write
// steps below the file layer; one that stops before the temporary file is made (afterBytes -1)
// leaves the file as it was. A held write fails at commitHeld, when the plan names it, at the
// sync of its temporary file, after the writes before it. Once the power is cut, every call fails as a machine that is off
// would, and nothing reaches the disk.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/fake/fault_plan.h"
#include "platform/fake/power_cut_write_steps.h"
#include "platform/fake/stopping_write_steps.h"
#include "platform/file_system_wrapper.h"

namespace qk {

class FaultInjectingFileSystem : public FileSystemWrapper {
 public:
  FaultInjectingFileSystem(FileSystem& target, FaultPlan& faults, StoppingWriteSteps& stops,
                           const PowerCutWriteSteps& power)
      : FileSystemWrapper(target), faults_(faults), stops_(stops), power_(power) {}

  // The machine's file layer was rebuilt (a drive was mapped); no file is open across that.
  void useTarget(FileSystem& target) {
    retarget(target);
    names_.clear();
    changed_.clear();
    held_.clear();
    holding_ = false;
  }

  Status openRandom(std::string_view dosName, FileHandle& handle) override;
  Status fileLength(FileHandle handle, std::int64_t& bytes) override;
  Status read(FileHandle handle, std::int64_t offset, std::span<std::uint8_t> out) override;
  Status write(FileHandle handle, std::int64_t offset,
               std::span<const std::uint8_t> data) override;
  Status truncate(FileHandle handle, std::int64_t length) override;
  Status close(FileHandle handle) override;
  void discard(FileHandle handle) override;
  void holdCommits() override;
  Status commitHeld(std::string& failedName) override;
  void dropHeld() override;
  Status remove(std::string_view dosName) override;
  Status rename(std::string_view from, std::string_view to) override;
  Status openText(std::string_view dosName, FileHandle& handle) override;
  Status readLine(FileHandle handle, std::string& line, std::size_t maxLength) override;
  Status appendText(std::string_view dosName, std::string_view text) override;

 private:
  // The planned failure of this call, or success to go on with it.
  Status planned(FileOperation operation, std::string_view dosName, std::string_view what);
  Status plannedOn(FileOperation operation, FileHandle handle, std::string_view what);
  void forget(FileHandle handle);
  // The commit inside close, remembered when it was held.
  Status commit(FileHandle handle, const std::string& dosName);
  // The commit with the planned fault of its file, if any.
  Status commitPlanned(FileHandle handle, const std::string& dosName);
  // An open of either kind (kOpenRandom, kOpenText), remembering the name of the file.
  Status open(FileOperation operation, std::string_view dosName, FileHandle& handle);

  FaultPlan& faults_;
  StoppingWriteSteps& stops_;
  const PowerCutWriteSteps& power_;
  std::map<FileHandle, std::string> names_;  // the DOS name of each open file
  std::set<FileHandle> changed_;             // files with something staged
  bool holding_ = false;
  std::vector<std::string> held_;  // the DOS names of the held writes, in their order
};

}  // namespace qk
