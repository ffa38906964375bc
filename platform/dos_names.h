// Turns a DOS name into a host path: drive letter, "\" separators, and a case-insensitive match
// of each component against the entries of its folder (when two entries differ only in case the
// exact upper-case one wins, then the first in byte order). A component that matches nothing is
// taken in upper case, so a new file is created in upper case.
#pragma once

#include <string>
#include <string_view>

#include "platform/drive_map.h"
#include "platform/status.h"

namespace qk {

// On success `hostPath` is the path to use. Errors: 71 when the folder of the drive is missing
// or unreadable; 76 for a drive letter with no mapping, a missing folder along the way, or a
// "." or ".." that would lead out of the drive; 53 for a name that cannot be a DOS name (a "/",
// NUL or misplaced ":" in it, an empty folder name, a component that begins with a blank), since
// no such file can be there; 255 when the host ran out of file descriptors listing a folder.
Status resolveDosName(const DriveMap& drives, std::string_view dosName, std::string& hostPath);

}  // namespace qk
