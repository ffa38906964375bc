/*
 * Runs the same checks on the disk and in-memory file layers, calling both through FileSystem
 * alone, so a difference between them fails on one side. The suite's parameter is a factory: the
 * fixture calls it for each test with a scratch folder of its own and owns the file system it gets
 * back.
 */
#include "platform/fake/memory_file_system.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/fake/scratch_folder.h"
#include "platform/posix_file_system.h"
#include "tests/whole_file_helpers.h"

namespace qk {
namespace {

using testing::bytesOf;
using testing::readWhole;
using testing::replaceWhole;
using testing::textOf;

// The file layer held in memory keeps the contract the programs rely on, as the real one does:
// each check runs on both.
struct Layer {
  const char* name;
  std::function<std::unique_ptr<FileSystem>(const ScratchFolder&)> make;
};

// GoogleTest finds this by argument-dependent lookup and shows the layer's name in its messages
// instead of the struct's raw bytes.
void PrintTo(const Layer& layer, std::ostream* out) { *out << layer.name; }

class FileContract : public ::testing::TestWithParam<Layer> {
 protected:
  ScratchFolder folder_;
  // Must stay below folder_: members are initialized in declaration order, and the Posix factory
  // reads the folder's path.
  std::unique_ptr<FileSystem> files_ = GetParam().make(folder_);
};

TEST_P(FileContract, AMissingFileOpensEmptyAndExistsOnlyAfterACommit) {
  FileHandle handle = kNoFile;
  ASSERT_TRUE(files_->openRandom("DNEWC.QKP", handle).ok());
  std::int64_t length = -1;
  ASSERT_TRUE(files_->fileLength(handle, length).ok());
  EXPECT_EQ(length, 0);
  std::uint8_t out[2] = {7, 7};
  // A read past the end succeeds and fills the buffer with zeros; the sevens would reveal bytes
  // left alone.
  ASSERT_TRUE(files_->read(handle, 5, out).ok());
  EXPECT_EQ(textOf(out), std::string(2, '\0'));
  ASSERT_TRUE(files_->close(handle).ok());
  EXPECT_EQ(files_->remove("DNEWC.QKP").code(), 53);
  EXPECT_EQ(files_->openText("DNEWC.QKP", handle).code(), 53);

  ASSERT_TRUE(replaceWhole(*files_, "dnewc.qkp", "NEW").ok());
  EXPECT_EQ(readWhole(*files_, "DNEWC.QKP"), "NEW");
  EXPECT_TRUE(files_->remove("DNEWC.QKP").ok());
  EXPECT_EQ(readWhole(*files_, "DNEWC.QKP"), "");
}

TEST_P(FileContract, WritesAreStagedUntilCloseAndDiscardDropsThem) {
  ASSERT_TRUE(replaceWhole(*files_, "DIBM.QKP", "OLDOLD").ok());
  FileHandle handle = kNoFile;
  ASSERT_TRUE(files_->openRandom("DIBM.QKP", handle).ok());
  // Offset 8 lies past the six bytes of OLDOLD, so bytes 6 and 7 become zeros and the length is 8
  // + 2 = 10.
  ASSERT_TRUE(files_->write(handle, 8, bytesOf("XY")).ok());
  ASSERT_TRUE(files_->write(handle, 0, bytesOf("N")).ok());
  std::int64_t length = 0;
  ASSERT_TRUE(files_->fileLength(handle, length).ok());
  EXPECT_EQ(length, 10);
  EXPECT_EQ(readWhole(*files_, "DIBM.QKP"), "OLDOLD");
  ASSERT_TRUE(files_->close(handle).ok());
  // The explicit 10 is needed because a string built from the literal alone would stop at its
  // first zero byte.
  EXPECT_EQ(readWhole(*files_, "DIBM.QKP"), std::string("NLDOLD\0\0XY", 10));

  ASSERT_TRUE(files_->openRandom("DIBM.QKP", handle).ok());
  ASSERT_TRUE(files_->truncate(handle, 2).ok());
  // Discard also ends the handle, which is why the close below gives code 52.
  files_->discard(handle);
  EXPECT_EQ(readWhole(*files_, "DIBM.QKP"), std::string("NLDOLD\0\0XY", 10));
  EXPECT_EQ(files_->close(handle).code(), 52);
}

TEST_P(FileContract, RenameNeverReplacesAndRemoveNeedsTheFile) {
  ASSERT_TRUE(replaceWhole(*files_, "WIBM.QKP", "WEEKLY").ok());
  ASSERT_TRUE(replaceWhole(*files_, "dsun.qkp", "SUN").ok());
  // The target was created as dsun.qkp, so the refusal must ignore case too.
  EXPECT_EQ(files_->rename("WIBM.QKP", "DSUN.QKP").code(), 58);
  EXPECT_EQ(files_->rename("DMISSING.QKP", "DNEW.QKP").code(), 53);
  ASSERT_TRUE(files_->rename("wibm.qkp", "DIBM.QKP").ok());
  EXPECT_EQ(readWhole(*files_, "DIBM.QKP"), "WEEKLY");
  EXPECT_EQ(files_->remove("WIBM.QKP").code(), 53);
}

TEST_P(FileContract, TextIsReadByLinesAndAppendedTo) {
  ASSERT_TRUE(files_->appendText("IMPORT.TXT", "\xEF\xBB\xBFONE\r\nTWO\n").ok());
  // The \x1A byte ends the text: MORE is never returned as a line.
  ASSERT_TRUE(files_->appendText("import.txt", "THREE\r\n\x1AMORE\r\n").ok());
  FileHandle handle = kNoFile;
  ASSERT_TRUE(files_->openText("Import.Txt", handle).ok());
  std::vector<std::string> lines;
  for (int guard = 0; !files_->endOfFile(handle) && guard < 10; ++guard) {
    std::string line;
    // The limit of 4 cuts THREE to THRE, and the E left over is dropped, not returned as the next
    // line.
    ASSERT_TRUE(files_->readLine(handle, line, 4).ok());
    lines.push_back(line);
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"ONE", "TWO", "THRE"}));
  EXPECT_TRUE(files_->close(handle).ok());
}

INSTANTIATE_TEST_SUITE_P(
    Layers, FileContract,
    ::testing::Values(
        Layer{"Posix",
              [](const ScratchFolder& folder) -> std::unique_ptr<FileSystem> {
                return std::make_unique<PosixFileSystem>(
                    DriveMap::programDirectoryOnly(folder.path()));
              }},
        Layer{"Memory",
              [](const ScratchFolder&) -> std::unique_ptr<FileSystem> {
                return std::make_unique<MemoryFileSystem>();
              }}),
    [](const ::testing::TestParamInfo<Layer>& item) { return std::string(item.param.name); });

}  // namespace
}  // namespace qk
