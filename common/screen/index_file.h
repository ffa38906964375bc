// The operations on INDEXFIL.QKX, with their disk prompts and traps (the reads and writes
// without prompts are in index_store.h). Each opens the file as a random file of 64-byte
// records, works, and closes it before it returns.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/data/calendar.h"
#include "common/data/index_format.h"
#include "common/data/index_store.h"
#include "common/screen/program.h"

namespace qk {

// The stock select program's index in memory.
struct IndexTable {
  // Element 0 always holds the blank record; 1..entryCount the entries in file order; the
  // elements above entryCount blank records.
  std::array<IndexRecordBytes, kIndexCapacity + 1> entries{};
  int capacity = kIndexCapacity;  // of the header: governs the "full" test and the count shown
  int entryCount = 0;             // N; -1 after renewIndexStamp found no index
  int topEntry = 1;               // T
  int selectedEntry = 1;          // S
  std::int16_t stamp = 0;         // the stamp this run drew (0 until then)
  bool changed = false;           // the index-changed flag: entries must be rewritten

  IndexTable();  // every element the blank record
};

enum class IndexOutcome {
  kDone,
  kCancelled,      // the user pressed Esc at a disk prompt
  kMissing,        // no index on the drive: "File INDEXFIL.QKX missing from data disk" shown
  kRefused,        // more entries than its capacity, or a capacity above 111
  kDamaged,        // a negative entry count, or a file shorter than its entries: refused
  kGivenUp,        // the user gave a write up at a prompt: the file on disk is as it was
  kDiskFull,       // creating: "Data disk is full!" shown, the partial file removed
  kDirectoryFull,  // creating: "Diskette directory is full!" shown, the partial file removed
};

// Start of the stock select program: reads the header, draws a new stamp and rewrites the
// header with it (converting an index of the previous format). Sets capacity, N, top and
// selected entry and the stamp. A missing index gives kMissing with N = -1; a refused or damaged
// one (kRefused, kDamaged) is refused before anything is written. A header write that fails
// with 61, 67 or 70 gets the write trap; giving it up gives kCancelled with the old header.
IndexOutcome renewIndexStamp(Program& p, IndexTable& index);

// Reads the header (tag and this run's stamp required, else "Wrong disk in drive, or missing
// file." and the diskette prompt: Enter retries, Esc kCancelled), then entries 1..N, with
// "One moment please, reading index data ..." on row 22 meanwhile. A refused or damaged index
// gives kRefused or kDamaged with the table untouched.
IndexOutcome loadIndex(Program& p, IndexTable& index);

// Rewrites the header; when `changed`, also entries 1..N (or, creating with N = -1, `capacity`
// blank records and N := 0), then clears `changed`. An index on disk too short for the N
// entries held (cut short since it was read) gets them written as well, so that no header ever
// counts entries its file lacks. The index is written only to the diskette it was read from. Callers repeat it while it returns kCancelled, except where they say
// otherwise. Once records are read or written (another diskette, a drive not ready, and for an
// existing index 61, 67 or 70), Enter tries again and Esc gives the save up only when the user
// confirms it: kGivenUp, the file on disk as it was and `changed` still set.
IndexOutcome saveIndex(Program& p, IndexTable& index);

// A new empty index: header and `capacity` blank records, stamp 0; leaves N = 0. kDiskFull and
// kDirectoryFull as described above; kMissing (N = -1, the missing index reported) when the
// name cannot be a file.
IndexOutcome createIndex(Program& p, IndexTable& index);

// Row 22 while the index is read.
inline constexpr std::string_view kReadingIndexText = "One moment please, reading index data ...";

}  // namespace qk
