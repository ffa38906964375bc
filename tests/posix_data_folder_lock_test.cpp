// The data folder lock on the real file system: refused while another process holds the
// folder, free again when that process is killed, kept by the program started in place of the
// holder, moved when the data path changes, and taken on a folder that cannot be written.
#include "platform/posix_data_folder_lock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/fake/child_process.h"
#include "platform/fake/ordinary_user.h"
#include "platform/fake/scratch_folder.h"

namespace qk {
namespace {

namespace fs = std::filesystem;

// Descriptors of locks that stand for other programs (another open of the folder).
constexpr int kOtherProgram = kDataFolderLockDescriptor + 1;
constexpr int kThirdProgram = kDataFolderLockDescriptor + 2;

std::string readHostFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A program directory (drive C: and the current directory) with a sub-folder Data, and a drive
// D: of its own with a sub-folder STOCKS.
class DataFolderLockTest : public ::testing::Test {
 protected:
  DataFolderLockTest() {
    fs::create_directories(scratch_.file("prog/Data"));
    fs::create_directories(scratch_.file("d/STOCKS"));
    drives_ = DriveMap::programDirectoryOnly(scratch_.file("prog"));
    drives_.drives['D'] = scratch_.file("d");
  }

  // A lock whose drive X: is the host folder `relative`, so that "X:" names exactly that.
  FolderLock lockHostFolder(int descriptor, const std::string& relative) {
    DriveMap direct = drives_;
    direct.drives['X'] = scratch_.file(relative);
    return PosixDataFolderLock(direct, descriptor).lock("X:");
  }

  ScratchFolder scratch_;
  DriveMap drives_;
};

TEST_F(DataFolderLockTest, TheDataPathNamesTheFolderAsTheFileLayerResolvesIt) {
  struct Case {
    std::string_view dataPath;
    std::string folder;  // host folder under the scratch folder
  };
  const Case cases[] = {
      {"", "prog"},
      {"\\DATA\\", "prog/Data"},
      {"c:\\data\\", "prog/Data"},
      {"D:", "d"},
      {"D:\\STOCKS\\", "d/STOCKS"},
  };
  for (const Case& c : cases) {
    PosixDataFolderLock lock(drives_);
    ASSERT_EQ(lock.lock(c.dataPath), FolderLock::kHeld) << c.dataPath;
    EXPECT_EQ(lockHostFolder(kOtherProgram, c.folder), FolderLock::kInUse) << c.dataPath;
  }
  // Each lock ended with its object: every folder is free again.
  for (const Case& c : cases) EXPECT_EQ(lockHostFolder(kOtherProgram, c.folder), FolderLock::kHeld);
}

// A folder that is not there cannot be locked; the folder held stays held.
TEST_F(DataFolderLockTest, AFolderThatCannotBeReachedLeavesTheHeldOneHeld) {
  PosixDataFolderLock lock(drives_);
  ASSERT_EQ(lock.lock("\\DATA\\"), FolderLock::kHeld);
  for (const std::string_view unreachable : {"\\GONE\\", "Q:", "D:\\STOCKS\\GONE\\"})
    EXPECT_EQ(lock.lock(unreachable), FolderLock::kNotLockable) << unreachable;
  EXPECT_EQ(lockHostFolder(kOtherProgram, "prog/Data"), FolderLock::kInUse);
}

// A new data path: the new folder is locked before the old one is let go; a new folder in use
// keeps the old one.
TEST_F(DataFolderLockTest, LockingAnotherFolderLetsTheFirstGo) {
  PosixDataFolderLock first(drives_);
  ASSERT_EQ(first.lock("\\DATA\\"), FolderLock::kHeld);
  ASSERT_EQ(first.lock("D:"), FolderLock::kHeld);
  EXPECT_EQ(lockHostFolder(kOtherProgram, "prog/Data"), FolderLock::kHeld);

  PosixDataFolderLock second(drives_, kThirdProgram);
  ASSERT_EQ(second.lock("\\DATA\\"), FolderLock::kHeld);
  EXPECT_EQ(second.lock("D:"), FolderLock::kInUse);
  EXPECT_EQ(lockHostFolder(kOtherProgram, "prog/Data"), FolderLock::kInUse);
}

// Another process holds the folder: refused until it is killed, and free at once afterwards.
TEST_F(DataFolderLockTest, HeldByAnotherProcessUntilItIsKilled) {
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  KillableChild holder([&] {
    PosixDataFolderLock lock(drives_);
    const char answer = lock.lock("D:\\STOCKS\\") == FolderLock::kHeld ? 'y' : 'n';
    if (::write(ready[1], &answer, 1) != 1) std::_Exit(1);
    for (;;) sleepMicroseconds(1'000'000);
  });
  ASSERT_TRUE(holder.started());
  ::close(ready[1]);
  char answer = 0;
  ASSERT_EQ(::read(ready[0], &answer, 1), 1);
  ::close(ready[0]);
  ASSERT_EQ(answer, 'y');

  PosixDataFolderLock lock(drives_);
  EXPECT_EQ(lock.lock("d:\\stocks\\"), FolderLock::kInUse);
  EXPECT_EQ(lock.lock("D:"), FolderLock::kHeld);  // another folder of the same drive is free
  EXPECT_TRUE(holder.kill());
  EXPECT_EQ(lock.lock("D:\\STOCKS\\"), FolderLock::kHeld);
}

// A process started by the holder (as a fork shares the descriptor, an exec keeps it) finds the
// lock on the descriptor and keeps it, where any other open of the folder is refused.
TEST_F(DataFolderLockTest, AProgramStartedByTheHolderKeepsTheLockItFinds) {
  PosixDataFolderLock holder(drives_);
  ASSERT_EQ(holder.lock("D:"), FolderLock::kHeld);
  EXPECT_EXIT(
      {
        PosixDataFolderLock started(drives_);
        const bool kept = started.lock("D:") == FolderLock::kHeld;
        const bool othersRefused = lockHostFolder(kOtherProgram, "d") == FolderLock::kInUse;
        std::exit(kept && othersRefused ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// The program started in place of the holder holds the folder on its descriptor; the lock ends
// with it.
TEST_F(DataFolderLockTest, TheLockPassesToTheProgramStartedInPlaceOfTheHolder) {
  const fs::path previous = fs::current_path();
  fs::current_path(scratch_.file("prog"));
  {
    std::ofstream script("QKCHECK2");
    script << "#!/bin/sh\n"
              "ls -l /proc/$$/fd > FDS.TXT\n"
              "if flock -n ../d true; then echo free; else echo held; fi > LOCK.TXT\n"
              "exit 7\n";
  }
  fs::permissions("QKCHECK2", fs::perms::owner_all);
  EXPECT_EXIT(
      {
        PosixDataFolderLock lock(drives_);
        if (lock.lock("D:") != FolderLock::kHeld) std::exit(1);
        (void)ExecProgramStarter().start("QKCHECK2");  // returns only when the start failed
        std::exit(2);
      },
      ::testing::ExitedWithCode(7), "");
  fs::current_path(previous);

  EXPECT_EQ(readHostFile(scratch_.file("prog/LOCK.TXT")), "held\n");
  const std::string descriptors = readHostFile(scratch_.file("prog/FDS.TXT"));
  EXPECT_NE(descriptors.find(" 198 -> " + scratch_.file("d") + "\n"), std::string::npos)
      << descriptors;
  EXPECT_EQ(lockHostFolder(kOtherProgram, "d"), FolderLock::kHeld);
}

// The lock needs no write permission: a folder of mode 555 seen by an ordinary user, and a
// read-only disk, lock as any other.
TEST_F(DataFolderLockTest, AReadOnlyFolderStillLocks) {
  const std::string folder = scratch_.file("d/STOCKS");
  const auto lockWhereNothingCanBeWritten = [&] {
    std::string found;
    if (std::ofstream(folder + "/PROBE").is_open()) found += "the folder can be written; ";
    PosixDataFolderLock lock(drives_);
    if (lock.lock("D:\\STOCKS\\") != FolderLock::kHeld) found += "not locked; ";
    if (lockHostFolder(kOtherProgram, "d/STOCKS") != FolderLock::kInUse)
      found += "a second lock was not refused; ";
    return found;
  };

  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read |
                              fs::perms::others_exec);
  const auto asUser = runAsOrdinaryUser(scratch_.path(), lockWhereNothingCanBeWritten);
  fs::permissions(folder, fs::perms::owner_all);
  const auto onReadOnlyDisk = runOnReadOnlyDisk(folder, lockWhereNothingCanBeWritten);
  if (!asUser && !onReadOnlyDisk) GTEST_SKIP() << "no ordinary user and no read-only mount";
  if (asUser) {
    EXPECT_EQ(*asUser, "") << "as an ordinary user";
  }
  if (onReadOnlyDisk) {
    EXPECT_EQ(*onReadOnlyDisk, "") << "on a read-only disk";
  }
}

}  // namespace
}  // namespace qk
