// The stock select program on the fake machine: an index file and price history files built
// with the codecs, scripted keys, and what the program left on screen and disk.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/data/binary_fields.h"
#include "common/data/calendar.h"
#include "common/data/history_format.h"
#include "common/data/index_format.h"
#include "select/stock_select.h"
#include "tests/program_fixture.h"

namespace qk::testing {

inline IndexRecord security(std::string name, std::string symbol, std::int16_t historySize,
                            float earnings = 0, float dividend = 0) {
  IndexRecord record;
  record.securityName = std::move(name);
  record.symbol = std::move(symbol);
  record.historySize = historySize;
  record.earnings = earnings;
  record.dividend = dividend;
  return record;
}

// Securities "STOCK 1" .. "STOCK n" with the symbols S1 .. Sn and no history.
inline std::vector<IndexRecord> numberedSecurities(int count) {
  std::vector<IndexRecord> list;
  for (int i = 1; i <= count; ++i)
    list.push_back(security("STOCK " + std::to_string(i), "S" + std::to_string(i), 0));
  return list;
}

inline IndexRecordBytes recordBytes(const IndexRecord& record) {
  IndexRecordBytes bytes = blankIndexRecord();
  EXPECT_TRUE(encodeIndexRecord(record, bytes).ok());
  return bytes;
}

inline std::string asString(const IndexRecordBytes& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// An index of the current format with the entries, then blank records up to the capacity.
inline std::string indexFileBytes(const std::vector<IndexRecord>& entries, std::int16_t stamp = 77,
                                  std::int16_t top = 1, std::int16_t selected = 1,
                                  std::int16_t capacity = kIndexCapacity) {
  IndexHeader header;
  header.capacity = capacity;
  header.entryCount = static_cast<std::int16_t>(entries.size());
  header.topEntry = top;
  header.selectedEntry = selected;
  header.indexStamp = stamp;
  std::string file = asString(savedIndexHeader(header));
  for (const IndexRecord& entry : entries) file += asString(recordBytes(entry));
  for (int i = static_cast<int>(entries.size()); i < capacity; ++i)
    file += asString(blankIndexRecord());
  return file;
}

// `file` with `selected` stored as its header's selected entry, whatever it is (a save never
// writes one below 1).
inline std::string withStoredSelection(std::string file, std::int16_t selected) {
  const auto bits = static_cast<std::uint16_t>(selected);
  file[12] = static_cast<char>(bits & 0xFF);
  file[13] = static_cast<char>(bits >> 8);
  return file;
}

// A price history file as the stock select program creates it today, with a close of
// 10 + slot in every slot so that moved slots can be recognised.
inline std::string historyFileBytes(const Today& today, HistoryKind kind, int slots,
                                    bool withPrices = true) {
  PriceHistory history = historyFromWindow(createWindow(today, kind), slots);
  if (withPrices)
    for (int i = 0; i < slots; ++i) history.slots[static_cast<std::size_t>(i)].close = 10.0f + static_cast<float>(i + 1);
  std::vector<std::uint8_t> bytes;
  EXPECT_TRUE(encodeHistory(history, bytes).ok());
  return std::string(bytes.begin(), bytes.end());
}

// A file of `slots` slots as the stock select program creates it on the fake machine's today.
inline std::string historyFileOfToday(HistoryKind kind, int slots) {
  ProgramFixture machine(ProgramKind::kStockSelect);
  return historyFileBytes(todayFrom(machine.machine.clock.today()), kind, slots);
}

inline PriceHistory decodedHistory(const std::string& file) {
  const std::vector<std::uint8_t> bytes(file.begin(), file.end());
  const auto history = decodeHistory(bytes);
  EXPECT_TRUE(history.has_value());
  return history.value_or(PriceHistory{});
}

class SelectTest : public ::testing::Test {
 protected:
  ProgramFixture f{ProgramKind::kStockSelect};
  FakeConsole& keys() { return f.machine.console; }
  Today today() { return todayFrom(f.machine.clock.today()); }

  void writeIndex(const std::vector<IndexRecord>& entries, std::int16_t top = 1,
                  std::int16_t selected = 1) {
    f.machine.writeFile("INDEXFIL.QKX", indexFileBytes(entries, 77, top, selected));
  }
  void writeHistory(const std::string& name, HistoryKind kind, int slots) {
    f.machine.writeFile(name, historyFileBytes(today(), kind, slots));
  }
  // Runs the program until the scripted keys are used up (or it ends by itself).
  void run(std::string_view path = "") {
    f.machine.writeFile("QKSETUP2.CTL", settingsBytes('A', path));
    f.runEntry(select::runStockSelect);
  }

  // The screen at the last key wait: after every scripted key was taken.
  const TextScreen& last() { return f.wait(-1); }
  std::string row(int r) { return f.rowAt(last(), r); }
  std::string rowOf(const TextScreen& s, int r) { return f.rowAt(s, r); }
  // The first key wait whose row shows `text` somewhere, or -1.
  int firstWaitShowing(int r, std::string_view text) {
    const auto& waits = keys().waits();
    for (std::size_t i = 0; i < waits.size(); ++i)
      if (waits[i].rowText(r).find(text) != std::string::npos) return static_cast<int>(i);
    return -1;
  }
  // The name shown on a list row, without blanks around it.
  std::string nameOnRow(const TextScreen& s, int r) {
    std::string name = s.text(r, 2, 24);
    name.erase(name.find_last_not_of(' ') + 1);
    return name;
  }

  std::string indexOnDisk() { return f.machine.readFile("INDEXFIL.QKX"); }
  IndexHeader headerOnDisk() {
    const std::string file = indexOnDisk();
    IndexRecordBytes bytes{};
    std::copy_n(file.begin(), std::min<std::size_t>(64, file.size()), bytes.begin());
    return readIndexHeader(bytes);
  }
  IndexRecordBytes entryBytesOnDisk(int entry) {
    const std::string file = indexOnDisk();
    IndexRecordBytes bytes{};
    const auto offset = static_cast<std::size_t>(indexRecordOffset(entry));
    if (file.size() >= offset + 64) std::copy_n(file.begin() + static_cast<long>(offset), 64, bytes.begin());
    return bytes;
  }
  IndexRecord entryOnDisk(int entry) { return decodeIndexRecord(entryBytesOnDisk(entry)); }
  std::string settingsOnDisk() { return f.machine.readFile("QKSETUP2.CTL"); }
};

// Keys that add a security with all eight items; `history` is "d100", "w52" or "n".
inline void typeNewSecurity(FakeConsole& keys, std::string_view name, std::string_view history,
                            std::string_view symbol) {
  keys.type(name).enter();
  keys.type(history.substr(0, 1));
  if (history.size() > 1) keys.type(history.substr(1)).enter();
  keys.type(symbol).enter();
  keys.type("NYSE").enter();
  keys.type("2.5").enter();
  keys.type("1.2").enter();
  keys.type("40").enter().type("60").enter();
  keys.type("35.5").enter();
}

}  // namespace qk::testing
