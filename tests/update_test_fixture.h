// The price update program on the fake machine: an index of daily and weekly securities, the
// settings handed over by the master menu, scripted keys, and what the program left on screen
// and disk.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/select_test_fixture.h"
#include "update/price_update.h"

namespace qk::testing {

// One run of the price update program on a fake machine of its own.
class UpdateMachine {
 public:
  ProgramFixture f{ProgramKind::kPriceUpdate};
  FakeConsole& keys() { return f.machine.console; }

  // Securities S1 .. Sn, daily (`historySize` < 0) or weekly.
  static std::vector<IndexRecord> numbered(int count, std::int16_t historySize) {
    std::vector<IndexRecord> list;
    for (int i = 1; i <= count; ++i) list.push_back(security("STOCK " + std::to_string(i), "S" + std::to_string(i), historySize));
    return list;
  }
  void writeIndex(const std::vector<IndexRecord>& entries) {
    f.machine.writeFile("INDEXFIL.QKX", indexFileBytes(entries, 77));
  }
  void run(char letter) {
    f.machine.writeFile("QKSETUP2.CTL", settingsBytes(letter));
    f.runEntry(update::runPriceUpdate);
  }
  const TextScreen& last() { return f.wait(-1); }
  std::string row(int r) { return f.rowAt(last(), r); }
  char letterOnDisk() { return f.machine.readFile("QKSETUP2.CTL")[14]; }
};

class UpdateTest : public ::testing::Test, public UpdateMachine {};

}  // namespace qk::testing
