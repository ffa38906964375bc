/*
 * Changes a file through RandomFile and then reads it back from the fake machine, so the tests
 * judge what is stored and not what the object reports. Failures come in two ways: as a fault
 * scripted on the machine, or as a failed Status handed to commitOrUndo. In both the earlier
 * contents must survive.
 */
#include "common/data/random_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/data_file_fixture.h"

namespace qk {
namespace {

using testing::DataFileFixture;
using testing::fault;

// A whole-file replacement that fails at any of its steps leaves an existing file as it was and
// no file where there was none.
TEST(RandomFileReplaceWhole, AFailedStepKeepsTheOldFileOrLeavesNone) {
  const std::vector<std::uint8_t> bytes{'N', 'E', 'W'};
  for (const bool existed : {true, false}) {
    for (const FileOperation step : {FileOperation::kTruncate, FileOperation::kWrite, FileOperation::kCommit}) {
      DataFileFixture f;
      if (existed) f.machine.writeFile("DATA.BIN", "OLD CONTENTS");
      RandomFile file(f.files);
      ASSERT_TRUE(file.open("DATA.BIN").ok());
      // Added after the open, so that the replacement is what meets it.
      f.machine.faults.add(fault(step, 61));
      EXPECT_EQ(file.replaceWhole(bytes, existed).code(), 61) << static_cast<int>(step);
      if (existed) {
        EXPECT_EQ(f.machine.readFile("DATA.BIN"), "OLD CONTENTS") << static_cast<int>(step);
      } else {
        EXPECT_FALSE(f.machine.fileExists("DATA.BIN")) << static_cast<int>(step);
      }
    }
  }
}

TEST(RandomFileReplaceWhole, ReplacesAFileLongerThanTheNewContents) {
  DataFileFixture f;
  f.machine.writeFile("DATA.BIN", "OLD CONTENTS");
  RandomFile file(f.files);
  ASSERT_TRUE(file.open("DATA.BIN").ok());
  // Three bytes over twelve: without the truncation the tail of the old contents would remain
  // after NEW.
  EXPECT_TRUE(file.replaceWhole(std::vector<std::uint8_t>{'N', 'E', 'W'}, true).ok());
  EXPECT_EQ(f.machine.readFile("DATA.BIN"), "NEW");
}

TEST(RandomFileCommitOrUndo, AFailureOfTheWritesIsReturnedWithoutACommit) {
  DataFileFixture f;
  f.machine.writeFile("DATA.BIN", "OLD");
  RandomFile file(f.files);
  ASSERT_TRUE(file.open("DATA.BIN").ok());
  ASSERT_TRUE(file.write(0, std::vector<std::uint8_t>{'X'}).ok());
  // The write itself succeeded, but the failure passed in decides: its code 71 comes back and the
  // X must not reach the file.
  EXPECT_EQ(file.commitOrUndo(Status::failure(error::kDiskNotReady, "write"), true).code(), 71);
  EXPECT_EQ(f.machine.readFile("DATA.BIN"), "OLD");
}

}  // namespace
}  // namespace qk
