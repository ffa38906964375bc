// What the data entry and price update programs, and the export, read and write of
// INDEXFIL.QKX, without prompts. These return the host status; the callers' own traps decide the
// messages and prompts. Each opens the file as a random file of 64-byte records, works, and
// closes it before it returns.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/data/calendar.h"
#include "common/data/index_format.h"
#include "platform/file_system.h"

namespace qk {

enum class IndexReadResult {
  kOk,
  kMissing,    // no index file (a file found empty has been removed)
  kWrongDisk,  // no tag, or (where a stamp is compared) another stamp
  kNoEntry,    // the selected entry is not 1..N
  kDamaged,    // a negative entry count, or a file shorter than its entries: never used
};

struct SelectedEntry {
  IndexHeader header;
  IndexRecordBytes bytes{};  // the record as read
  IndexRecord record;        // decoded
};

// Header (tag and `stamp` required), then the record of the selected entry.
Status readSelectedEntry(FileSystem& files, const std::string& dataPath, std::int16_t stamp,
                         SelectedEntry& entry, IndexReadResult& result);
// Reads the header again with the same checks and writes bytes 39-48 of `entry.record`'s values
// into the record read before, as the record of the selected entry.
Status writeSelectedEntry(FileSystem& files, const std::string& dataPath, std::int16_t stamp,
                          const SelectedEntry& entry, IndexReadResult& result);

struct ListedSecurity {
  std::string symbol;  // without its leading blanks
  std::int16_t historySize = 0;
};
// The entries 1..N that are not empty, decoded, in index order (tag required, stamp not
// compared).
Status readIndexEntries(FileSystem& files, const std::string& dataPath, std::vector<IndexRecord>& entries,
                        IndexReadResult& result);
// The securities whose historySize has the sign of `kind` (tag required, stamp not compared),
// in index order.
Status listSecurities(FileSystem& files, const std::string& dataPath, HistoryKind kind,
                      std::vector<ListedSecurity>& securities, IndexReadResult& result);
// The symbol and historySize of the selected entry (tag and `stamp` required).
Status readSelectedSymbol(FileSystem& files, const std::string& dataPath, std::int16_t stamp,
                          ListedSecurity& security, IndexReadResult& result);
// The header's entryCount, 0 when there is no index or the count is negative or longer than the
// file; the tag is not examined. A name that cannot be a file (53) is no index.
Status readEntryCount(FileSystem& files, const std::string& dataPath, int& entryCount);

// The entry count as the header stores it, before readIndexHeader turns a negative one into 0:
// bytes 9-10 with the tag, bytes 3-4 without.
int storedEntryCount(const IndexRecordBytes& record);
// A header whose entry count is negative, or a file of `length` bytes too short for the entries
// it counts.
bool isDamagedIndex(const IndexRecordBytes& record, std::int64_t length);

}  // namespace qk
