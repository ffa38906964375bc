/*
 * Builds small data folders on disk and compares the lines that agreementProblems returns with the
 * expected ones, where an empty list means index and histories agree. indexOf and historyOf make
 * the file bytes with the program's own encoders. The faulty cases then use odd header values, cut
 * or lengthened bytes, or files that are absent or misnamed for their entry. Each case gets a
 * folder of its own, so no file of one case can show up in the next.
 */
#include "tests/support/agreement_check.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "common/data/history_format.h"
#include "common/data/index_format.h"
#include "platform/fake/scratch_folder.h"

namespace qk::testing {
namespace {

// The sign of historySize gives the kind: -40 is 40 daily slots, 35 is 35 weekly ones, 0 is no
// history.
struct Entry {
  const char* symbol;
  std::int16_t historySize;
};

std::string textOf(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// An index of `capacity` records whose header counts `count` entries (all of `entries` when
// negative, which a damaged header may also hold); `entries` fill the records after it.
std::string indexOf(const std::vector<Entry>& entries, int count = -2, int capacity = 111) {
  IndexHeader header;
  header.capacity = static_cast<std::int16_t>(capacity);
  // Only -2 stands for the number of entries; -1 is written as it is, which the negative entry
  // count case needs.
  header.entryCount = static_cast<std::int16_t>(count == -2 ? entries.size() : count);
  header.topEntry = 1;
  header.selectedEntry = 1;
  std::string bytes = textOf(renewedIndexHeader(header));
  for (const Entry& entry : entries) {
    IndexRecord record;
    record.symbol = entry.symbol;
    record.historySize = entry.historySize;
    IndexRecordBytes recordBytes{};
    EXPECT_TRUE(encodeIndexRecord(record, recordBytes).ok());
    bytes += textOf(recordBytes);
  }
  // Blank records fill the file up to the capacity: a header and 111 records of 64 bytes make the
  // 7168 bytes named in one expected line. With more entries than capacity, as in 3 against 2,
  // nothing is added and the surplus records stay in the file.
  for (int i = static_cast<int>(entries.size()); i < capacity; ++i) {
    bytes += textOf(blankIndexRecord());
  }
  return bytes;
}

// A price history of `slots` empty slots with the period of `kind` (negative daily) and
// `latest` as its latest slot (the last one unless given).
std::string historyOf(int slots, int kind, int latest = -1) {
  PriceHistory history;
  history.header.period = static_cast<std::int16_t>(kind < 0 ? kDailyPeriod : kWeeklyPeriod);
  // Only a negative `latest` means the last slot. A 0 goes into the header unchanged, and the
  // damaged header case depends on that.
  history.header.latestSlot = static_cast<std::int16_t>(latest < 0 ? slots : latest);
  history.slots.resize(static_cast<std::size_t>(slots));
  std::vector<std::uint8_t> bytes;
  EXPECT_TRUE(encodeHistory(history, bytes).ok());
  return textOf(bytes);
}

struct File {
  std::string name;
  std::string bytes;
};

// `problems` holds whole lines in the expected order, with file names spelled as in the folder,
// such as dxon.qkp in lower case.
struct FolderCase {
  const char* what;
  std::vector<File> files;
  std::vector<std::string> problems;
};

// An index cut to 127 bytes lacks the last byte of its first record, since header and record take
// 64 each. That case expects lines for the index and its temporary file but none for DIBM.QKP,
// whereas with no index at all the same history counts as orphaned.
TEST(AgreementCheck, TellsEachDisagreementOfAFolder) {
  // This index and dailyIbm agree with each other at 40 daily slots, so a case that alters one
  // side tests that one disagreement.
  const std::string ibm = indexOf({{"IBM", -40}});
  const std::string dailyIbm = historyOf(40, -1);
  const FolderCase cases[] = {
      {"an empty folder", {}, {}},
      {"daily and weekly of one symbol, a history set to none, lower-case names",
       {{"INDEXFIL.QKX", indexOf({{"IBM", -40}, {"IBM", 35}, {"XON", 0}, {"MSFT", 31}})},
        {"DIBM.QKP", dailyIbm},
        {"WIBM.QKP", historyOf(35, 1)},
        {"WXON.QKP", historyOf(50, 1)},
        {"wmsft.qkp", historyOf(31, 1)},
        {"README.TXT", "notes"}},
       {}},
      {"history missing",
       {{"INDEXFIL.QKX", ibm}},
       {"DIBM.QKP: missing for entry 1 (IBM)"}},
      {"history found empty",
       {{"INDEXFIL.QKX", ibm}, {"DIBM.QKP", ""}},
       {"DIBM.QKP: missing for entry 1 (IBM)"}},
      {"size differs",
       {{"INDEXFIL.QKX", ibm}, {"DIBM.QKP", historyOf(41, -1)}},
       {"DIBM.QKP: 41 slots where entry 1 (IBM) has 40"}},
      {"the file's period is the other kind",
       {{"INDEXFIL.QKX", ibm}, {"DIBM.QKP", historyOf(40, 1)}},
       {"DIBM.QKP: weekly where entry 1 (IBM) is daily"}},
      {"only the other kind's file",
       {{"INDEXFIL.QKX", ibm}, {"WIBM.QKP", historyOf(40, 1)}},
       {"DIBM.QKP: missing: entry 1 (IBM) is daily but WIBM.QKP is there"}},
      {"orphan, its symbol only in a stale record beyond N",
       {{"INDEXFIL.QKX", indexOf({{"IBM", -40}, {"XON", -40}}, 1)},
        {"DIBM.QKP", dailyIbm},
        {"dxon.qkp", dailyIbm}},
       {"dxon.qkp: orphaned: no entry names XON"}},
      {"no index: every history an orphan",
       {{"DIBM.QKP", dailyIbm}},
       {"DIBM.QKP: orphaned: no entry names IBM"}},
      {"damaged header",
       {{"INDEXFIL.QKX", ibm}, {"DIBM.QKP", historyOf(40, -1, 0)}},
       {"DIBM.QKP: damaged"}},
      {"history longer than its header says",
       {{"INDEXFIL.QKX", ibm}, {"DIBM.QKP", dailyIbm + std::string(32, '\0')}},
       {"DIBM.QKP: damaged"}},
      {"history shorter than its header says",
       {{"INDEXFIL.QKX", ibm}, {"DIBM.QKP", dailyIbm.substr(0, dailyIbm.size() - 1)}},
       {"DIBM.QKP: damaged"}},
      {"index shorter than its header says, with the temporary file of its write",
       {{"INDEXFIL.QKX", ibm.substr(0, 2 * kIndexRecordLength - 1)},
        {".INDEXFIL.QKX.tmp", ibm},
        {"DIBM.QKP", dailyIbm}},
       {"INDEXFIL.QKX: damaged: 1 entries in 127 bytes",
        ".INDEXFIL.QKX.tmp: leftover temporary file"}},
      {"negative entry count",
       {{"INDEXFIL.QKX", indexOf({}, -1)}},
       {"INDEXFIL.QKX: damaged: -1 entries in 7168 bytes"}},
      {"more entries than the capacity",
       {{"INDEXFIL.QKX", indexOf({{"IBM", -40}, {"XON", 0}, {"MSFT", 0}}, 3, 2)},
        {"DIBM.QKP", dailyIbm}},
       {"INDEXFIL.QKX: refused: 3 entries, capacity 2"}},
      {"leftover temporary file of a history",
       {{"INDEXFIL.QKX", ibm}, {"DIBM.QKP", dailyIbm}, {".DIBM.QKP.tmp", dailyIbm}},
       {".DIBM.QKP.tmp: leftover temporary file"}},
  };
  for (const FolderCase& c : cases) {
    SCOPED_TRACE(c.what);
    const ScratchFolder folder;
    for (const File& file : c.files) {
      // The stream is a temporary, closed at the end of the statement, so the bytes are on disk
      // before the check reads them. Binary mode keeps them unchanged on every platform.
      std::ofstream(folder.file(file.name), std::ios::binary) << file.bytes;
    }
    EXPECT_EQ(agreementProblems(folder.path()), c.problems);
  }
}

}  // namespace
}  // namespace qk::testing
