// The file layer on a POSIX host, for the programs and for the tests (which root it in a
// temporary folder, and may give it write steps that stop or record the whole-file writes).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/drive_map.h"
#include "platform/file_system.h"
#include "platform/folder_identity.h"
#include "platform/write_steps.h"

namespace qk {

// Maps an errno value to the run-time error code of the programs. `isFolder` tells ENOENT of a
// folder (76) from ENOENT of a file (53).
int dosErrorFromErrno(int errnoValue, bool isFolder = false);

class PosixFileSystem : public FileSystem {
 public:
  // Drives as given, for the whole life of the layer.
  explicit PosixFileSystem(DriveMap drives, WriteSteps& steps = PosixWriteSteps::shared());
  // Drives as QKDRIVES.CFG says at each call: an edited map takes effect at once.
  explicit PosixFileSystem(DriveMapFile mapFile, WriteSteps& steps = PosixWriteSteps::shared());
  ~PosixFileSystem() override;

  Status openRandom(std::string_view dosName, FileHandle& handle) override;
  Status fileLength(FileHandle handle, std::int64_t& bytes) override;
  Status read(FileHandle handle, std::int64_t offset, std::span<std::uint8_t> out) override;
  Status write(FileHandle handle, std::int64_t offset, std::span<const std::uint8_t> data) override;
  Status truncate(FileHandle handle, std::int64_t length) override;
  Status close(FileHandle handle) override;
  void discard(FileHandle handle) override;
  void removeStaleTemporaries(std::string_view dosName) override;
  Status remove(std::string_view dosName) override;
  Status rename(std::string_view from, std::string_view to) override;
  Status openText(std::string_view dosName, FileHandle& handle) override;
  Status readLine(FileHandle handle, std::string& line, std::size_t maxLength) override;
  bool endOfFile(FileHandle handle) override;
  Status appendText(std::string_view dosName, std::string_view text) override;
  void holdCommits() override { holding_ = true; }
  Status commitHeld(std::string& failedName) override;
  void dropHeld() override;

 private:
  struct OpenFile;
  // A whole-file write whose temporary file waits for commitHeld.
  struct HeldWrite {
    std::string dosName;
    std::string path;  // the file it replaces (where a link points)
    std::string folder;  // the folder the file was opened in
    std::vector<std::uint8_t> contents;
    std::optional<unsigned> permissionBits;
    bool written = true;   // its temporary file holds the contents
    bool inPlace = false;  // renamed over the file; its folder not yet synced
  };
  Status resolve(std::string_view dosName, std::string& hostPath);
  // resolve, after committing the held writes when one of them is for that file.
  Status resolveCommitted(std::string_view dosName, std::string& hostPath);
  // The folder of a file about to be written: still the one its files were read from.
  Status checkFolder(const std::string& hostPath);
  Status holdWrite(const OpenFile& file, const std::string& path,
                   std::optional<unsigned> permissionBits);
  // Puts the held writes in place and syncs their folders, as commitHeld, holding or not.
  Status commitHeldWrites(std::string& failedName);
  // Syncs the folders of the held writes in place and forgets those that are durable now.
  Status syncFoldersOfHeldWrites(std::string& failedName);
  // Before the first whole-file write in `folder`: removes the temporary files that a write
  // killed before this layer started left there.
  void removeStaleTemporariesIn(const std::string& folder);

  DriveMap fixedDrives_;
  std::optional<DriveMapFile> mapFile_;
  WriteSteps& steps_;
  std::int64_t startNs_ = 0;  // host time at which this layer (the program run) started
  std::set<std::string> cleanedFolders_;
  FolderIdentities folders_;  // each folder a random file was opened in, as it was then
  std::map<FileHandle, std::unique_ptr<OpenFile>> files_;
  FileHandle nextHandle_ = 1;
  bool holding_ = false;
  std::vector<HeldWrite> held_;  // in the order they were made
};

}  // namespace qk
