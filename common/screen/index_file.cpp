#include "common/screen/index_file.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "common/screen/data_file_traps.h"
#include "common/screen/dialogue.h"
#include "common/screen/fatal_report.h"
#include "common/screen/messages.h"
#include "common/data/random_file.h"

namespace qk {

namespace {

constexpr std::string_view kIndexMissingText = "File INDEXFIL.QKX missing from data disk";
constexpr std::string_view kWritingText = "One moment please, writing index data ...";

// How one attempt of an operation ended: an outcome, or nothing when the user asked at a prompt
// for another try of the whole operation.
using Attempt = std::optional<IndexOutcome>;

Attempt askToTryAgain(Program& p, RandomFile& file, std::string_view message) {
  return askToTryAgain(p, file, message, IndexOutcome::kCancelled);
}

Attempt askToTryAgain(Program& p, RandomFile& file, const Status& status) {
  return askToTryAgain(p, file, diskErrorText(status.code()));
}

// Where giving up loses the user's changes: Esc must be confirmed, and Yes gives the write up.
Attempt askBeforeGivingUp(Program& p, RandomFile& file, std::string_view message) {
  return askToTryAgain(p, file, message, IndexOutcome::kGivenUp, OnEsc::kConfirm);
}

std::string indexName(const Program& p) { return indexFileName(p.settings.dataPath()); }

// No index on the drive: the message, rows 22-24 cleared, N = -1.
IndexOutcome reportMissing(Program& p, IndexTable& index) {
  showError(p, kIndexMissingText);
  clearRows(p, 22);
  index.entryCount = -1;
  return IndexOutcome::kMissing;
}

// Creating the index failed for want of room: the message on a cleared dialogue area.
IndexOutcome reportNoRoom(Program& p, const Status& status) {
  clearRows(p, 22);
  showDiskError(p, status);
  return status.is(error::kDiskFull) ? IndexOutcome::kDiskFull : IndexOutcome::kDirectoryFull;
}

// Records 2..count + 1, each as it is written: bytes 37-38 and 49-64 zero.
std::vector<std::uint8_t> entryBytes(const IndexTable& index, int count) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(static_cast<std::size_t>(count) * kIndexRecordLength);
  for (int entry = 1; entry <= count; ++entry) {
    const IndexRecordBytes record = indexRecordToWrite(index.entries[static_cast<std::size_t>(entry)]);
    bytes.insert(bytes.end(), record.begin(), record.end());
  }
  return bytes;
}

std::vector<std::uint8_t> blankRecords(int count) {
  std::vector<std::uint8_t> bytes;
  const IndexRecordBytes blank = blankIndexRecord();
  for (int entry = 1; entry <= count; ++entry) bytes.insert(bytes.end(), blank.begin(), blank.end());
  return bytes;
}

void blankEntriesFrom(IndexTable& index, int first) {
  for (std::size_t entry = static_cast<std::size_t>(std::max(first, 0)); entry < index.entries.size(); ++entry) {
    index.entries[entry] = blankIndexRecord();
  }
}

// The in-memory table holds 111 entries: a count beyond it is a fault of the calling code.
void checkTable(Program& p, const IndexTable& index) {
  if (index.entryCount > kIndexCapacity || index.capacity > kIndexCapacity) {
    reportFatalError(p, Status::failure(error::kSubscriptOutOfRange, "index table"));
  }
}

// The header as this run keeps it in memory.
IndexHeader headerOf(const IndexTable& index) {
  IndexHeader header;
  header.capacity = static_cast<std::int16_t>(index.capacity);
  header.entryCount = static_cast<std::int16_t>(index.entryCount);
  header.topEntry = static_cast<std::int16_t>(index.topEntry);
  header.selectedEntry = static_cast<std::int16_t>(index.selectedEntry);
  header.indexStamp = index.stamp;
  return header;
}

void takeListPosition(IndexTable& index, const IndexHeader& header) {
  index.capacity = header.capacity;
  index.entryCount = header.entryCount;
  index.topEntry = header.topEntry;
  index.selectedEntry = header.selectedEntry;
}

// Record 1 of the index as it was read.
struct HeaderRead {
  IndexRecordBytes record{};
  IndexHeader header;
  bool damaged = false;
};

// Opens the index and reads record 1: kDone with `read` filled, or the missing index reported,
// or the user's answer to a drive that is not ready or a folder that has gone.
Attempt openAndReadHeader(Program& p, RandomFile& file, IndexTable& index, HeaderRead& read) {
  switch (openExistingFile(p, file, indexName(p))) {
    case OpenEnd::kOpen: break;
    case OpenEnd::kMissing: return reportMissing(p, index);
    case OpenEnd::kTryAgain: return std::nullopt;
    case OpenEnd::kGivenUp: return IndexOutcome::kCancelled;
  }
  std::int64_t length = 0;
  Status status = file.length(length);
  if (status.ok()) status = file.read(0, read.record);
  if (status.is(error::kDiskNotReady)) return askToTryAgain(p, file, status);
  if (!status.ok()) reportFatalError(p, status);
  read.header = readIndexHeader(read.record);
  // The stock select program alone places its list; the other programs take a selected entry
  // outside 1..N for none.
  limitListPosition(read.header);
  read.damaged = isDamagedIndex(read.record, length);
  return IndexOutcome::kDone;
}

// An index that no program may use, refused before anything is written to it: kDamaged or
// kRefused, or nothing for a usable one.
std::optional<IndexOutcome> refusal(const HeaderRead& read) {
  if (read.damaged) return IndexOutcome::kDamaged;
  if (isRefusedIndex(read.header)) return IndexOutcome::kRefused;
  return std::nullopt;
}

Attempt renewOnce(Program& p, IndexTable& index) {
  RandomFile file(p.platform.files);
  HeaderRead read;
  if (const Attempt opened = openAndReadHeader(p, file, index, read); opened != IndexOutcome::kDone) {
    return opened;
  }
  if (const auto refused = refusal(read)) return refused;
  IndexHeader header = read.header;
  header.indexStamp = drawIndexStamp(p.platform.random, header.indexStamp);
  Status status = file.write(0, renewedIndexHeader(header));
  if (status.ok()) status = file.close();
  // Giving the renewal up goes back as Esc at a drive that is not ready does.
  if (isWriteError(status)) {
    file.discard();
    if (askAfterWriteError(p, status) == DiskAnswer::kGiveUp) return IndexOutcome::kCancelled;
    return std::nullopt;
  }
  if (!status.ok()) reportFatalError(p, status);

  takeListPosition(index, header);
  index.stamp = header.indexStamp;
  return IndexOutcome::kDone;
}

Attempt loadOnce(Program& p, IndexTable& index) {
  showWorking(p, kReadingIndexText);
  RandomFile file(p.platform.files);
  HeaderRead read;
  if (const Attempt opened = openAndReadHeader(p, file, index, read); opened != IndexOutcome::kDone) {
    return opened;
  }
  const IndexHeader& header = read.header;
  if (!carriesStamp(header, index.stamp)) return askToTryAgain(p, file, kWrongDiskText);
  if (const auto refused = refusal(read)) {
    clearRows(p, 22);
    return refused;
  }

  const int count = header.entryCount;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count) * kIndexRecordLength);
  Status status = file.read(indexRecordOffset(1), bytes);
  if (status.is(error::kDiskNotReady)) return askToTryAgain(p, file, status);
  if (!status.ok()) reportFatalError(p, status);
  status = file.close();
  if (!status.ok()) reportFatalError(p, status);

  for (int entry = 1; entry <= count; ++entry) {
    const auto from = bytes.begin() + static_cast<std::ptrdiff_t>((entry - 1) * kIndexRecordLength);
    std::copy_n(from, kIndexRecordLength, index.entries[static_cast<std::size_t>(entry)].begin());
  }
  index.entries[0] = blankIndexRecord();
  blankEntriesFrom(index, count + 1);
  takeListPosition(index, header);
  clearRows(p, 22);
  return IndexOutcome::kDone;
}

// Stages the header and, `withEntries`, the entries (or, creating, `capacity` blank records).
// They reach the disk as a whole at the close, so an error of a write may show only there.
Status writeIndex(RandomFile& file, const IndexTable& index, bool creating, bool withEntries) {
  Status status = file.write(0, savedIndexHeader(headerOf(index)));
  if (status.ok() && withEntries) {
    if (index.entryCount > 0) {
      status = file.write(indexRecordOffset(1), entryBytes(index, index.entryCount));
    } else if (creating) {
      status = file.write(indexRecordOffset(1), blankRecords(index.capacity));
    }
  }
  return status;
}

Attempt saveOnce(Program& p, IndexTable& index, bool creating) {
  const std::string name = indexName(p);
  if (index.changed) showWorking(p, kWritingText);
  RandomFile file(p.platform.files);
  Status status = file.open(name);
  if (status.is(error::kDiskNotReady) || status.is(error::kPathNotFound)) return askToTryAgain(p, file, status);
  if (creating && isNoRoom(status)) return reportNoRoom(p, status);
  if (creating && status.is(error::kPermissionDenied)) return askToTryAgain(p, file, status);
  // A name that cannot be a file (a data path of blanks) can never be created: no index.
  if (creating && status.is(error::kFileNotFound)) return reportMissing(p, index);
  // The open had to create the file, or the name cannot be a file: the index the program read
  // is not on the drive.
  if (isCreateError(status) || status.is(error::kFileNotFound)) return askToTryAgain(p, file, kWrongDiskText);
  if (!status.ok()) reportFatalError(p, status);

  std::int64_t length = 0;
  status = file.length(length);
  if (status.is(error::kDiskNotReady)) return askToTryAgain(p, file, status);
  if (!status.ok()) reportFatalError(p, status);
  const bool existedBefore = length > 0;
  if (index.entryCount > 0 && !existedBefore) {
    file.discard();
    (void)p.platform.files.remove(name);
    return askToTryAgain(p, file, kWrongDiskText);
  }

  // From here on records are read and written: a drive that is not ready, or another
  // diskette, is tried again with Enter, and Esc gives the save up only once the user confirmed
  // it, since the index must reach the diskette it was read from.
  if (index.entryCount > 0) {
    IndexRecordBytes record{};
    status = file.read(0, record);
    if (status.is(error::kDiskNotReady)) return askBeforeGivingUp(p, file, diskErrorText(status.code()));
    if (!status.ok()) reportFatalError(p, status);
    if (!carriesStamp(readIndexHeader(record), index.stamp)) return askBeforeGivingUp(p, file, kWrongDiskText);
  }

  // An index cut short since it was read gets the entries from memory with its header: a header
  // is never written over a file too short for the entries it counts.
  const bool tooShort = index.entryCount > 0 && length < indexRecordOffset(index.entryCount + 1);
  // The old index, if any, is as it was after a failure; a new one that failed is not left
  // behind.
  status = file.commitOrUndo(writeIndex(file, index, creating, index.changed || tooShort), existedBefore);
  if (!status.ok()) {
    if (status.is(error::kDiskNotReady)) return askBeforeGivingUp(p, file, diskErrorText(status.code()));
    if (creating && isNoRoom(status)) return reportNoRoom(p, status);
    if (creating && status.is(error::kPermissionDenied)) return askToTryAgain(p, file, status);
    if (isWriteError(status)) return askBeforeGivingUp(p, file, diskErrorText(status.code()));
    reportFatalError(p, status);
  }

  if (creating) {
    index.entryCount = 0;
    blankEntriesFrom(index, 0);
  }
  clearRows(p, 22);
  index.changed = false;
  return IndexOutcome::kDone;
}

}  // namespace

IndexTable::IndexTable() { entries.fill(blankIndexRecord()); }

IndexOutcome renewIndexStamp(Program& p, IndexTable& index) {
  return repeatUntilDone([&] { return renewOnce(p, index); });
}

IndexOutcome loadIndex(Program& p, IndexTable& index) {
  return repeatUntilDone([&] { return loadOnce(p, index); });
}

IndexOutcome saveIndex(Program& p, IndexTable& index) {
  checkTable(p, index);
  const bool creating = index.entryCount < 0;
  return repeatUntilDone([&] { return saveOnce(p, index, creating); });
}

IndexOutcome createIndex(Program& p, IndexTable& index) {
  index.capacity = kIndexCapacity;
  index.entryCount = -1;
  index.stamp = 0;
  index.changed = true;
  return saveIndex(p, index);
}

}  // namespace qk
