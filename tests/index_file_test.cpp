#include "common/screen/index_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/data_file_fixture.h"

namespace qk {
namespace {

using namespace testing;

constexpr char kDataPath[] = "B:\\DATA\\";
constexpr char kIndexOnHost[] = "../diskb/DATA/INDEXFIL.QKX";
constexpr std::int16_t kStamp = 1234;
constexpr int kFileRecords = 112;

std::string text(std::span<const std::uint8_t> bytes) { return std::string(bytes.begin(), bytes.end()); }

// Record `record` (1 = header) of a file's bytes.
std::string recordOf(const std::string& file, int record) {
  return file.substr(static_cast<std::size_t>(record - 1) * kIndexRecordLength, kIndexRecordLength);
}

// The 16-bit little-endian integer at byte `position` (from 1) of a record.
int int16At(const std::string& record, int position) {
  const auto low = static_cast<unsigned char>(record[static_cast<std::size_t>(position - 1)]);
  const auto high = static_cast<unsigned char>(record[static_cast<std::size_t>(position)]);
  return static_cast<std::int16_t>(low | (high << 8));
}

bool zeroBytes(const std::string& record, int first, int last) {
  for (int position = first; position <= last; ++position) {
    if (record[static_cast<std::size_t>(position - 1)] != '\0') return false;
  }
  return true;
}

IndexRecord security(const std::string& symbol, std::int16_t historySize, const std::string& name = "ACME WIDGETS") {
  IndexRecord entry;
  entry.exchange = "NYSE";
  entry.securityName = name;
  entry.symbol = symbol;
  entry.historySize = historySize;
  entry.dividend = 1.25f;
  entry.earnings = -0.5f;
  entry.limitPrice = 12.5f;
  entry.goalLow = 20;
  entry.goalHigh = 40;
  return entry;
}

IndexRecordBytes encoded(const IndexRecord& entry) {
  IndexRecordBytes bytes{};
  EXPECT_TRUE(encodeIndexRecord(entry, bytes).ok());
  return bytes;
}

IndexRecordBytes tagged(int capacity, int count, int top, int selected, std::int16_t stamp) {
  IndexHeader header;
  header.capacity = static_cast<std::int16_t>(capacity);
  header.entryCount = static_cast<std::int16_t>(count);
  header.topEntry = static_cast<std::int16_t>(top);
  header.selectedEntry = static_cast<std::int16_t>(selected);
  header.indexStamp = stamp;
  return renewedIndexHeader(header);
}

// An index of the previous format: no tag, the count in bytes 3-4.
IndexRecordBytes untagged(int count) {
  IndexRecordBytes header{};
  header[2] = static_cast<std::uint8_t>(count & 0xff);
  header[3] = static_cast<std::uint8_t>((count >> 8) & 0xff);
  return header;
}

// A file image: the header, the records given, then blank records up to `records` in all.
std::string indexFile(const IndexRecordBytes& header, const std::vector<IndexRecordBytes>& entries,
                      int records = kFileRecords) {
  std::string file = text(header);
  for (const IndexRecordBytes& entry : entries) file += text(entry);
  while (static_cast<int>(file.size()) < records * static_cast<int>(kIndexRecordLength)) {
    file += text(blankIndexRecord());
  }
  return file;
}

std::vector<IndexRecordBytes> threeSecurities() {
  return {encoded(security("IBM", -100)), encoded(security("XON", 52)), encoded(security("GM", 0))};
}

// The table of this run's stamp with one entry, changed and not yet saved.
IndexTable oneChangedEntry() {
  IndexTable index;
  index.stamp = kStamp;
  index.entryCount = 1;
  index.changed = true;
  index.entries[1] = encoded(security("IBM", -100));
  return index;
}

// ---- renewIndexStamp

TEST(RenewIndexStamp, RewritesOnlyTheHeaderWithANewStamp) {
  DataFileFixture f;
  useDataDiskette(f);
  const std::string before = indexFile(tagged(111, 3, 2, 3, kStamp), threeSecurities());
  f.machine.writeFile(kIndexOnHost, before);
  // The first draw gives the stamp already in the header: it is drawn again.
  f.machine.random = ScriptedRandom({(kStamp + 32768) / 65535.0, 0.75});
  IndexTable index;
  IndexOutcome outcome{};
  ASSERT_TRUE(f.run([&](Program& p) { outcome = renewIndexStamp(p, index); }));
  EXPECT_EQ(outcome, IndexOutcome::kDone);
  EXPECT_EQ(index.stamp, 16383);
  EXPECT_EQ(index.entryCount, 3);
  EXPECT_EQ(index.topEntry, 2);
  EXPECT_EQ(index.selectedEntry, 3);
  EXPECT_EQ(index.capacity, 111);
  const std::string after = f.machine.readFile(kIndexOnHost);
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(recordOf(after, 1).substr(0, 14), recordOf(before, 1).substr(0, 14));
  EXPECT_EQ(int16At(recordOf(after, 1), 15), 16383);
  EXPECT_TRUE(zeroBytes(recordOf(after, 1), 17, 64));
  EXPECT_TRUE(sameFile(after.substr(kIndexRecordLength), before.substr(kIndexRecordLength)));
}

TEST(RenewIndexStamp, ConvertsThePreviousFormatAndLeavesItsRecords) {
  DataFileFixture f;
  useDataDiskette(f);
  // Records with non-zero reserved bytes stay exactly as they are.
  std::vector<IndexRecordBytes> entries = threeSecurities();
  entries[0][36] = 0x55;
  entries[2][63] = 0x77;
  const std::string before = indexFile(untagged(3), entries, 4);
  f.machine.writeFile(kIndexOnHost, before);
  IndexTable index;
  ASSERT_TRUE(f.run([&](Program& p) { EXPECT_EQ(renewIndexStamp(p, index), IndexOutcome::kDone); }));
  const std::string header = recordOf(f.machine.readFile(kIndexOnHost), 1);
  EXPECT_EQ(header.substr(0, 4), "QKX2");
  EXPECT_EQ(int16At(header, 5), 64);
  EXPECT_EQ(int16At(header, 7), 111);
  EXPECT_EQ(int16At(header, 9), 3);
  EXPECT_EQ(int16At(header, 11), 1);
  EXPECT_EQ(int16At(header, 13), 1);
  EXPECT_NE(int16At(header, 15), 0);
  EXPECT_EQ(int16At(header, 15), index.stamp);
  EXPECT_TRUE(sameFile(f.machine.readFile(kIndexOnHost).substr(kIndexRecordLength), before.substr(kIndexRecordLength)));
  // The converted index loads with the stamp of this run.
  ASSERT_TRUE(f.run([&](Program& p) { EXPECT_EQ(loadIndex(p, index), IndexOutcome::kDone); }));
  EXPECT_EQ(decodeIndexRecord(index.entries[2]).symbol, "   XON");
}

TEST(RenewIndexStamp, AnEmptyIndexKeepsZeroCountAndPositions) {
  DataFileFixture f;
  useDataDiskette(f);
  f.machine.writeFile(kIndexOnHost, indexFile(tagged(111, 0, 0, 0, 0), {}));
  IndexTable index;
  ASSERT_TRUE(f.run([&](Program& p) { EXPECT_EQ(renewIndexStamp(p, index), IndexOutcome::kDone); }));
  EXPECT_EQ(index.entryCount, 0);
  EXPECT_EQ(index.topEntry, 0);
  EXPECT_EQ(index.selectedEntry, 0);
  const std::string header = recordOf(f.machine.readFile(kIndexOnHost), 1);
  EXPECT_TRUE(zeroBytes(header, 9, 14));
  EXPECT_EQ(int16At(header, 15), index.stamp);
  EXPECT_NE(index.stamp, 0);
}

// An index the programs cannot hold is refused by both readers, and the start writes nothing to
// it.
TEST(RenewIndexStampAndLoadIndex, RefuseAnIndexTooBigBeforeWritingIt) {
  struct Case {
    const char* name;
    IndexRecordBytes header;
  };
  const Case cases[] = {
      {"more entries than its capacity", tagged(50, 60, 1, 1, kStamp)},
      {"capacity above 111", tagged(112, 3, 1, 1, kStamp)},
      {"previous format above 111", untagged(112)},
  };
  for (const Case& c : cases) {
    DataFileFixture f;
    useDataDiskette(f);
    // Records enough for every count, so that none of them is a damaged index.
    const std::string before = indexFile(c.header, threeSecurities(), 113);
    f.machine.writeFile(kIndexOnHost, before);
    IndexTable index;
    ASSERT_TRUE(f.run([&](Program& p) { EXPECT_EQ(renewIndexStamp(p, index), IndexOutcome::kRefused) << c.name; }));
    EXPECT_TRUE(sameFile(f.machine.readFile(kIndexOnHost), before)) << c.name;
    EXPECT_EQ(index.entryCount, 0) << c.name;
    index.stamp = kStamp;
    if (c.header[0] == 'Q') {
      ASSERT_TRUE(f.run([&](Program& p) { EXPECT_EQ(loadIndex(p, index), IndexOutcome::kRefused) << c.name; }));
      EXPECT_EQ(f.row(22), "") << c.name;
    }
    EXPECT_EQ(f.waits(), 0) << c.name;
  }
}

// A negative entry count (either format) or a file too short for its entries is damaged: both
// readers refuse it before anything is written, and the table is left as it was.
TEST(RenewIndexStampAndLoadIndex, RefuseADamagedIndexAndNeverWriteIt) {
  IndexRecordBytes negativeTagged = tagged(111, 3, 1, 1, kStamp);
  negativeTagged[8] = 0xff;  // entry count -1
  negativeTagged[9] = 0xff;
  struct Case {
    const char* name;
    std::string file;
  };
  const Case cases[] = {
      {"negative count", indexFile(negativeTagged, threeSecurities())},
      {"negative count, previous format", indexFile(untagged(-2), threeSecurities())},
      {"three entries, two records", indexFile(tagged(111, 3, 1, 1, kStamp), {threeSecurities()[0], threeSecurities()[1]})
                                         .substr(0, 3 * kIndexRecordLength)},
      {"header only", indexFile(tagged(111, 1, 1, 1, kStamp), {}, 1)},
      {"previous format, short", indexFile(untagged(20), threeSecurities(), 20)},
  };
  for (const Case& c : cases) {
    for (const bool load : {false, true}) {
      // loadIndex takes an index without the tag for another diskette's before anything else.
      if (load && c.file[0] != 'Q') continue;
      DataFileFixture f;
      useDataDiskette(f);
      f.machine.writeFile(kIndexOnHost, c.file);
      IndexTable index;
      index.stamp = kStamp;
      index.entryCount = 2;
      index.entries[1] = encoded(security("KEEP", -31));
      const IndexTable held = index;
      IndexOutcome outcome{};
      ASSERT_TRUE(f.run([&](Program& p) { outcome = load ? loadIndex(p, index) : renewIndexStamp(p, index); }));
      const std::string where = std::string(c.name) + (load ? ", load" : ", renew");
      EXPECT_EQ(outcome, IndexOutcome::kDamaged) << where;
      EXPECT_TRUE(sameFile(f.machine.readFile(kIndexOnHost), c.file)) << where;
      EXPECT_EQ(index.entryCount, held.entryCount) << where;
      EXPECT_TRUE(index.entries == held.entries) << where;
      EXPECT_EQ(f.waits(), 0) << where;
    }
  }
}

// No index: no file, an empty one, or an open that had to create the file and could not.
TEST(RenewIndexStampAndLoadIndex, MissingIndexGivesMinusOneAndLeavesNoFile) {
  struct Case {
    const char* name;
    bool emptyFile;
    int openCode;  // 0: no fault
  };
  const Case cases[] = {{"no file", false, 0}, {"empty file", true, 0}, {"disk full", false, 61},
                        {"directory full", false, 67}, {"write protected", false, 70}};
  for (const bool load : {false, true}) {
    for (const Case& c : cases) {
      DataFileFixture f;
      useDataDiskette(f);
      if (c.emptyFile) f.machine.writeFile(kIndexOnHost, "");
      if (c.openCode) f.machine.faults.add(fault(FileOperation::kOpenRandom, c.openCode));
      IndexTable index;
      IndexOutcome outcome{};
      ASSERT_TRUE(f.run([&](Program& p) { outcome = load ? loadIndex(p, index) : renewIndexStamp(p, index); }));
      EXPECT_EQ(outcome, IndexOutcome::kMissing) << c.name;
      EXPECT_EQ(index.entryCount, -1) << c.name;
      EXPECT_EQ(f.row(25), "File INDEXFIL.QKX missing from data disk") << c.name;
      EXPECT_EQ(f.row(22), "") << c.name;
      EXPECT_FALSE(f.machine.fileExists(kIndexOnHost)) << c.name;
    }
  }
}

// Drive not ready at the open or the read: the prompt naming drive B; Enter tries the whole
// operation again, Esc gives it up with the file as it was.
TEST(RenewIndexStampAndLoadIndex, DriveNotReadyPromptsThenRetriesOrCancels) {
  for (const bool load : {false, true}) {
    for (const FileOperation operation :
         {FileOperation::kOpenRandom, FileOperation::kFileLength, FileOperation::kRead}) {
      for (const bool esc : {false, true}) {
        DataFileFixture f;
        useDataDiskette(f);
        const std::string before = indexFile(tagged(111, 3, 1, 2, kStamp), threeSecurities());
        f.machine.writeFile(kIndexOnHost, before);
        f.machine.faults.add(fault(operation, 71));
        press(f, esc);
        IndexTable index;
        index.stamp = kStamp;
        IndexOutcome outcome{};
        ASSERT_TRUE(f.run([&](Program& p) { outcome = load ? loadIndex(p, index) : renewIndexStamp(p, index); }));
        const std::string where = std::string(load ? "load " : "renew ") + std::to_string(static_cast<int>(operation));
        ASSERT_EQ(f.waits(), 1) << where;
        EXPECT_EQ(f.rowAt(f.wait(0), 25), "Disk drive not ready.") << where;
        EXPECT_EQ(f.rowAt(f.wait(0), 22), "") << where;
        EXPECT_EQ(f.rowAt(f.wait(0), 23), kInstruction) << where;
        EXPECT_EQ(f.rowAt(f.wait(0), 24), kPromptLine) << where;
        EXPECT_EQ(outcome, esc ? IndexOutcome::kCancelled : IndexOutcome::kDone) << where;
        if (esc || load) {
          EXPECT_TRUE(sameFile(f.machine.readFile(kIndexOnHost), before)) << where;
        }
        if (!esc && !load) {
          EXPECT_EQ(int16At(recordOf(f.machine.readFile(kIndexOnHost), 1), 15), index.stamp) << where;
        }
        if (!esc && load) {
          EXPECT_EQ(index.entryCount, 3) << where;
        }
      }
    }
  }
}

// Writing the new stamp: a full disk or directory or a write-protected diskette gives its
// message and the prompt, and Enter writes it again; a drive not ready there goes to the fatal
// report. The old index stays whole either way.
TEST(RenewIndexStamp, WriteErrorsOfTheHeader) {
  struct Case {
    int code;
    const char* message;  // nullptr: the fatal report
  };
  const Case cases[] = {{70, "Disk write protected-don't use original!"},
                        {61, "Data disk is full!"},
                        {67, "Diskette directory is full!"},
                        {71, nullptr}};
  for (const Case& c : cases) {
    DataFileFixture f;
    useDataDiskette(f);
    const std::string before = indexFile(tagged(111, 3, 1, 2, kStamp), threeSecurities());
    f.machine.writeFile(kIndexOnHost, before);
    f.machine.faults.add(fault(FileOperation::kCommit, c.code));
    f.machine.console.enter().esc();
    IndexTable index;
    const bool returned = f.run([&](Program& p) { EXPECT_EQ(renewIndexStamp(p, index), IndexOutcome::kDone); });
    if (c.message) {
      ASSERT_TRUE(returned) << c.code;
      EXPECT_EQ(f.rowAt(f.wait(0), 25), c.message);
      EXPECT_EQ(f.rowAt(f.wait(0), 23), kInstruction);
      EXPECT_EQ(int16At(recordOf(f.machine.readFile(kIndexOnHost), 1), 15), index.stamp);
    } else {
      EXPECT_FALSE(returned) << c.code;
      EXPECT_EQ(f.rowAt(f.wait(0), 20).substr(0, 62), std::string(kFatalLine) + "  " + std::to_string(c.code));
      EXPECT_TRUE(sameFile(f.machine.readFile(kIndexOnHost), before)) << c.code;
    }
  }
}

// Esc at the write trap asks first: Yes gives the renewal up with the old header (the start
// then goes back as after Esc at a drive not ready), No shows the prompt again.
TEST(RenewIndexStamp, EscAtTheWriteTrapAsksBeforeGivingUp) {
  for (const auto& [code, message] : kWriteErrors) {
    for (const bool yes : {true, false}) {
      DataFileFixture f;
      useDataDiskette(f);
      const std::string before = indexFile(tagged(111, 3, 1, 2, kStamp), threeSecurities());
      f.machine.writeFile(kIndexOnHost, before);
      f.machine.faults.add(fault(FileOperation::kCommit, code));
      f.machine.console.esc().type(yes ? "y" : "n").enter();
      IndexTable index;
      IndexOutcome outcome{};
      ASSERT_TRUE(f.run([&](Program& p) { outcome = renewIndexStamp(p, index); })) << code;
      const std::string where = std::to_string(code) + (yes ? " yes" : " no");
      EXPECT_EQ(f.rowAt(f.wait(1), 25), kGiveUpQuestion) << where;
      if (yes) {
        EXPECT_EQ(outcome, IndexOutcome::kCancelled) << where;
        EXPECT_EQ(f.waits(), 2) << where;
        EXPECT_TRUE(sameFile(f.machine.readFile(kIndexOnHost), before)) << where;
      } else {
        EXPECT_EQ(outcome, IndexOutcome::kDone) << where;
        EXPECT_EQ(f.rowAt(f.wait(2), 24), kPromptLine) << where;
        EXPECT_EQ(int16At(recordOf(f.machine.readFile(kIndexOnHost), 1), 15), index.stamp) << where;
      }
      EXPECT_EQ(f.row(25), "") << where;
    }
  }
}

// A data folder that has gone at the open: its message and the prompt; Enter looks again, Esc
// gives up as at a drive that is not ready.
TEST(RenewIndexStampAndLoadIndex, FolderGoneAtTheOpenPromptsThenRetriesOrCancels) {
  for (const bool load : {false, true}) {
    for (const bool esc : {false, true}) {
      DataFileFixture f;
      useDataDiskette(f);
      const std::string before = indexFile(tagged(111, 3, 1, 2, kStamp), threeSecurities());
      f.machine.writeFile(kIndexOnHost, before);
      f.machine.faults.add(fault(FileOperation::kOpenRandom, 76));
      press(f, esc);
      IndexTable index;
      index.stamp = kStamp;
      IndexOutcome outcome{};
      ASSERT_TRUE(f.run([&](Program& p) { outcome = load ? loadIndex(p, index) : renewIndexStamp(p, index); }));
      const std::string where = std::string(load ? "load" : "renew") + (esc ? " esc" : " enter");
      ASSERT_EQ(f.waits(), 1) << where;
      EXPECT_EQ(f.rowAt(f.wait(0), 25), "Invalid disk drive / can't find sub-dir.") << where;
      EXPECT_EQ(f.rowAt(f.wait(0), 23), kInstruction) << where;
      EXPECT_EQ(outcome, esc ? IndexOutcome::kCancelled : IndexOutcome::kDone) << where;
      if (!esc && load) {
        EXPECT_EQ(index.entryCount, 3) << where;
      }
    }
  }
}

// ---- loadIndex

TEST(LoadIndex, ReadsTheEntriesInFileOrderAndNothingBeyondThem) {
  DataFileFixture f;
  useDataDiskette(f);
  std::vector<IndexRecordBytes> records = threeSecurities();
  records.push_back(encoded(security("STALE", 60)));  // a copy left by a deletion
  f.machine.writeFile(kIndexOnHost, indexFile(tagged(111, 3, 1, 4, kStamp), records));
  IndexTable index;
  index.stamp = kStamp;
  index.entries[4] = encoded(security("OLD", 31));  // a leftover in memory
  ASSERT_TRUE(f.run([&](Program& p) { EXPECT_EQ(loadIndex(p, index), IndexOutcome::kDone); }));
  EXPECT_EQ(index.entryCount, 3);
  EXPECT_EQ(index.selectedEntry, 4);  // the append line
  for (int entry = 1; entry <= 3; ++entry) EXPECT_EQ(index.entries[static_cast<std::size_t>(entry)], records[static_cast<std::size_t>(entry - 1)]);
  for (std::size_t entry = 4; entry < index.entries.size(); ++entry) EXPECT_EQ(index.entries[entry], blankIndexRecord()) << entry;
  EXPECT_EQ(index.entries[0], blankIndexRecord());
  ASSERT_EQ(f.files.rowsAtOpen.size(), 1u);
  EXPECT_EQ(f.files.rowsAtOpen[0], "One moment please, reading index data ...");
  EXPECT_EQ(f.row(22), "");
}

// Another stamp, or no tag: the index on the drive is not the one this run stamped. Enter looks
// again (here the user has put the right diskette in), Esc gives up.
TEST(LoadIndex, AnotherDisketteAsksForTheRightOne) {
  struct Case {
    const char* name;
    IndexRecordBytes header;
  };
  const Case cases[] = {{"another stamp", tagged(111, 3, 1, 1, 999)}, {"no tag", untagged(3)}};
  for (const Case& c : cases) {
    for (const bool esc : {false, true}) {
      DataFileFixture f;
      useDataDiskette(f);
      const std::string wrong = indexFile(c.header, threeSecurities());
      f.machine.writeFile(kIndexOnHost, wrong);
      f.files.beforeOpen = [&](int open) {
        if (open == 2) f.machine.writeFile(kIndexOnHost, indexFile(tagged(111, 3, 1, 1, kStamp), threeSecurities()));
      };
      press(f, esc);
      IndexTable index;
      index.stamp = kStamp;
      IndexOutcome outcome{};
      ASSERT_TRUE(f.run([&](Program& p) { outcome = loadIndex(p, index); }));
      ASSERT_EQ(f.waits(), 1) << c.name;
      EXPECT_EQ(f.rowAt(f.wait(0), 25), "Wrong disk in drive, or missing file.") << c.name;
      EXPECT_EQ(f.rowAt(f.wait(0), 23), kInstruction) << c.name;
      EXPECT_EQ(outcome, esc ? IndexOutcome::kCancelled : IndexOutcome::kDone) << c.name;
      EXPECT_EQ(index.entryCount, esc ? 0 : 3) << c.name;
      if (esc) {
        EXPECT_TRUE(sameFile(f.machine.readFile(kIndexOnHost), wrong)) << c.name;
      }
    }
  }
}

// ---- saveIndex

// The header that every save writes: the counts and the stamp only for a non-empty index, and
// top and selected entry both 1 when either is not positive.
TEST(SaveIndex, HeaderOfEmptyAndNonEmptyIndexes) {
  struct Case {
    int count;
    int top;
    int selected;
    int expectCount;
    int expectTop;
    int expectSelected;
    int expectStamp;
  };
  const Case cases[] = {
      {0, 5, 7, 0, 0, 0, 0},   {3, 2, 4, 3, 2, 4, kStamp}, {3, 0, 2, 3, 1, 1, kStamp},
      {3, 2, -1, 3, 1, 1, kStamp}, {3, 1, 3, 3, 1, 3, kStamp},
  };
  for (const Case& c : cases) {
    for (const bool changed : {false, true}) {
      DataFileFixture f;
      useDataDiskette(f);
      f.machine.writeFile(kIndexOnHost, indexFile(tagged(111, 3, 1, 1, kStamp), threeSecurities()));
      IndexTable index;
      index.stamp = kStamp;
      index.entryCount = c.count;
      index.topEntry = c.top;
      index.selectedEntry = c.selected;
      index.changed = changed;
      for (int entry = 1; entry <= c.count; ++entry) index.entries[static_cast<std::size_t>(entry)] = threeSecurities()[static_cast<std::size_t>(entry - 1)];
      ASSERT_TRUE(f.run([&](Program& p) { EXPECT_EQ(saveIndex(p, index), IndexOutcome::kDone); }));
      const std::string header = recordOf(f.machine.readFile(kIndexOnHost), 1);
      const std::string name = std::to_string(c.count) + "/" + std::to_string(c.top) + "/" + std::to_string(c.selected);
      EXPECT_EQ(header.substr(0, 4), "QKX2") << name;
      EXPECT_EQ(int16At(header, 5), 64) << name;
      EXPECT_EQ(int16At(header, 7), 111) << name;
      EXPECT_EQ(int16At(header, 9), c.expectCount) << name;
      EXPECT_EQ(int16At(header, 11), c.expectTop) << name;
      EXPECT_EQ(int16At(header, 13), c.expectSelected) << name;
      EXPECT_EQ(int16At(header, 15), c.expectStamp) << name;
      EXPECT_TRUE(zeroBytes(header, 17, 64)) << name;
      EXPECT_FALSE(index.changed);
      EXPECT_EQ(f.files.rowsAtOpen.at(0), changed ? "One moment please, writing index data ..." : "") << name;
      EXPECT_EQ(f.row(22), "") << name;
    }
  }
}

// The entries are written from memory with their reserved bytes zero; records beyond N stay as
// they are, whether N shrank by a deletion or went down to 0.
TEST(SaveIndex, WritesEntriesWithReservedBytesZeroAndNeverRewritesStaleRecords) {
  for (const int count : {2, 0}) {
    DataFileFixture f;
    useDataDiskette(f);
    const std::string before = indexFile(tagged(111, 3, 1, 1, kStamp), threeSecurities());
    f.machine.writeFile(kIndexOnHost, before);
    IndexTable index;
    index.stamp = kStamp;
    index.entryCount = count;
    index.changed = true;
    IndexRecordBytes held = encoded(security("NEW", -31, "FRESH NAME"));
    std::fill(held.begin() + 36, held.begin() + 38, std::uint8_t{0xAA});
    std::fill(held.begin() + 48, held.end(), std::uint8_t{0xBB});
    index.entries[1] = held;
    index.entries[2] = encoded(security("XON", 52));
    ASSERT_TRUE(f.run([&](Program& p) { EXPECT_EQ(saveIndex(p, index), IndexOutcome::kDone); }));
    const std::string after = f.machine.readFile(kIndexOnHost);
    ASSERT_EQ(after.size(), before.size()) << count;
    if (count == 2) {
      const std::string first = recordOf(after, 2);
      EXPECT_EQ(first.substr(0, 36), text(held).substr(0, 36));
      EXPECT_EQ(first.substr(38, 10), text(held).substr(38, 10));
      EXPECT_TRUE(zeroBytes(first, 37, 38));
      EXPECT_TRUE(zeroBytes(first, 49, 64));
      EXPECT_EQ(recordOf(after, 3), text(encoded(security("XON", 52))));
    }
    for (int record = count + 2; record <= kFileRecords; ++record) {
      EXPECT_EQ(recordOf(after, record), recordOf(before, record)) << count << " record " << record;
    }
  }
}

// An index cut short since it was read is never given a header that counts more entries than
// it holds: whether the table changed or not, the entries go back from memory with the header.
TEST(SaveIndex, AnIndexCutShortGetsItsEntriesBackWithTheHeader) {
  for (const bool changed : {false, true}) {
    DataFileFixture f;
    useDataDiskette(f);
    const std::string whole = indexFile(tagged(111, 3, 1, 1, kStamp), threeSecurities());
    f.machine.writeFile(kIndexOnHost, whole.substr(0, 2 * kIndexRecordLength));
    IndexTable index;
    index.stamp = kStamp;
    index.entryCount = 3;
    index.changed = changed;
    for (int entry = 1; entry <= 3; ++entry) index.entries[static_cast<std::size_t>(entry)] = threeSecurities()[static_cast<std::size_t>(entry - 1)];
    ASSERT_TRUE(f.run([&](Program& p) { EXPECT_EQ(saveIndex(p, index), IndexOutcome::kDone); }));
    const std::string after = f.machine.readFile(kIndexOnHost);
    ASSERT_EQ(after.size(), 4u * kIndexRecordLength) << changed;
    EXPECT_EQ(after, whole.substr(0, after.size())) << changed;
    int count = -1;
    ASSERT_TRUE(readEntryCount(f.files, kDataPath, count).ok());
    EXPECT_EQ(count, 3) << changed << ": the file holds every entry its header counts";
  }
}

// The index has vanished from the drive (N > 0): no file, or an open that had to create one
// and could not. The message and prompt, no empty file left; Enter looks again, Esc gives up.
TEST(SaveIndex, VanishedIndexAsksForTheDiskette) {
  for (const int openCode : {0, 61, 67, 70}) {
    for (const bool esc : {false, true}) {
      DataFileFixture f;
      useDataDiskette(f);
      if (openCode) f.machine.faults.add(fault(FileOperation::kOpenRandom, openCode));
      f.files.beforeOpen = [&](int open) {
        if (open == 2) f.machine.writeFile(kIndexOnHost, indexFile(tagged(111, 3, 1, 1, kStamp), threeSecurities()));
      };
      (esc ? f.machine.console.esc() : f.machine.console.enter());
      IndexTable index;
      index.stamp = kStamp;
      index.entryCount = 1;
      index.entries[1] = encoded(security("IBM", -100));
      IndexOutcome outcome{};
      ASSERT_TRUE(f.run([&](Program& p) { outcome = saveIndex(p, index); }));
      EXPECT_EQ(f.rowAt(f.wait(0), 25), "Wrong disk in drive, or missing file.") << openCode;
      EXPECT_EQ(f.rowAt(f.wait(0), 23), kInstruction) << openCode;
      EXPECT_EQ(outcome, esc ? IndexOutcome::kCancelled : IndexOutcome::kDone) << openCode;
      EXPECT_EQ(f.machine.fileExists(kIndexOnHost), !esc) << openCode;
    }
  }
}

// Another diskette with an index of another stamp is never written: Esc as well as Enter looks
// again, until the right diskette is back.
TEST(SaveIndex, WritesOnlyToTheDisketteItWasReadFrom) {
  DataFileFixture f;
  useDataDiskette(f);
  const std::string other = indexFile(tagged(111, 5, 1, 1, 999), threeSecurities());
  f.machine.writeFile(kIndexOnHost, other);
  std::string seenAtSecondOpen;
  f.files.beforeOpen = [&](int open) {
    if (open == 2) seenAtSecondOpen = f.machine.readFile(kIndexOnHost);
    if (open == 3) f.machine.writeFile(kIndexOnHost, indexFile(tagged(111, 3, 1, 1, kStamp), threeSecurities()));
  };
  // Esc, then No to giving up: the prompt again; Enter looks again.
  f.machine.console.esc().type("n").enter().enter();
  IndexTable index;
  index.stamp = kStamp;
  index.entryCount = 1;
  index.selectedEntry = 1;
  index.changed = true;
  index.entries[1] = encoded(security("IBM", -100));
  ASSERT_TRUE(f.run([&](Program& p) { EXPECT_EQ(saveIndex(p, index), IndexOutcome::kDone); }));
  EXPECT_EQ(seenAtSecondOpen, other);
  ASSERT_EQ(f.waits(), 4);
  EXPECT_EQ(f.rowAt(f.wait(0), 25), "Wrong disk in drive, or missing file.");
  EXPECT_EQ(f.rowAt(f.wait(1), 25), kGiveUpQuestion);
  EXPECT_EQ(f.rowAt(f.wait(2), 24), kPromptLine);
  EXPECT_EQ(f.rowAt(f.wait(3), 25), "Wrong disk in drive, or missing file.");
  EXPECT_EQ(int16At(recordOf(f.machine.readFile(kIndexOnHost), 1), 9), 1);
}

// The way out of the wrong-diskette loop: Esc and Yes give the save up, the other diskette's
// index untouched and the change still held.
TEST(SaveIndex, EscConfirmedGivesTheSaveToAnotherDisketteUp) {
  DataFileFixture f;
  useDataDiskette(f);
  const std::string other = indexFile(tagged(111, 5, 1, 1, 999), threeSecurities());
  f.machine.writeFile(kIndexOnHost, other);
  f.machine.console.esc().type("y");
  IndexTable index = oneChangedEntry();
  ASSERT_TRUE(f.run([&](Program& p) { EXPECT_EQ(saveIndex(p, index), IndexOutcome::kGivenUp); }));
  EXPECT_EQ(f.waits(), 2);
  EXPECT_TRUE(sameFile(f.machine.readFile(kIndexOnHost), other));
  EXPECT_TRUE(index.changed);
  EXPECT_EQ(f.row(25), "");
}

// Drive not ready: at the open Esc cancels; once the records are read or written Esc gives the
// save up only after Yes. The file on disk is the old one either way.
TEST(SaveIndex, DriveNotReadyRetriesOrCancelsByWhereItHappened) {
  struct Case {
    FileOperation operation;
    bool escCancels;
  };
  const Case cases[] = {{FileOperation::kOpenRandom, true}, {FileOperation::kFileLength, true},
                        {FileOperation::kRead, false}, {FileOperation::kCommit, false}};
  for (const Case& c : cases) {
    DataFileFixture f;
    useDataDiskette(f);
    const std::string before = indexFile(tagged(111, 3, 1, 1, kStamp), threeSecurities());
    f.machine.writeFile(kIndexOnHost, before);
    f.machine.faults.add(fault(c.operation, 71));
    f.machine.console.esc().type("y");
    IndexTable index = oneChangedEntry();
    IndexOutcome outcome{};
    ASSERT_TRUE(f.run([&](Program& p) { outcome = saveIndex(p, index); }));
    const int op = static_cast<int>(c.operation);
    EXPECT_EQ(f.rowAt(f.wait(0), 25), "Disk drive not ready.") << op;
    EXPECT_EQ(f.rowAt(f.wait(0), 24), kPromptLine) << op;
    EXPECT_EQ(outcome, c.escCancels ? IndexOutcome::kCancelled : IndexOutcome::kGivenUp) << op;
    EXPECT_EQ(f.waits(), c.escCancels ? 1 : 2) << op;
    EXPECT_TRUE(index.changed) << op;
    EXPECT_TRUE(sameFile(f.machine.readFile(kIndexOnHost), before)) << op;
  }
}

// Rewriting an existing index on a full disk or directory or a write-protected diskette (the
// leave of X among others): the code's message and the prompt. Enter writes again; Esc asks,
// and Yes gives the save up with the old file and the change held, No shows the prompt again.
TEST(SaveIndex, FullOrProtectedDiskWhileRewritingGetsTheWriteTrap) {
  for (const WriteError& c : kWriteErrors) {
    for (const TrapAnswer& answer : kTrapAnswers) {
      DataFileFixture f;
      useDataDiskette(f);
      const std::string before = indexFile(tagged(111, 3, 1, 1, kStamp), threeSecurities());
      f.machine.writeFile(kIndexOnHost, before);
      f.machine.faults.add(fault(FileOperation::kCommit, c.code));
      f.machine.console.type(answer.keys);
      IndexTable index;
      index.stamp = kStamp;
      index.entryCount = 3;
      index.changed = true;
      index.entries[1] = encoded(security("NEW", -31));
      IndexOutcome outcome{};
      const std::string where = std::to_string(c.code) + " " + answer.keys;
      ASSERT_TRUE(f.run([&](Program& p) { outcome = saveIndex(p, index); })) << where;
      EXPECT_EQ(f.rowAt(f.wait(0), 25), c.message) << where;
      EXPECT_EQ(f.rowAt(f.wait(0), 23), kInstruction) << where;
      EXPECT_EQ(f.rowAt(f.wait(0), 24), kPromptLine) << where;
      const std::string onDisk = f.machine.readFile(kIndexOnHost);
      if (!answer.written) {
        EXPECT_EQ(outcome, IndexOutcome::kGivenUp) << where;
        EXPECT_EQ(f.rowAt(f.wait(1), 25), kGiveUpQuestion) << where;
        EXPECT_TRUE(index.changed) << where;
        EXPECT_TRUE(sameFile(onDisk, before)) << where;
      } else {
        EXPECT_EQ(outcome, IndexOutcome::kDone) << where;
        EXPECT_FALSE(index.changed) << where;
        EXPECT_EQ(recordOf(onDisk, 2), text(indexRecordToWrite(encoded(security("NEW", -31))))) << where;
      }
    }
  }
}

// ---- createIndex

TEST(CreateIndex, WritesAnEmptyHeaderAnd111BlankRecords) {
  DataFileFixture f;
  useDataDiskette(f);
  IndexTable index;
  index.stamp = kStamp;
  index.entryCount = -1;
  index.entries[5] = encoded(security("OLD", 31));
  ASSERT_TRUE(f.run([&](Program& p) { EXPECT_EQ(createIndex(p, index), IndexOutcome::kDone); }));
  const std::string file = f.machine.readFile(kIndexOnHost);
  ASSERT_EQ(file.size(), 112u * 64u);
  const std::string header = recordOf(file, 1);
  EXPECT_EQ(header.substr(0, 4), "QKX2");
  EXPECT_EQ(int16At(header, 5), 64);
  EXPECT_EQ(int16At(header, 7), 111);
  EXPECT_TRUE(zeroBytes(header, 9, 64));
  for (int record = 2; record <= kFileRecords; ++record) {
    EXPECT_EQ(recordOf(file, record), std::string(34, ' ') + std::string(30, '\0')) << record;
  }
  EXPECT_EQ(index.entryCount, 0);
  EXPECT_EQ(index.stamp, 0);
  EXPECT_FALSE(index.changed);
  EXPECT_EQ(index.entries[5], blankIndexRecord());
  EXPECT_EQ(f.files.rowsAtOpen.at(0), "One moment please, writing index data ...");
  // The new index carries stamp 0, which the next start replaces.
  ASSERT_TRUE(f.run([&](Program& p) { EXPECT_EQ(renewIndexStamp(p, index), IndexOutcome::kDone); }));
  EXPECT_EQ(index.entryCount, 0);
  EXPECT_NE(index.stamp, 0);
}

// No room for the new index, at the open or when it is written: the message, and no file left.
TEST(CreateIndex, FullDiskOrDirectoryLeavesNoFile) {
  struct Case {
    int code;
    IndexOutcome outcome;
    const char* message;
  };
  const Case cases[] = {{61, IndexOutcome::kDiskFull, "Data disk is full!"},
                        {67, IndexOutcome::kDirectoryFull, "Diskette directory is full!"}};
  for (const Case& c : cases) {
    for (const FileOperation operation : {FileOperation::kOpenRandom, FileOperation::kCommit}) {
      DataFileFixture f;
      useDataDiskette(f);
      f.machine.faults.add(fault(operation, c.code));
      IndexTable index;
      ASSERT_TRUE(f.run([&](Program& p) { EXPECT_EQ(createIndex(p, index), c.outcome); }));
      EXPECT_EQ(f.row(25), c.message);
      EXPECT_EQ(f.row(22), "");
      EXPECT_FALSE(f.machine.fileExists(kIndexOnHost));
      EXPECT_EQ(f.waits(), 0);
    }
  }
}

TEST(CreateIndex, WriteProtectedDiskettePromptsThenRetries) {
  for (const FileOperation operation : {FileOperation::kOpenRandom, FileOperation::kCommit}) {
    for (const bool esc : {false, true}) {
      DataFileFixture f;
      useDataDiskette(f);
      f.machine.faults.add(fault(operation, 70));
      (esc ? f.machine.console.esc() : f.machine.console.enter());
      IndexTable index;
      IndexOutcome outcome{};
      ASSERT_TRUE(f.run([&](Program& p) { outcome = createIndex(p, index); }));
      EXPECT_EQ(f.rowAt(f.wait(0), 25), "Disk write protected-don't use original!");
      EXPECT_EQ(f.rowAt(f.wait(0), 23), kInstruction);
      EXPECT_EQ(outcome, esc ? IndexOutcome::kCancelled : IndexOutcome::kDone);
      EXPECT_EQ(f.machine.fileExists(kIndexOnHost), !esc);
      if (!esc) {
        EXPECT_EQ(f.machine.readFile(kIndexOnHost).size(), 112u * 64u);
      }
    }
  }
}

// A name that can never be a file is not prompted for again and again: there is no index.
TEST(CreateIndex, NameThatCannotBeAFileIsAMissingIndex) {
  DataFileFixture f;
  useDataDiskette(f);
  f.machine.faults.add(fault(FileOperation::kOpenRandom, 53, 1, true));
  IndexTable index;
  ASSERT_TRUE(f.run([&](Program& p) { EXPECT_EQ(createIndex(p, index), IndexOutcome::kMissing); }));
  EXPECT_EQ(f.waits(), 0);
  EXPECT_EQ(f.row(25), "File INDEXFIL.QKX missing from data disk");
  EXPECT_EQ(index.entryCount, -1);
  EXPECT_FALSE(f.machine.fileExists(kIndexOnHost));
}

// While the new index is written, a drive that is not ready is tried again with Enter, or after
// Esc and No to giving up.
TEST(CreateIndex, DriveNotReadyWhileWritingGivesUpOnlyWhenConfirmed) {
  DataFileFixture f;
  useDataDiskette(f);
  f.machine.faults.add(fault(FileOperation::kCommit, 71));
  f.files.beforeOpen = [&](int open) {
    if (open == 2) {
      EXPECT_FALSE(f.machine.fileExists(kIndexOnHost));  // not left behind empty
    }
  };
  f.machine.console.esc().type("n").enter();
  IndexTable index;
  ASSERT_TRUE(f.run([&](Program& p) { EXPECT_EQ(createIndex(p, index), IndexOutcome::kDone); }));
  EXPECT_EQ(f.rowAt(f.wait(0), 25), "Disk drive not ready.");
  EXPECT_EQ(f.rowAt(f.wait(1), 25), kGiveUpQuestion);
  EXPECT_EQ(f.machine.readFile(kIndexOnHost).size(), 112u * 64u);
  EXPECT_EQ(index.entryCount, 0);
}

// Errors that no trap of a read expects end in the fatal report.
TEST(LoadIndex, UnexpectedReadErrorGoesToTheFatalReport) {
  DataFileFixture f;
  useDataDiskette(f);
  f.machine.writeFile(kIndexOnHost, indexFile(tagged(111, 3, 1, 1, kStamp), threeSecurities()));
  f.machine.faults.add(fault(FileOperation::kRead, 61, 2));
  f.machine.console.esc();
  IndexTable index;
  index.stamp = kStamp;
  EXPECT_FALSE(f.run([&](Program& p) { loadIndex(p, index); }));
  EXPECT_EQ(f.rowAt(f.wait(0), 20).substr(0, 62), std::string(kFatalLine) + "  61");
}

// ---- Fault loops and crashes of the writes

// The index on disk decodes whole: exactly the old or exactly the new contents.
void expectOldOrNew(const std::string& onDisk, const std::string& before, const std::string& after,
                    const std::string& where) {
  EXPECT_TRUE(onDisk == before || onDisk == after) << where;
}

// Fails call k of the open or the commit, once or for ever, for each code the traps know, and
// requires after every run the outcome of the trap and a file that is the old or the new index.
TEST(SaveIndexFaultLoop, EveryFailingCallEndsInTheTrapsOutcomeWithAWholeFile) {
  const std::string before = indexFile(tagged(111, 3, 2, 3, kStamp), threeSecurities());
  const auto prepare = [](IndexTable& index) {
    index.stamp = kStamp;
    index.entryCount = 2;
    index.topEntry = 1;
    index.selectedEntry = 2;
    index.changed = true;
    index.entries[1] = encoded(security("AAPL", -200));
    index.entries[2] = encoded(security("IBM", -100));
  };
  std::string after;
  {
    DataFileFixture f;
    useDataDiskette(f);
    f.machine.writeFile(kIndexOnHost, before);
    IndexTable index;
    prepare(index);
    ASSERT_TRUE(f.run([&](Program& p) { ASSERT_EQ(saveIndex(p, index), IndexOutcome::kDone); }));
    after = f.machine.readFile(kIndexOnHost);
    ASSERT_NE(after, before);
  }
  for (const FileOperation operation : {FileOperation::kOpenRandom, FileOperation::kRead, FileOperation::kCommit}) {
    for (const int code : {61, 67, 70, 71}) {
      for (const bool forever : {false, true}) {
        for (int call = 1;; ++call) {
          DataFileFixture f;
          useDataDiskette(f);
          f.machine.writeFile(kIndexOnHost, before);
          f.machine.faults.add(fault(operation, code, call, forever));
          for (int key = 0; key < 4; ++key) f.machine.console.enter();
          IndexTable index;
          prepare(index);
          IndexOutcome outcome{};
          const bool returned = f.run([&](Program& p) { outcome = saveIndex(p, index); });
          const std::string where = "operation " + std::to_string(static_cast<int>(operation)) + " code " +
                                    std::to_string(code) + " call " + std::to_string(call) +
                                    (forever ? " for ever" : " once");
          const std::string onDisk = f.machine.readFile(kIndexOnHost);
          expectOldOrNew(onDisk, before, after, where);
          if (f.machine.faults.fired() == 0) {
            EXPECT_TRUE(returned) << where;
            EXPECT_TRUE(sameFile(onDisk, after)) << where;
            break;
          }
          // A prompt that Enter answers (at the open the index seems missing; a drive not
          // ready anywhere; the write trap at the commit) repeats the save: a single fault is
          // then overcome, a lasting one outlasts the keys. Anything else is the fatal report.
          const bool prompted =
              code == 71 || operation == FileOperation::kOpenRandom || operation == FileOperation::kCommit;
          if (!prompted) {
            EXPECT_FALSE(returned) << where;
            EXPECT_EQ(f.rowAt(f.wait(0), 20).substr(0, 58), kFatalLine) << where;
            EXPECT_TRUE(sameFile(onDisk, before)) << where;
          } else if (forever) {
            EXPECT_FALSE(returned) << where;
            EXPECT_TRUE(sameFile(onDisk, before)) << where;
          } else {
            EXPECT_TRUE(returned) << where;
            EXPECT_EQ(outcome, IndexOutcome::kDone) << where;
            EXPECT_TRUE(sameFile(onDisk, after)) << where;
          }
          ASSERT_LT(call, 10) << where;
        }
      }
    }
  }
}

// A commit stopped as by a kill at every byte of the new contents, in whichever commit of the
// save, leaves the old index whole; the next save still writes the new one.
TEST(SaveIndexCrash, StopAtEveryByteLeavesTheOldIndex) {
  const std::string before = indexFile(tagged(111, 3, 2, 3, kStamp), threeSecurities());
  const auto prepare = [](IndexTable& index) {
    index.stamp = kStamp;
    index.entryCount = 3;
    index.changed = true;
    index.entries[1] = encoded(security("AAPL", -200));
  };
  DataFileFixture f;
  useDataDiskette(f);
  const std::int64_t size = static_cast<std::int64_t>(before.size());
  // Written once: every stop must leave it as it is.
  f.machine.writeFile(kIndexOnHost, before);
  for (int commit = 1;; ++commit) {
    bool fired = false;
    for (std::int64_t stopAt = -1; stopAt <= size; ++stopAt) {
      f.machine.faults.clear();
      Fault crash = fault(FileOperation::kCommit, 71, commit);
      crash.afterBytes = stopAt;
      crash.crash = true;
      f.machine.faults.add(crash);
      IndexTable index;
      prepare(index);
      // No key answers the prompt that follows: the program ends there, as if killed.
      const bool returned = f.run([&](Program& p) { saveIndex(p, index); });
      if (f.machine.faults.fired() == 0) break;
      fired = true;
      EXPECT_FALSE(returned);
      ASSERT_TRUE(sameFile(f.machine.readFile(kIndexOnHost), before)) << "commit " << commit << " stopped at " << stopAt;
    }
    if (!fired) break;
    ASSERT_LT(commit, 5);
  }
  f.machine.faults.clear();
  IndexTable index;
  prepare(index);
  ASSERT_TRUE(f.run([&](Program& p) { EXPECT_EQ(saveIndex(p, index), IndexOutcome::kDone); }));
  EXPECT_EQ(recordOf(f.machine.readFile(kIndexOnHost), 2), text(encoded(security("AAPL", -200))));
}

// ---- The other programs' reads and writes

TEST(ReadSelectedEntry, TakesTheSelectedRecordOnlyFromTheStampedIndex) {
  struct Case {
    const char* name;
    IndexRecordBytes header;
    IndexReadResult result;
  };
  const Case cases[] = {
      {"stamped", tagged(111, 3, 1, 2, kStamp), IndexReadResult::kOk},
      {"another stamp", tagged(111, 3, 1, 2, 77), IndexReadResult::kWrongDisk},
      {"no tag", untagged(3), IndexReadResult::kWrongDisk},
      {"append line", tagged(111, 3, 1, 4, kStamp), IndexReadResult::kNoEntry},
      {"empty index", tagged(111, 0, 0, 0, kStamp), IndexReadResult::kNoEntry},
  };
  for (const Case& c : cases) {
    DataFileFixture f(ProgramKind::kDataEntry);
    useDataDiskette(f);
    f.machine.writeFile(kIndexOnHost, indexFile(c.header, threeSecurities()));
    SelectedEntry entry;
    IndexReadResult result{};
    ASSERT_TRUE(readSelectedEntry(f.files, kDataPath, kStamp, entry, result).ok()) << c.name;
    EXPECT_EQ(result, c.result) << c.name;
    ListedSecurity symbol;
    IndexReadResult symbolResult{};
    ASSERT_TRUE(readSelectedSymbol(f.files, kDataPath, kStamp, symbol, symbolResult).ok()) << c.name;
    EXPECT_EQ(symbolResult, c.result) << c.name;
    if (c.result == IndexReadResult::kOk) {
      EXPECT_EQ(entry.bytes, threeSecurities()[1]);
      EXPECT_EQ(entry.record.symbol, "   XON");
      EXPECT_FLOAT_EQ(entry.record.dividend, 1.25f);
      EXPECT_EQ(entry.header.selectedEntry, 2);
      EXPECT_EQ(symbol.symbol, "XON");
      EXPECT_EQ(symbol.historySize, 52);
    }
  }
}

// Runs every read of the other programs on the index in drive B and requires `expected` of
// each (the write-back included) and an entry count of 0.
void expectEveryReadGives(DataFileFixture& f, IndexReadResult expected, const std::string& where) {
  SelectedEntry entry;
  entry.header.selectedEntry = 2;
  ListedSecurity symbol;
  std::vector<ListedSecurity> listed;
  IndexReadResult result = IndexReadResult::kOk;
  ASSERT_TRUE(readSelectedEntry(f.files, kDataPath, kStamp, entry, result).ok()) << where;
  EXPECT_EQ(result, expected) << where;
  result = IndexReadResult::kOk;
  ASSERT_TRUE(writeSelectedEntry(f.files, kDataPath, kStamp, entry, result).ok()) << where;
  EXPECT_EQ(result, expected) << where;
  result = IndexReadResult::kOk;
  ASSERT_TRUE(readSelectedSymbol(f.files, kDataPath, kStamp, symbol, result).ok()) << where;
  EXPECT_EQ(result, expected) << where;
  result = IndexReadResult::kOk;
  ASSERT_TRUE(listSecurities(f.files, kDataPath, HistoryKind::kDaily, listed, result).ok()) << where;
  EXPECT_EQ(result, expected) << where;
  EXPECT_TRUE(listed.empty()) << where;
  int count = 99;
  ASSERT_TRUE(readEntryCount(f.files, kDataPath, count).ok()) << where;
  EXPECT_EQ(count, 0) << where;
}

// The other programs never take a damaged index for a good one; the master menu counts none.
TEST(IndexReads, DamagedIndexIsAResultAndCountsNoSecurities) {
  IndexRecordBytes negative = tagged(111, 3, 1, 2, kStamp);
  negative[8] = 0xfe;
  negative[9] = 0xff;
  const std::string files[] = {indexFile(negative, threeSecurities()),
                               indexFile(tagged(111, 3, 1, 2, kStamp), threeSecurities()).substr(0, 3 * kIndexRecordLength)};
  for (const std::string& file : files) {
    DataFileFixture f(ProgramKind::kDataEntry);
    useDataDiskette(f);
    f.machine.writeFile(kIndexOnHost, file);
    expectEveryReadGives(f, IndexReadResult::kDamaged, std::to_string(file.size()) + " bytes");
    EXPECT_TRUE(sameFile(f.machine.readFile(kIndexOnHost), file));
  }
}

TEST(IndexReads, MissingIndexIsAResultAndLeavesNoFile) {
  DataFileFixture f(ProgramKind::kPriceUpdate);
  useDataDiskette(f);
  expectEveryReadGives(f, IndexReadResult::kMissing, "no file");
  EXPECT_FALSE(f.machine.fileExists(kIndexOnHost));
  SelectedEntry entry;
  std::vector<ListedSecurity> listed;
  IndexReadResult result = IndexReadResult::kOk;
  int count = 99;
  // The host's errors reach the caller as they are.
  f.machine.faults.add(fault(FileOperation::kOpenRandom, 71, 1, true));
  EXPECT_EQ(readEntryCount(f.files, kDataPath, count).code(), 71);
  EXPECT_EQ(readSelectedEntry(f.files, kDataPath, kStamp, entry, result).code(), 71);
  EXPECT_EQ(listSecurities(f.files, kDataPath, HistoryKind::kDaily, listed, result).code(), 71);
  // A name that cannot be a file is no index.
  f.machine.faults.clear();
  f.machine.faults.add(fault(FileOperation::kOpenRandom, 53, 1, true));
  expectEveryReadGives(f, IndexReadResult::kMissing, "name that cannot be a file");
}

TEST(WriteSelectedEntry, ReplacesOnlyTheFiveValuesOfTheSelectedRecord) {
  DataFileFixture f(ProgramKind::kDataEntry);
  useDataDiskette(f);
  std::vector<IndexRecordBytes> records = threeSecurities();
  records[1][37] = 0x42;  // a reserved byte the write-back leaves alone
  const std::string before = indexFile(tagged(111, 3, 1, 2, kStamp), records);
  f.machine.writeFile(kIndexOnHost, before);
  SelectedEntry entry;
  IndexReadResult result{};
  ASSERT_TRUE(readSelectedEntry(f.files, kDataPath, kStamp, entry, result).ok());
  entry.record.dividend = 2.5f;
  entry.record.goalHigh = 80;
  entry.record.securityName = "NOT WRITTEN";
  ASSERT_TRUE(writeSelectedEntry(f.files, kDataPath, kStamp, entry, result).ok());
  EXPECT_EQ(result, IndexReadResult::kOk);
  const std::string after = f.machine.readFile(kIndexOnHost);
  ASSERT_EQ(after.size(), before.size());
  const std::string record = recordOf(after, 3);
  EXPECT_EQ(record.substr(0, 38), recordOf(before, 3).substr(0, 38));
  EXPECT_EQ(int16At(record, 39), 250);
  EXPECT_EQ(int16At(record, 47), 80 * 32);
  EXPECT_EQ(record.substr(48), recordOf(before, 3).substr(48));
  for (const int other : {1, 2, 4}) EXPECT_EQ(recordOf(after, other), recordOf(before, other)) << other;

  // Refused, and nothing written: another diskette, a value too big for its field, a commit
  // that fails (the old file stays whole).
  f.machine.writeFile(kIndexOnHost, before);
  EXPECT_TRUE(writeSelectedEntry(f.files, kDataPath, 99, entry, result).ok());
  EXPECT_EQ(result, IndexReadResult::kWrongDisk);
  SelectedEntry tooBig = entry;
  tooBig.record.dividend = 400;
  EXPECT_EQ(writeSelectedEntry(f.files, kDataPath, kStamp, tooBig, result).code(), 6);
  f.machine.faults.add(fault(FileOperation::kCommit, 61, f.machine.faults.calls(FileOperation::kCommit) + 1));
  EXPECT_EQ(writeSelectedEntry(f.files, kDataPath, kStamp, entry, result).code(), 61);
  EXPECT_TRUE(sameFile(f.machine.readFile(kIndexOnHost), before));
}

TEST(ListSecurities, KeepsTheWantedKindInIndexOrderWithoutComparingTheStamp) {
  DataFileFixture f(ProgramKind::kPriceUpdate);
  useDataDiskette(f);
  const std::vector<IndexRecordBytes> records = {encoded(security("IBM", -100)), encoded(security("XON", 52)),
                                                 encoded(security("GM", 0)),     blankIndexRecord(),
                                                 encoded(security("F", -31)),    encoded(security("IBM", 60)),
                                                 encoded(security("AFTER", -40))};
  f.machine.writeFile(kIndexOnHost, indexFile(tagged(111, 6, 1, 1, 555), records));
  std::vector<ListedSecurity> daily;
  std::vector<ListedSecurity> weekly;
  IndexReadResult result{};
  ASSERT_TRUE(listSecurities(f.files, kDataPath, HistoryKind::kDaily, daily, result).ok());
  EXPECT_EQ(result, IndexReadResult::kOk);
  ASSERT_TRUE(listSecurities(f.files, kDataPath, HistoryKind::kWeekly, weekly, result).ok());
  ASSERT_EQ(daily.size(), 2u);
  EXPECT_EQ(daily[0].symbol, "IBM");
  EXPECT_EQ(daily[0].historySize, -100);
  EXPECT_EQ(daily[1].symbol, "F");
  ASSERT_EQ(weekly.size(), 2u);
  EXPECT_EQ(weekly[0].symbol, "XON");
  EXPECT_EQ(weekly[1].symbol, "IBM");

  f.machine.writeFile(kIndexOnHost, indexFile(untagged(6), records));
  ASSERT_TRUE(listSecurities(f.files, kDataPath, HistoryKind::kDaily, daily, result).ok());
  EXPECT_EQ(result, IndexReadResult::kWrongDisk);

  // More securities than the programs hold are all listed: the caller refuses them.
  std::vector<IndexRecordBytes> many(150, encoded(security("ZZ", -31)));
  f.machine.writeFile(kIndexOnHost, indexFile(tagged(150, 150, 1, 1, 555), many, 151));
  ASSERT_TRUE(listSecurities(f.files, kDataPath, HistoryKind::kDaily, daily, result).ok());
  EXPECT_EQ(daily.size(), 150u);
}

TEST(ReadEntryCount, TakesBytes9To10WhateverTheTag) {
  DataFileFixture f(ProgramKind::kMasterMenu);
  useDataDiskette(f);
  int count = 0;
  f.machine.writeFile(kIndexOnHost, indexFile(tagged(111, 7, 1, 1, kStamp), {}));
  ASSERT_TRUE(readEntryCount(f.files, kDataPath, count).ok());
  EXPECT_EQ(count, 7);
  IndexRecordBytes foreign = untagged(3);
  foreign[8] = 5;
  f.machine.writeFile(kIndexOnHost, indexFile(foreign, {}));
  ASSERT_TRUE(readEntryCount(f.files, kDataPath, count).ok());
  EXPECT_EQ(count, 5);
  f.machine.writeFile(kIndexOnHost, "");
  ASSERT_TRUE(readEntryCount(f.files, kDataPath, count).ok());
  EXPECT_EQ(count, 0);
  EXPECT_FALSE(f.machine.fileExists(kIndexOnHost));
}

}  // namespace
}  // namespace qk
