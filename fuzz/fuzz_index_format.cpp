// Arbitrary bytes as an index file: record 1 the header, then entry records. Reading never
// faults; every header read keeps its fields in range; a header or record that is read and
// written again reads back the same.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/data/index_format.h"
#include "platform/fake/fake_machine.h"

namespace {

using qk::IndexHeader;
using qk::IndexRecordBytes;

void require(bool condition) {
  if (!condition) __builtin_trap();
}

IndexRecordBytes recordAt(const std::uint8_t* data, std::size_t size, std::size_t index) {
  IndexRecordBytes record{};
  const std::size_t start = index * qk::kIndexRecordLength;
  if (start < size)
    std::memcpy(record.data(), data + start, std::min(qk::kIndexRecordLength, size - start));
  return record;
}

void checkHeader(const IndexRecordBytes& bytes) {
  const IndexHeader header = qk::readIndexHeader(bytes);
  const int n = header.entryCount;
  require(n >= 0);
  if (n == 0) require(header.topEntry == 0 && header.selectedEntry == 0);

  // The stock select list's position always shows the selected entry or the append line.
  IndexHeader listed = header;
  qk::limitListPosition(listed);
  if (n == 0) {
    require(listed == header);
  } else {
    require(listed.topEntry >= 1 && listed.topEntry <= n);
    require(listed.selectedEntry >= 1 && listed.selectedEntry <= std::min(n + 1, 32767));
    require(listed.selectedEntry >= listed.topEntry &&
            listed.selectedEntry <= listed.topEntry + qk::kIndexListRows - 1);
    if (qk::hasSelectedEntry(header)) require(listed.selectedEntry == header.selectedEntry);
  }
  if (header.format == qk::IndexFormat::kPrevious) require(header.capacity == qk::kIndexCapacity);

  // The header written at a start reads back as it was, now in the current format.
  IndexHeader renewed = header;
  renewed.format = qk::IndexFormat::kCurrent;
  require(qk::readIndexHeader(qk::renewedIndexHeader(header)) == renewed);
  require(qk::isRefusedIndex(renewed) == qk::isRefusedIndex(header));

  // The header written by a save (of the stock select list's position): the same when there
  // are entries, zeros in 9-16 otherwise.
  IndexHeader saved = listed;
  saved.format = qk::IndexFormat::kCurrent;
  if (n == 0) saved.indexStamp = 0;
  const IndexRecordBytes savedBytes = qk::savedIndexHeader(listed);
  require(qk::readIndexHeader(savedBytes) == saved);
  require(std::all_of(savedBytes.begin() + 16, savedBytes.end(),
                      [](std::uint8_t b) { return b == 0; }));
}

void checkRecord(const IndexRecordBytes& bytes) {
  const qk::IndexRecord entry = qk::decodeIndexRecord(bytes);
  IndexRecordBytes encoded{};
  require(qk::encodeIndexRecord(entry, encoded).ok());
  require(qk::decodeIndexRecord(encoded) == entry);
  require(qk::isEmptyIndexRecord(encoded) == qk::isEmptyIndexRecord(bytes));

  const IndexRecordBytes written = qk::indexRecordToWrite(bytes);
  require(qk::decodeIndexRecord(written) == entry);
  require(written == encoded);  // bytes 1-36 and 39-48 kept, the rest zero
}

void checkStamp(const std::uint8_t* data, std::size_t size, std::int16_t stampRead) {
  std::vector<double> draws;
  for (std::size_t i = 0; i + 1 < size && draws.size() < 8; i += 2) {
    draws.push_back(static_cast<double>(data[i] | (data[i + 1] << 8)) / 65536.0);
  }
  if (draws.empty()) draws.push_back(0.5);
  qk::ScriptedRandom random(draws);
  const std::int16_t stamp = qk::drawIndexStamp(random, stampRead);
  require(stamp != 0 && stamp != stampRead);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const IndexRecordBytes headerBytes = recordAt(data, size, 0);
  checkHeader(headerBytes);
  checkStamp(data, size, qk::readIndexHeader(headerBytes).indexStamp);
  const std::size_t records =
      std::min<std::size_t>(size / qk::kIndexRecordLength + 1, qk::kIndexCapacity + 1);
  for (std::size_t i = 1; i < records; ++i) checkRecord(recordAt(data, size, i));
  return 0;
}
