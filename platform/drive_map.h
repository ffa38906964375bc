// Where the DOS drives of the suite are on this host. C: is the system drive; its root is the
// program directory unless QKDRIVES.CFG names another folder. Names without a drive resolve
// against the current directory (the program directory).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/status.h"

namespace qk {

struct DriveMap {
  std::string currentDirectory;       // host folder of names without drive or leading "\"
  std::map<char, std::string> drives; // upper-case letter -> host folder; 'C' always present

  // Reads QKDRIVES.CFG in `programDirectory` (one LETTER=/host/folder a line; blank lines and
  // lines starting with '#' are ignored; a missing file means no other drives). C: is the
  // program directory unless the file maps it. Malformed lines are ignored.
  static DriveMap load(const std::string& programDirectory);
  // The map that a QKDRIVES.CFG holding `text` gives, without reading any file: what load does
  // after it has read the file.
  static DriveMap fromText(std::string_view text, const std::string& programDirectory);
  // A map of just the system drive C: at `programDirectory`, which is also the current
  // directory.
  static DriveMap programDirectoryOnly(const std::string& programDirectory);
};

// QKDRIVES.CFG as it stands now. The map is read again whenever the file changed since the
// last look (another size, time or file, or the file came or went), so that a map the user
// edits while a program runs takes effect at the next name the program resolves. The check is
// one stat of the file.
class DriveMapFile {
 public:
  explicit DriveMapFile(std::string programDirectory);
  const DriveMap& current();

 private:
  struct Signature {
    bool exists = false;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;
    std::uint64_t inode = 0;
    bool operator==(const Signature&) const = default;
  };
  Signature look() const;

  std::string programDirectory_;
  Signature seen_;
  DriveMap map_;
};

}  // namespace qk
