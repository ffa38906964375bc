#include "tests/support/agreement_check.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <span>
#include <string_view>

#include "common/data/binary_fields.h"
#include "common/data/history_format.h"
#include "common/data/index_format.h"
#include "common/data/index_store.h"
#include "platform/dos_names.h"
#include "platform/drive_map.h"
#include "platform/whole_file_writer.h"

namespace qk::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Problems = std::vector<std::string>;

constexpr std::string_view kIndexName = "INDEXFIL.QKX";
constexpr std::string_view kHistoryExtension = ".QKP";

std::string upperCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return result;
}

// The host path of the regular file that the DOS name `name` finds in `folder`, by the lookup
// the programs use; nothing when there is none.
std::optional<std::string> fileNamed(const std::string& folder, std::string_view name) {
  std::string path;
  if (!resolveDosName(DriveMap::programDirectoryOnly(folder), name, path).ok()) return std::nullopt;
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  return path;
}

Bytes contentsOf(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return Bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Record `index` (0 = the header) of a file of 64-byte records, zeros past its end.
IndexRecordBytes indexRecordOf(const Bytes& bytes, int index) {
  IndexRecordBytes record{};
  const auto start = static_cast<std::size_t>(indexRecordOffset(index));
  if (start < bytes.size()) {
    const std::size_t count = std::min(kIndexRecordLength, bytes.size() - start);
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(start), count, record.begin());
  }
  return record;
}

// Entries 1..N of the index, or nothing (with the reason among `problems`) when the index
// cannot be compared with anything. No index is an index without entries.
std::optional<std::vector<IndexRecord>> indexEntries(const std::string& folder,
                                                     Problems& problems) {
  std::vector<IndexRecord> entries;
  const std::optional<std::string> path = fileNamed(folder, kIndexName);
  if (!path) return entries;
  const Bytes bytes = contentsOf(*path);
  if (bytes.empty()) return entries;  // a file found empty is a missing one

  const IndexRecordBytes header = indexRecordOf(bytes, 0);
  const int count = storedEntryCount(header);
  const std::string name(kIndexName);
  if (isDamagedIndex(header, static_cast<std::int64_t>(bytes.size()))) {
    problems.push_back(name + ": damaged: " + std::to_string(count) + " entries in " +
                       std::to_string(bytes.size()) + " bytes");
    return std::nullopt;
  }
  const IndexHeader decoded = readIndexHeader(header);
  if (isRefusedIndex(decoded)) {
    problems.push_back(name + ": refused: " + std::to_string(count) + " entries, capacity " +
                       std::to_string(decoded.capacity));
    return std::nullopt;
  }
  for (int entry = 1; entry <= count; ++entry) {
    entries.push_back(decodeIndexRecord(indexRecordOf(bytes, entry)));
  }
  return entries;
}

std::string kindOf(std::int16_t historySize) { return historySize < 0 ? "daily" : "weekly"; }

// What is wrong with the history of entry `number`, when it has one.
void checkHistory(const std::string& folder, int number, const IndexRecord& entry,
                  Problems& problems) {
  if (entry.historySize == 0) return;
  const std::string name = priceFileName("", entry);
  const std::string owner = "entry " + std::to_string(number) + " (" +
                            std::string(withoutLeadingBlanks(entry.symbol)) + ")";
  const std::optional<std::string> path = fileNamed(folder, name);
  const Bytes bytes = path ? contentsOf(*path) : Bytes{};
  if (bytes.empty()) {
    const std::string other =
        priceFileName("", entry.symbol, static_cast<std::int16_t>(-entry.historySize));
    problems.push_back(fileNamed(folder, other)
                           ? name + ": missing: " + owner + " is " + kindOf(entry.historySize) +
                                 " but " + other + " is there"
                           : name + ": missing for " + owner);
    return;
  }

  // A file the programs refuse, or (should their decoder not see it) one that holds more or
  // fewer records than its header's slots, is damaged: told alike, as the programs tell it.
  const std::optional<PriceHistory> history = decodeHistory(bytes);
  if (!history ||
      bytes.size() != static_cast<std::size_t>(historyRecordOffset(history->header.slotCount + 1))) {
    problems.push_back(name + ": damaged");
    return;
  }
  const HistoryHeader& header = history->header;
  const std::int16_t fileKind = header.period == kDailyPeriod ? -1 : 1;
  if ((fileKind < 0) != (entry.historySize < 0)) {
    problems.push_back(name + ": " + kindOf(fileKind) + " where " + owner + " is " +
                       kindOf(entry.historySize));
  }
  if (header.slotCount != std::abs(entry.historySize)) {
    problems.push_back(name + ": " + std::to_string(header.slotCount) + " slots where " + owner +
                       " has " + std::to_string(std::abs(entry.historySize)));
  }
}

// The symbol of a price history file's name in upper case ("IBM" of "dibm.qkp"), or nothing
// for a name that is not one.
std::optional<std::string> historySymbolOf(std::string_view fileName) {
  const std::string name = upperCase(fileName);
  if (name.size() <= 1 + kHistoryExtension.size() || !name.ends_with(kHistoryExtension) ||
      (name.front() != 'D' && name.front() != 'W')) {
    return std::nullopt;
  }
  return name.substr(1, name.size() - 1 - kHistoryExtension.size());
}

// The regular files of the folder, in byte order.
std::vector<std::string> fileNamesIn(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.is_regular_file(error)) names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

std::vector<std::string> agreementProblems(const std::string& folder) {
  Problems problems;
  const std::optional<std::vector<IndexRecord>> entries = indexEntries(folder, problems);
  std::set<std::string> symbols;
  if (entries) {
    for (std::size_t i = 0; i < entries->size(); ++i) {
      const IndexRecord& entry = (*entries)[i];
      checkHistory(folder, static_cast<int>(i + 1), entry, problems);
      symbols.insert(upperCase(withoutLeadingBlanks(entry.symbol)));
    }
  }
  for (const std::string& name : fileNamesIn(folder)) {
    if (isTemporaryFileName(name)) {
      problems.push_back(name + ": leftover temporary file");
      continue;
    }
    const std::optional<std::string> symbol = historySymbolOf(name);
    if (entries && symbol && !symbols.contains(*symbol)) {
      problems.push_back(name + ": orphaned: no entry names " + *symbol);
    }
  }
  return problems;
}

}  // namespace qk::testing
