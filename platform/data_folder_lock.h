// One writer per data folder: a program holds a lock on the data folder itself from its first
// open of a data file there until it ends, so that two installs of the suite (two program
// directories, two terminals) sharing a data folder never overwrite each other's index and
// price histories. The lock passes to the program started in place of the running one.
#pragma once

#include <string_view>

namespace qk {

// How a lock of a data folder ended.
enum class FolderLock {
  kHeld,         // this program holds the lock of the folder now
  kInUse,        // another program holds it: nothing changed
  kNotLockable,  // the folder cannot be opened (missing, drive not ready, no read permission)
                 // or its file system keeps no locks: nothing changed; the program goes on
                 // without the lock, and its file operations there report what is wrong
};

class DataFolderLock {
 public:
  virtual ~DataFolderLock() = default;
  // Locks the data folder `dosFolder`, a data path as the settings hold it ("B:\DATA\", "B:",
  // "\MOTHER\", or "" for the current directory), without waiting. A program holds one data
  // folder at a time: kHeld lets go of the folder held before (none when it is the same
  // folder, which is kept as it is), kInUse and kNotLockable keep it. The lock needs no write
  // permission: a read-only folder locks too. It ends with the program, a kill included, and
  // is handed over to a program started in its place (ProgramStarter::start).
  virtual FolderLock lock(std::string_view dosFolder) = 0;
};

}  // namespace qk
