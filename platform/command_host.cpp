/*
 * Builds the POSIX file layer and folder locks over a program folder's drive map.
 */
#include "platform/command_host.h"

#include "platform/drive_map.h"
#include "platform/posix_data_folder_lock.h"
#include "platform/posix_text_output.h"

namespace qk {

HostCommandMachine::HostCommandMachine() : output_(std::make_unique<PosixTextOutput>()) {}
HostCommandMachine::~HostCommandMachine() = default;

FileSystem& HostCommandMachine::filesOf(const std::string& folder) {
  // The same folder again reuses the file layer. The null test covers the first call, when an
  // empty `folder` would equal the still empty folder_.
  if (!files_ || folder != folder_) {
    files_ = std::make_unique<PosixFileSystem>(DriveMapFile(folder));
    folder_ = folder;
  }
  return *files_;
}

std::unique_ptr<DataFolderLock> HostCommandMachine::newDataFolderLock(const std::string& folder) {
  return std::make_unique<PosixDataFolderLock>(DriveMapFile(folder));
}

}  // namespace qk
