// Where the DOS drives of the suite are on this host. C: is the system drive; its root is the
// program directory unless QKDRIVES.CFG names another folder. Names without a drive resolve
// against the current directory (the program directory).
#pragma once

#include <map>
#include <string>

#include "platform/status.h"

namespace qk {

struct DriveMap {
  std::string currentDirectory;       // host folder of names without drive or leading "\"
  std::map<char, std::string> drives; // upper-case letter -> host folder; 'C' always present

  // Reads QKDRIVES.CFG in `programDirectory` (one LETTER=/host/folder a line; blank lines and
  // lines starting with '#' are ignored; a missing file means no other drives). C: is the
  // program directory unless the file maps it. Malformed lines are ignored.
  static DriveMap load(const std::string& programDirectory);
  // A map of just the system drive C: at `programDirectory`, which is also the current
  // directory.
  static DriveMap programDirectoryOnly(const std::string& programDirectory);
};

}  // namespace qk
