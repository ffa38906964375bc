#include "platform/folder_identity.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/posix_errors.h"

namespace qk {

namespace {

// The folder at `folder` (through links, as the files in it are reached): device and inode,
// and where the host keeps it the time the folder was made, so that a new folder that got the
// inode of a removed one is still another folder. ENOENT and ENOTDIR are a folder that is not
// there (76).
Status identityOf(const std::string& folder, FolderIdentities::Identity& identity) {
  struct statx info {};
  if (::statx(AT_FDCWD, folder.c_str(), 0, STATX_TYPE | STATX_INO | STATX_BTIME, &info) != 0)
    return hostFailure(errno, {"look at folder ", folder}, true);
  if (!S_ISDIR(info.stx_mode)) return hostFailure(ENOTDIR, {"look at folder ", folder}, true);
  const bool made = (info.stx_mask & STATX_BTIME) != 0;
  identity = {info.stx_dev_major, info.stx_dev_minor, info.stx_ino,
              made ? info.stx_btime.tv_sec : 0, made ? info.stx_btime.tv_nsec : 0u};
  return Status::success();
}

}  // namespace

void FolderIdentities::note(const std::string& folder) {
  if (noted_.contains(folder)) return;
  Identity identity;
  if (identityOf(folder, identity).ok()) noted_.emplace(folder, identity);
}

Status FolderIdentities::check(const std::string& folder) {
  Identity identity;
  if (Status status = identityOf(folder, identity); !status.ok()) return status;
  const auto [at, added] = noted_.emplace(folder, identity);
  if (added || at->second == identity) return Status::success();
  return Status::failure(error::kWrongDisk, folder + " is another folder than the one its files were read from");
}

}  // namespace qk
