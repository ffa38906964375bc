// The file layer on a POSIX host, for the programs and for the tests (which root it in a
// temporary folder and arm a fault plan).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/drive_map.h"
#include "platform/fault_plan.h"
#include "platform/file_system.h"

namespace qk {

// Maps an errno value to the run-time error code of the programs. `isFolder` tells ENOENT of a
// folder (76) from ENOENT of a file (53).
int dosErrorFromErrno(int errnoValue, bool isFolder = false);

class PosixFileSystem : public FileSystem {
 public:
  // `faults` may be null; when set, every call consults it first.
  explicit PosixFileSystem(DriveMap drives, FaultPlan* faults = nullptr);
  ~PosixFileSystem() override;

  Status openRandom(std::string_view dosName, FileHandle& handle) override;
  Status fileLength(FileHandle handle, std::int64_t& bytes) override;
  Status read(FileHandle handle, std::int64_t offset, std::span<std::uint8_t> out) override;
  Status write(FileHandle handle, std::int64_t offset, std::span<const std::uint8_t> data) override;
  Status truncate(FileHandle handle, std::int64_t length) override;
  Status close(FileHandle handle) override;
  void discard(FileHandle handle) override;
  Status remove(std::string_view dosName) override;
  Status rename(std::string_view from, std::string_view to) override;
  Status openText(std::string_view dosName, FileHandle& handle) override;
  Status readLine(FileHandle handle, std::string& line, std::size_t maxLength) override;
  bool endOfFile(FileHandle handle) override;
  Status appendText(std::string_view dosName, std::string_view text) override;

  const DriveMap& drives() const { return drives_; }

 private:
  struct OpenFile;
  DriveMap drives_;
  FaultPlan* faults_;
  std::map<FileHandle, std::unique_ptr<OpenFile>> files_;
  FileHandle nextHandle_ = 1;
};

}  // namespace qk
