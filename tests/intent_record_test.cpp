// The intent record: its bytes refused when not whole, and the recovery that finishes a change
// whose index was saved and undoes one whose index was not, for each kind of file step.
#include "common/data/intent_record.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/fake/memory_file_system.h"

namespace qk {
namespace {

constexpr char kData[] = "B:\\DATA\\";
constexpr char kIndex[] = "B:\\DATA\\INDEXFIL.QKX";
constexpr char kOld[] = "B:\\DATA\\DAAA.QKP";
constexpr char kNew[] = "B:\\DATA\\DZZZ.QKP";
constexpr char kRecord[] = "B:\\DATA\\QKINTENT.QKJ";

IntentRecord sampleRecord() {
  IntentRecord record;
  record.indexBytes = std::vector<std::uint8_t>(7168, 0x20);
  record.files.push_back({"DAAA.QKP", std::vector<std::uint8_t>{1, 2, 3}});
  record.files.push_back({"DZZZ.QKP", std::nullopt});
  return record;
}

TEST(IntentRecordBytes, ReadBackAsWritten) {
  const IntentRecord record = sampleRecord();
  EXPECT_EQ(decodeIntentRecord(encodeIntentRecord(record)), record);
  const IntentRecord empty;  // no index, no files
  EXPECT_EQ(decodeIntentRecord(encodeIntentRecord(empty)), empty);
}

TEST(IntentRecordBytes, RefusedWhenNotWhole) {
  const std::vector<std::uint8_t> whole = encodeIntentRecord(sampleRecord());
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", {}});
  cases.push_back({"cut short", {whole.begin(), whole.end() - 1}});
  cases.push_back({"cut to the tag", {whole.begin(), whole.begin() + 4}});
  std::vector<std::uint8_t> flipped = whole;
  flipped[100] ^= 1;
  cases.push_back({"a byte changed", flipped});
  std::vector<std::uint8_t> tag = whole;
  tag[0] = 'X';
  cases.push_back({"another tag", tag});
  std::vector<std::uint8_t> longer = whole;
  longer.push_back(0);
  cases.push_back({"a byte more", longer});
  for (const Case& c : cases) EXPECT_FALSE(decodeIntentRecord(c.bytes)) << c.what;
}

std::string bytesOf(char fill, std::size_t size) { return std::string(size, fill); }

// A data folder with an index and one history, and the recorded state before a change.
class IntentRecovery : public ::testing::Test {
 protected:
  IntentRecovery() {
    files.put(kIndex, indexBefore);
    files.put(kOld, historyBefore);
  }

  Recovery recover() {
    Recovery recovery = Recovery::kNone;
    EXPECT_TRUE(recoverChange(files, kData, recovery).ok());
    EXPECT_FALSE(files.get(kRecord)) << "the record is removed once recovered";
    return recovery;
  }

  MemoryFileSystem files;
  const std::string indexBefore = bytesOf('I', 7168);
  const std::string indexAfter = bytesOf('J', 7168);
  const std::string historyBefore = bytesOf('h', 32 * 41);
  const std::string historyAfter = bytesOf('k', 32 * 61);
};

TEST_F(IntentRecovery, NoRecordNothingDone) {
  EXPECT_EQ(recover(), Recovery::kNone);
  EXPECT_EQ(files.get(kOld), historyBefore);
}

// Each kind of file step stopped before the index save is undone; the same step followed by the
// index save stands.
TEST_F(IntentRecovery, UndoneBeforeTheIndexSaveCompletedAfter) {
  struct Step {
    const char* what;
    std::vector<std::string> names;
    std::function<void(MemoryFileSystem&)> apply;
  };
  const std::string after = historyAfter;
  const std::vector<Step> steps = {
      {"rewritten", {kOld}, [&](MemoryFileSystem& f) { f.put(kOld, after); }},
      {"removed", {kOld}, [](MemoryFileSystem& f) { EXPECT_TRUE(f.remove(kOld).ok()); }},
      {"renamed", {kOld, kNew}, [](MemoryFileSystem& f) { EXPECT_TRUE(f.rename(kOld, kNew).ok()); }},
      {"created", {kNew}, [&](MemoryFileSystem& f) { f.put(kNew, after); }},
  };
  for (const Step& step : steps) {
    for (const bool indexSaved : {false, true}) {
      SCOPED_TRACE(std::string(step.what) + (indexSaved ? ", index saved" : ", index not saved"));
      files = MemoryFileSystem();
      files.put(kIndex, indexBefore);
      files.put(kOld, historyBefore);
      ASSERT_TRUE(beginChange(files, kData, step.names).ok());
      ASSERT_TRUE(files.get(kRecord));
      step.apply(files);
      const auto oldNow = files.get(kOld);
      const auto newNow = files.get(kNew);
      if (indexSaved) files.put(kIndex, indexAfter);

      EXPECT_EQ(recover(), indexSaved ? Recovery::kCompleted : Recovery::kUndone);
      if (indexSaved) {
        EXPECT_EQ(files.get(kOld), oldNow);
        EXPECT_EQ(files.get(kNew), newNow);
        EXPECT_EQ(files.get(kIndex), indexAfter);
      } else {
        EXPECT_EQ(files.get(kOld), historyBefore);
        EXPECT_FALSE(files.get(kNew));
        EXPECT_EQ(files.get(kIndex), indexBefore);
      }
    }
  }
}

// A kill before the first step leaves the files as recorded: the undo writes nothing.
TEST_F(IntentRecovery, StoppedBeforeAnyStepChangesNothing) {
  ASSERT_TRUE(beginChange(files, kData, {kOld, kNew}).ok());
  EXPECT_EQ(recover(), Recovery::kUndone);
  EXPECT_EQ(files.get(kOld), historyBefore);
  EXPECT_FALSE(files.get(kNew));
}

// A change whose index save was given up leaves its record; the next change adds to it, and one
// undo puts back what both did.
TEST_F(IntentRecovery, SecondChangeAfterAGivenUpSaveAddsToTheRecord) {
  ASSERT_TRUE(beginChange(files, kData, {kNew}).ok());
  files.put(kNew, historyAfter);  // created; the index save given up
  ASSERT_TRUE(beginChange(files, kData, {kOld}).ok());
  files.put(kOld, historyAfter);  // rewritten; stopped again
  EXPECT_EQ(recover(), Recovery::kUndone);
  EXPECT_EQ(files.get(kOld), historyBefore);
  EXPECT_FALSE(files.get(kNew));
}

// Once the index was saved, an old record is complete: a new change starts a record of its own.
TEST_F(IntentRecovery, RecordOfACompletedChangeIsNotExtended) {
  ASSERT_TRUE(beginChange(files, kData, {kNew}).ok());
  files.put(kNew, historyAfter);
  files.put(kIndex, indexAfter);  // saved, but the record was not removed
  ASSERT_TRUE(beginChange(files, kData, {kOld}).ok());
  files.put(kOld, bytesOf('z', 32 * 41));
  EXPECT_EQ(recover(), Recovery::kUndone);
  EXPECT_EQ(files.get(kOld), historyBefore);
  EXPECT_EQ(files.get(kNew), historyAfter) << "the completed change stands";
}

TEST_F(IntentRecovery, UnreadableRecordTouchesNothing) {
  files.put(kRecord, "QKJ1 not a record");
  files.put(kOld, historyAfter);
  EXPECT_EQ(recover(), Recovery::kUnreadable);
  EXPECT_EQ(files.get(kOld), historyAfter);
  EXPECT_EQ(files.get(kIndex), indexBefore);
}

TEST_F(IntentRecovery, EndChangeRemovesTheRecord) {
  ASSERT_TRUE(beginChange(files, kData, {kOld}).ok());
  EXPECT_TRUE(endChange(files, kData).ok());
  EXPECT_FALSE(files.get(kRecord));
  EXPECT_TRUE(endChange(files, kData).ok()) << "a record already gone is no error";
}

}  // namespace
}  // namespace qk
