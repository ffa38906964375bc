// Price history files that no reader may take for good ones, each made from a good file of 100
// slots: a length that is not the header's, a slot count or latest slot that does not fit the
// file, a value no program writes, and bytes that are no history at all. Every reader that has
// a missing-file case runs through this table.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "common/data/binary_fields.h"
#include "common/data/history_format.h"

namespace qk::testing {

struct DamagedHistory {
  std::string what;
  std::string bytes;
};

namespace damaged_detail {

inline std::span<std::uint8_t> bytesOf(std::string& file) {
  return {reinterpret_cast<std::uint8_t*>(file.data()), file.size()};
}

// The slot count at bytes 7-8 and 9-10 of a current header; a latest slot beyond it is moved
// to the last slot, so that only the count disagrees with the file.
inline std::string withSlotCount(std::string file, int n) {
  putInt16(bytesOf(file), 7, static_cast<std::int16_t>(n));
  putInt16(bytesOf(file), 9, static_cast<std::int16_t>(n));
  if (n >= 1 && getInt16(bytesOf(file), 13) > n) putInt16(bytesOf(file), 13, static_cast<std::int16_t>(n));
  return file;
}

inline std::string withLatestSlot(std::string file, int latest) {
  putInt16(bytesOf(file), 13, static_cast<std::int16_t>(latest));
  return file;
}

// Value `field` (1 date .. 8 last average) of slot `slot` set to `value`.
inline std::string withValue(std::string file, int slot, int field, double value) {
  const auto at = static_cast<std::size_t>(historyRecordOffset(slot));
  const std::span<std::uint8_t> record = bytesOf(file).subspan(at, kHistoryRecordLength);
  EXPECT_EQ(putMbfSingle(record, static_cast<std::size_t>(4 * field - 3), value), MbfStatus::kOk);
  return file;
}

// The header in the previous format (no tag, no option field), the slots as they were.
inline std::string inPreviousFormat(std::string file) {
  const std::span<std::uint8_t> bytes = bytesOf(file);
  const std::int16_t fields[] = {getInt16(bytes, 9),  getInt16(bytes, 11), getInt16(bytes, 13),
                                 getInt16(bytes, 15), getInt16(bytes, 17), getInt16(bytes, 19)};
  std::fill_n(bytes.begin(), kHistoryRecordLength, std::uint8_t{0});
  for (std::size_t i = 0; i < 6; ++i) putInt16(bytes, 1 + 2 * i, fields[i]);
  return file;
}

inline std::string randomBytes(std::size_t size) {
  std::mt19937 generator(20261218);
  std::uniform_int_distribution<int> byte(0, 255);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(byte(generator));
  return bytes;
}

}  // namespace damaged_detail

// `good`: a current-format file of 100 slots whose latest slot is 100 or below, every value of
// it well inside the limits.
inline std::vector<DamagedHistory> damagedHistories(const std::string& good) {
  using namespace damaged_detail;
  EXPECT_EQ(good.size(), 101u * kHistoryRecordLength) << "the table starts from a 100-slot file";
  const std::string previous = inPreviousFormat(good);
  return {
      {"a byte short", good.substr(0, good.size() - 1)},
      {"a slot short", good.substr(0, good.size() - kHistoryRecordLength)},
      {"a byte long", good + std::string(1, '\0')},
      {"a slot long", good + std::string(kHistoryRecordLength, '\0')},
      {"header only", good.substr(0, kHistoryRecordLength)},
      {"slot count 0", withSlotCount(good, 0)},
      {"slot count 1", withSlotCount(good, 1)},
      {"slot count 31", withSlotCount(good, 31)},
      {"slot count 300", withSlotCount(good, 300)},
      {"slot count -1", withSlotCount(good, -1)},
      {"latest slot 0", withLatestSlot(good, 0)},
      {"latest slot N + 1", withLatestSlot(good, 101)},
      {"a volume of 1e9", withValue(good, 7, 2, 1e9)},
      {"a close of -1e9", withValue(good, 100, 5, -1e9)},
      {"a last average of 3e12", withValue(good, 1, 8, 3e12)},
      {"previous format, a slot short", previous.substr(0, previous.size() - kHistoryRecordLength)},
      {"previous format, slot count 31", inPreviousFormat(withSlotCount(good, 31))},
      {"random bytes", randomBytes(good.size())},
  };
}

}  // namespace qk::testing
