// Which folder a file was read from: a folder is known by its device and inode (and the time
// it was made), not by its name, so that a folder replaced by another of the same name (a
// diskette swapped in the drive) is told from the one the program read. The file layer notes
// the folder of each file it opens and checks it again before it writes there.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "platform/status.h"

namespace qk {

class FolderIdentities {
 public:
  // Notes which folder is at host path `folder`, unless one was noted there before (the first
  // one seen stays). A folder that cannot be looked at is not noted.
  void note(const std::string& folder);
  // Whether the folder at `folder` is the one noted there: 76 when no folder is there any more,
  // error::kWrongDisk when another folder has taken its place (the noted one stays noted, so
  // the folder put back passes again). A folder not noted before is noted now and passes.
  Status check(const std::string& folder);

  // Device (major, minor), inode, and the time the folder was made (0 where the host does
  // not keep it).
  using Identity = std::tuple<std::uint32_t, std::uint32_t, std::uint64_t, std::int64_t, std::uint32_t>;

 private:
  std::map<std::string, Identity> noted_;
};

}  // namespace qk
