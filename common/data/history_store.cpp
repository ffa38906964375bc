/*
 * Moves a whole price history ring between a file and memory, leaving all checks of content to the
 * history format functions. A read takes the header first and the full file only once the header
 * and length agree. Unusable content is reported through the result with a success status, while a
 * failing status means that a file operation failed. The overloads taking a name open the file and
 * pass it to those taking an open file.
 */
#include "common/data/history_store.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace qk {

Status readHistoryRing(RandomFile& file, PriceHistory& history, RingReadResult& result) {
  std::int64_t length = 0;
  if (Status status = file.length(length); !status.ok()) return status;
  HistoryRecordBytes record{};
  if (Status status = file.read(0, record); !status.ok()) return status;
  const HistoryHeader header = decodeHistoryHeader(record);
  switch (checkHistoryHeader(header)) {
    case HistoryHeaderCheck::kDamaged:
      result = RingReadResult::kDamaged;
      return Status::success();
    case HistoryHeaderCheck::kTooManySlots:
      result = RingReadResult::kTooManySlots;
      return Status::success();
    case HistoryHeaderCheck::kValid:
      break;
  }
  // Only a file of the header's length is read whole, so no read goes past 319 slots.
  if (length != historyFileLength(header.slotCount)) {
    result = RingReadResult::kDamaged;
    return Status::success();
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
  if (Status status = file.read(0, bytes); !status.ok()) return status;
  std::optional<PriceHistory> decoded = decodeHistory(bytes);
  if (!decoded) {
    result = RingReadResult::kDamaged;
    return Status::success();
  }
  history = std::move(*decoded);
  result = RingReadResult::kOk;
  return Status::success();
}

Status readHistoryRing(FileSystem& files, const std::string& name, PriceHistory& history,
                       RingReadResult& result, RandomFile* keepOpen) {
  // Set before the open, so it stands when no file exists.
  result = RingReadResult::kMissing;
  RandomFile own(files);
  RandomFile& file = keepOpen ? *keepOpen : own;
  bool exists = false;
  if (Status status = file.openExisting(name, exists); !status.ok() || !exists) return status;
  if (Status status = readHistoryRing(file, history, result); !status.ok()) return status;
  // Only a good ring stays open for the caller; a damaged or oversized file is closed below even
  // when keepOpen is given.
  if (keepOpen && result == RingReadResult::kOk) return Status::success();
  return file.close();
}

Status writeHistoryRing(FileSystem& files, const std::string& name, const PriceHistory& history) {
  RandomFile file(files);
  if (Status status = file.open(name); !status.ok()) return status;
  return writeHistoryRing(file, history);
}

Status writeHistoryRing(RandomFile& file, const PriceHistory& history) {
  std::vector<std::uint8_t> bytes;
  // Encoding comes first, so a ring that cannot be encoded returns before this function touches
  // the file.
  if (Status status = encodeHistory(history, bytes); !status.ok()) return status;
  std::int64_t length = 0;
  if (Status status = file.length(length); !status.ok()) return status;
  return file.replaceWhole(bytes, length > 0);
}

}  // namespace qk
