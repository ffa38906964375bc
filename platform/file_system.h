// The files of the machine, reached by DOS names ("INDEXFIL.QKX", "B:\DATA\DIBM.QKP"). Every
// call reports failure as a Status carrying the run-time error code the programs trap:
// 53 file not found, 58 file already exists, 61 disk full, 67 too many files / directory full,
// 70 permission denied / write-protected, 71 drive not ready, 76 path not found, 34 another
// folder in the place of the one a file was read from (error::kWrongDisk). Any other host
// error arrives as another code, for the fatal report.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/status.h"

namespace qk {

using FileHandle = int;
inline constexpr FileHandle kNoFile = -1;

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Random-access files, as BASIC's OPEN ... AS with records.
  //
  // Opens a file for reading and writing. A missing file opens as an empty one (length 0, the
  // caller's sign that it was missing) but is not created: it comes into being only when a
  // commit writes it, so an open that only looks never leaves a file behind. A missing file in
  // a folder that cannot be written gives 70 here (it could not be created); a full disk or
  // directory (61, 67) for a new file shows at its commit. 61, 67 and 70 at an open therefore
  // always mean a missing file. An existing file that cannot be opened for writing is opened
  // read-only, and its commit fails with 70; an existing file that cannot be opened at all
  // (not even readable, or the host is out of file descriptors) gives 255 with the host's
  // words in the context, never a code that reads as missing.
  // A drive whose folder is missing or unreadable gives 71; a missing folder under an existing
  // drive, or a drive letter without a mapping, gives 76; a name that cannot be a DOS name
  // gives 53 (see resolveDosName). On failure `handle` is kNoFile.
  // Only regular files (and links to them) are files: a folder, a named pipe or a device under
  // the name opens, without blocking, as a missing file, and a commit to that name gives 70, so
  // that the entry is never replaced.
  virtual Status openRandom(std::string_view dosName, FileHandle& handle) = 0;
  // The length in bytes, including what has been staged by write or truncate.
  virtual Status fileLength(FileHandle handle, std::int64_t& bytes) = 0;
  // Reads bytes from `offset` (0-based). Bytes beyond the end read as zero; never an error.
  virtual Status read(FileHandle handle, std::int64_t offset, std::span<std::uint8_t> out) = 0;
  // Stages bytes at `offset`; the file grows as needed, a gap reads as zero. Nothing reaches
  // the disk before close.
  virtual Status write(FileHandle handle, std::int64_t offset,
                       std::span<const std::uint8_t> data) = 0;
  // Stages a new length: shorter cuts, longer adds zero bytes.
  virtual Status truncate(FileHandle handle, std::int64_t length) = 0;
  // Closes the file. When anything was staged, the file on disk is first replaced (or, when it
  // was missing, created) as a whole (unless commits are held, see holdCommits):
  // the new contents go to a temporary file in the same folder, which is flushed, synced and
  // renamed over the old one, and the folder is synced. A kill or crash at any point leaves the
  // old file or the new one, never a mix. Temporary files that a write killed before this
  // layer started left in the folder are removed before its first write there. On failure (61, 67, 70, 71) the temporary file is
  // removed, the old file stays as it was, and the handle is closed all the same.
  // A write goes only into the folder the program read from: the layer notes which folder
  // (by its identity on the host, not its name) was at a folder's path when it first opened a
  // random file there, and before the commit (and again before a held write is put in place)
  // it looks at the path once more. No folder there any more gives 76; another folder of the
  // same name (the old one renamed or removed and a new one made, a diskette swapped) gives
  // 34 (error::kWrongDisk); in both cases nothing is written. Once the noted folder is back at
  // its path, the write goes through again. A folder replaced in the few moments of the write
  // itself is not told.
  virtual Status close(FileHandle handle) = 0;
  // Closes without writing what was staged. Never fails.
  virtual void discard(FileHandle handle) = 0;

  // Removes the temporary files that whole-file writes killed before this layer started left in
  // the folder of `dosName` (a file name; the file need not exist), as the first commit there
  // would. Problems with the folder are left for the calls that use it to report.
  virtual void removeStaleTemporaries(std::string_view dosName) { (void)dosName; }

  // Many files written in one go are made durable together, with one sync of their folder
  // instead of one for each file. From holdCommits on, a close that commits writes the
  // temporary file and leaves it there: the file keeps its old contents until commitHeld.
  // Opening, removing or renaming a file whose write is held commits the held writes first (a
  // failure of that is the call's). A layer without the means commits at each close.
  virtual void holdCommits() {}
  // Puts the held writes in place in the order they were made, each temporary file synced and
  // renamed over its file, then syncs their folders; holding then ends. On failure the writes
  // before the failed one are in place and durable, and the failed one (its DOS name in
  // `failedName`) and those after it are still held: commitHeld again writes it anew and goes
  // on, dropHeld gives them up. (When only the sync of a folder failed, its files are in place
  // already: commitHeld again syncs it, dropHeld leaves them new.)
  virtual Status commitHeld(std::string& failedName) {
    failedName.clear();
    return Status::success();
  }
  // Ends holding: the writes still held are given up, their files stay as they were.
  virtual void dropHeld() {}

  // Deletes a file: 53 when it does not exist, whatever else is wrong with the disk (a
  // read-only disk included), so that removing a file that is not there is harmless. Something
  // other than a regular file under the name also gives 53 and stays.
  virtual Status remove(std::string_view dosName) = 0;
  // Renames a file, never replacing one: 58 when the target exists (in any letter case), 53
  // when the source is missing or no regular file.
  virtual Status rename(std::string_view from, std::string_view to) = 0;

  // Sequential text files (help, imports), code page 437 bytes.
  //
  // Opens for reading: 53 when the file is missing or no regular file (never blocking on a
  // named pipe, never reading a device).
  virtual Status openText(std::string_view dosName, FileHandle& handle) = 0;
  // Reads the next line without its end (CR LF or LF). A Ctrl-Z (26) ends the file; a UTF-8
  // byte-order mark at the start is skipped. A line longer than `maxLength` is cut there and
  // the rest of it skipped. Reading at the end of the file gives an empty line.
  virtual Status readLine(FileHandle handle, std::string& line, std::size_t maxLength = 255) = 0;
  // Whether no line is left to read.
  virtual bool endOfFile(FileHandle handle) = 0;

  // Appends text to a file, creating it when missing (a log); 70 when something other than a
  // regular file is under the name.
  virtual Status appendText(std::string_view dosName, std::string_view text) = 0;
};

}  // namespace qk
