// The intent record: a change that touches the index and a price history file (an add with a new
// history, a symbol or size correction, a deletion, a split or distribution) first writes, whole
// and synced, the bytes that the index and each history file hold before it, into QKINTENT.QKJ
// in the data folder; the change removes the record after its last step. The index is always
// written last, so a program that finds a record at its start knows how far the change got: an
// index that differs from the one recorded was saved, and the change is complete; an index as
// recorded means the change stopped before its end, and each history file is put back as it
// was. Either way every price the user had stored is kept and the index and the files agree.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "platform/status.h"

namespace qk {

inline constexpr std::string_view kIntentFileName = "QKINTENT.QKJ";

// What a file held before the change: its bytes, or nothing when it did not exist.
struct FileBefore {
  std::string name;  // the name within the data folder ("DIBM.QKP")
  std::optional<std::vector<std::uint8_t>> bytes;
  bool operator==(const FileBefore&) const = default;
};

struct IntentRecord {
  std::optional<std::vector<std::uint8_t>> indexBytes;  // the index before the change
  std::vector<FileBefore> files;                        // each history file the change touches
  bool operator==(const IntentRecord&) const = default;
};

// The record's bytes: a tag, the index and the files, and a checksum over all of them.
std::vector<std::uint8_t> encodeIntentRecord(const IntentRecord& record);
// Nothing when the bytes are not a whole record of this form (tag, lengths or checksum).
std::optional<IntentRecord> decodeIntentRecord(std::span<const std::uint8_t> bytes);

// The whole present bytes of a data file, or nothing when it is missing or empty. Nothing is
// removed: the record only looks.
Status readWholeFile(FileSystem& files, const std::string& name,
                     std::optional<std::vector<std::uint8_t>>& bytes);
// Replaces a file whole with `bytes` (a whole-file write: the old file or the new one).
Status writeWholeFile(FileSystem& files, const std::string& name, std::span<const std::uint8_t> bytes);

// Records the index and the history files `historyNames` (DOS names in `dataPath`) as they are
// now, and writes the record. A record still there from a change whose index save was given up
// (the index is as that record has it) keeps what it holds and takes the new files in addition,
// so that one undo puts back both changes. On failure the record on disk is as it was and
// nothing else was touched.
Status beginChange(FileSystem& files, const std::string& dataPath,
                   const std::vector<std::string>& historyNames);
// Removes the record after the change's last step; a record that is already gone is no error.
Status endChange(FileSystem& files, const std::string& dataPath);

enum class Recovery {
  kNone,       // no record: nothing was interrupted
  kCompleted,  // the index had been saved: the change stands, the record is removed
  kUndone,     // the index had not been saved: the history files are as before the change
  kUnreadable, // a record that is not whole: nothing is touched, the record is removed
};
// What a program does with a record it finds once it holds the data folder, before it reads the
// index. On failure the record stays, for the next try; the files written so far are whole, and
// `recovery` is kNone when no record could be read, otherwise what was under way.
Status recoverChange(FileSystem& files, const std::string& dataPath, Recovery& recovery);

}  // namespace qk
