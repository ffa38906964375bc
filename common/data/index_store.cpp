#include "common/data/index_store.h"

#include <utility>

#include "common/data/binary_fields.h"
#include "common/data/random_file.h"

namespace qk {

namespace {

// Whether `count` is an entry count that a file of `length` bytes can hold: not negative, and
// the header and that many entries within the file.
bool isPossibleCount(int count, std::int64_t length) {
  return count >= 0 && length >= static_cast<std::int64_t>(kIndexRecordLength) * (count + 1);
}

// Opens the index and reads record 1 and the file's length; `exists` is false when there is no
// index (a file found empty is removed).
Status readFirstRecord(RandomFile& file, const std::string& name, IndexRecordBytes& record,
                       std::int64_t& length, bool& exists) {
  exists = false;
  if (Status status = file.openExisting(name, exists); !status.ok() || !exists) return status;
  if (Status status = file.length(length); !status.ok()) return status;
  return file.read(0, record);
}

// Opens the index and reads its header. `result` is kOk with `header` filled when the file
// exists and is not damaged, kDamaged when it is, kMissing when there is none (a file found
// empty is removed).
Status readHeader(RandomFile& file, const std::string& name, IndexHeader& header,
                  IndexRecordBytes& record, IndexReadResult& result) {
  result = IndexReadResult::kMissing;
  bool exists = false;
  std::int64_t length = 0;
  if (Status status = readFirstRecord(file, name, record, length, exists); !status.ok() || !exists)
    return status;
  header = readIndexHeader(record);
  result = isDamagedIndex(record, length) ? IndexReadResult::kDamaged : IndexReadResult::kOk;
  return Status::success();
}

// The header with the tag and `stamp`, and a selected entry 1..N.
Status readStampedHeader(RandomFile& file, const std::string& name, std::int16_t stamp,
                         IndexHeader& header, IndexReadResult& result) {
  IndexRecordBytes record{};
  if (Status status = readHeader(file, name, header, record, result);
      !status.ok() || result != IndexReadResult::kOk) {
    return status;
  }
  if (!carriesStamp(header, stamp)) {
    result = IndexReadResult::kWrongDisk;
  } else if (!hasSelectedEntry(header)) {
    result = IndexReadResult::kNoEntry;
  }
  return Status::success();
}

}  // namespace

int storedEntryCount(const IndexRecordBytes& record) {
  return getInt16(record, readIndexHeader(record).format == IndexFormat::kCurrent ? kEntryCountAt : kPreviousEntryCountAt);
}

bool isDamagedIndex(const IndexRecordBytes& record, std::int64_t length) {
  return !isPossibleCount(storedEntryCount(record), length);
}

Status readSelectedEntry(FileSystem& files, const std::string& dataPath, std::int16_t stamp,
                         SelectedEntry& entry, IndexReadResult& result) {
  RandomFile file(files);
  IndexHeader header;
  if (Status status = readStampedHeader(file, indexFileName(dataPath), stamp, header, result);
      !status.ok() || result != IndexReadResult::kOk) {
    return status;
  }
  IndexRecordBytes record{};
  if (Status status = file.read(indexRecordOffset(header.selectedEntry), record); !status.ok()) {
    return status;
  }
  if (Status status = file.close(); !status.ok()) return status;
  entry.header = header;
  entry.bytes = record;
  entry.record = decodeIndexRecord(record);
  return Status::success();
}

Status writeSelectedEntry(FileSystem& files, const std::string& dataPath, std::int16_t stamp,
                          const SelectedEntry& entry, IndexReadResult& result) {
  IndexRecordBytes record = entry.bytes;
  if (Status status = encodeIndexValues(entry.record, record); !status.ok()) return status;
  RandomFile file(files);
  IndexHeader header;
  if (Status status = readStampedHeader(file, indexFileName(dataPath), stamp, header, result);
      !status.ok() || result != IndexReadResult::kOk) {
    return status;
  }
  // The record goes back only where it was read from.
  if (header.selectedEntry != entry.header.selectedEntry) {
    result = IndexReadResult::kNoEntry;
    return Status::success();
  }
  if (Status status = file.write(indexRecordOffset(header.selectedEntry), record); !status.ok()) {
    return status;
  }
  return file.close();
}

Status readIndexEntries(FileSystem& files, const std::string& dataPath, std::vector<IndexRecord>& entries,
                        IndexReadResult& result) {
  RandomFile file(files);
  IndexHeader header;
  IndexRecordBytes record{};
  if (Status status = readHeader(file, indexFileName(dataPath), header, record, result);
      !status.ok() || result != IndexReadResult::kOk) {
    return status;
  }
  if (header.format != IndexFormat::kCurrent) {
    result = IndexReadResult::kWrongDisk;
    return Status::success();
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(header.entryCount) * kIndexRecordLength);
  if (Status status = file.read(indexRecordOffset(1), bytes); !status.ok()) return status;
  if (Status status = file.close(); !status.ok()) return status;

  std::vector<IndexRecord> read;
  for (std::size_t at = 0; at < bytes.size(); at += kIndexRecordLength) {
    const IndexRecordView view(bytes.data() + at, kIndexRecordLength);
    if (!isEmptyIndexRecord(view)) read.push_back(decodeIndexRecord(view));
  }
  entries = std::move(read);
  return Status::success();
}

Status listSecurities(FileSystem& files, const std::string& dataPath, HistoryKind kind,
                      std::vector<ListedSecurity>& securities, IndexReadResult& result) {
  std::vector<IndexRecord> entries;
  if (Status status = readIndexEntries(files, dataPath, entries, result);
      !status.ok() || result != IndexReadResult::kOk) {
    return status;
  }
  std::vector<ListedSecurity> listed;
  for (const IndexRecord& entry : entries) {
    const bool wanted = kind == HistoryKind::kDaily ? entry.historySize < 0 : entry.historySize > 0;
    if (wanted) listed.push_back({std::string(withoutLeadingBlanks(entry.symbol)), entry.historySize});
  }
  securities = std::move(listed);
  return Status::success();
}

Status readSelectedSymbol(FileSystem& files, const std::string& dataPath, std::int16_t stamp,
                          ListedSecurity& security, IndexReadResult& result) {
  SelectedEntry entry;
  if (Status status = readSelectedEntry(files, dataPath, stamp, entry, result);
      !status.ok() || result != IndexReadResult::kOk) {
    return status;
  }
  security.symbol = std::string(withoutLeadingBlanks(entry.record.symbol));
  security.historySize = entry.record.historySize;
  return Status::success();
}

Status readEntryCount(FileSystem& files, const std::string& dataPath, int& entryCount) {
  entryCount = 0;
  RandomFile file(files);
  IndexRecordBytes record{};
  std::int64_t length = 0;
  bool exists = false;
  if (Status status = readFirstRecord(file, indexFileName(dataPath), record, length, exists);
      !status.ok() || !exists) {
    return status;
  }
  if (Status status = file.close(); !status.ok()) return status;
  // Bytes 9-10 whatever the header looks like; a negative count, or one that the file is too
  // short for, counts no securities.
  const int count = getInt16(record, kEntryCountAt);
  if (isPossibleCount(count, length)) entryCount = count;
  return Status::success();
}

}  // namespace qk
