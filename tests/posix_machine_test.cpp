/*
 * Exercises the host side of the machine layer against the real operating system: clock, random
 * numbers, suite lock, program start and directory changes. Tests that need files work in a
 * ScratchFolder; those on the InScratchFolder fixture also make it the current directory, so bare
 * names such as "QKCHECK2" resolve there. A successful start replaces the calling process, so that
 * case runs in a child made by EXPECT_EXIT: the exit code carries the result, and the parent then
 * reads the files the child left behind.
 */
#include "platform/posix_machine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/fake/scratch_folder.h"
#include "platform/posix_file_system.h"

namespace qk {
namespace {

namespace fs = std::filesystem;

constexpr fs::perms kExecutable = fs::perms::owner_all | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read |
                                  fs::perms::others_exec;

// The stream is a temporary that closes at the end of its statement, so the bytes are written and
// the file is closed before the mode changes and before a test tries to start it.
void writeHostFile(const std::string& path, std::string_view contents, fs::perms permissions) {
  std::ofstream(path, std::ios::binary) << contents;
  fs::permissions(path, permissions);
}

// A file that cannot be opened reads as an empty string, so a missing file shows up as a failed
// comparison.
std::string readHostFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Runs a test in the scratch folder as current directory, and goes back afterwards.
class InScratchFolder : public ::testing::Test {
 protected:
  // The old directory is taken before the body changes it. The check is an EXPECT because ASSERT
  // macros return from the function, which a constructor does not allow.
  InScratchFolder() : previous_(fs::current_path()) {
    EXPECT_TRUE(changeDirectory(folder_.path()).ok());
  }
  // The destructor body runs before the members are destroyed, so the process has left the scratch
  // folder by the time folder_ goes.
  ~InScratchFolder() override { fs::current_path(previous_); }

  ScratchFolder folder_;
  fs::path previous_;
};

class ProgramStart : public InScratchFolder {};
class ChangeDirectory : public InScratchFolder {};

TEST(SystemClock, TodayIsAValidDateWithinADayOfUtc) {
  using namespace std::chrono;
  // The local date may be a day off the UTC date in either direction: 23:30 UTC on the 5th is
  // already the 6th one hour further east, which gives a distance of 1.
  const year_month_day utc{floor<days>(system_clock::now())};
  const CalendarDate today = SystemClock().today();
  const year_month_day local{year{today.year}, month{static_cast<unsigned>(today.month)},
                             day{static_cast<unsigned>(today.day)}};
  // Checked before the subtraction, because the conversion to sys_days gives no dependable result
  // for an invalid month.
  ASSERT_TRUE(local.ok()) << today.year << "-" << today.month << "-" << today.day;
  const auto apart = sys_days(local) - sys_days(utc);
  EXPECT_LE(std::abs(apart.count()), 1) << today.year << "-" << today.month << "-" << today.day;
}

TEST(SystemRandom, NumbersLieInTheUnitIntervalAndSpreadOverIt) {
  SystemRandom random;
  // The extremes start at the opposite ends, so the first draw already moves them.
  double lowest = 1;
  double highest = 0;
  double sum = 0;
  constexpr int kCount = 100000;
  for (int i = 0; i < kCount; ++i) {
    const double value = random.next();
    ASSERT_GE(value, 0.0);
    ASSERT_LT(value, 1.0);
    lowest = std::min(lowest, value);
    highest = std::max(highest, value);
    sum += value;
  }
  // Of 100000 even draws about 100 fall below 0.001, so missing that range by chance is
  // practically impossible. The mean of so many draws strays by about 0.0009, which leaves 0.01 as
  // a wide margin.
  EXPECT_LT(lowest, 0.001);
  EXPECT_GT(highest, 0.999);
  EXPECT_NEAR(sum / kCount, 0.5, 0.01);
}

TEST(SystemRandom, GeneratorsMadeMomentsApartDiffer) {
  SystemRandom first;
  SystemRandom second;
  // Equal first numbers would mean that two generators made back to back started from the same
  // state.
  EXPECT_NE(first.next(), second.next());
}

TEST(SuiteLock, ASecondLockFailsWhileTheFirstIsHeld) {
  const ScratchFolder program;
  SuiteLock first;
  ASSERT_TRUE(first.acquire(program.path()).ok());
  EXPECT_TRUE(first.held());
  EXPECT_FALSE(first.inherited());
  EXPECT_TRUE(fs::exists(program.file("QKSUITE.LCK")));

  // Another open of the lock file, as a second suite started in the same folder makes.
  SuiteLock second(kSuiteLockDescriptor + 1);
  const Status refused = second.acquire(program.path());
  EXPECT_EQ(refused.code(), 70);
  EXPECT_NE(refused.context().find(program.path()), std::string::npos) << refused.context();
  EXPECT_FALSE(second.held());

  // The first object is still alive here, so it is release() that frees the lock, not the
  // destructor. The refused object can then try again.
  first.release();
  EXPECT_TRUE(second.acquire(program.path()).ok());
}

TEST(SuiteLock, AProgramStartedByTheHolderFindsTheLockItInherited) {
  const ScratchFolder program;
  SuiteLock holder;
  ASSERT_TRUE(holder.acquire(program.path()).ok());
  // The child still has the holder's descriptor open. A new SuiteLock on the same default
  // descriptor must recognise that lock and report it as inherited, where the separate open in the
  // test above is refused.
  EXPECT_EXIT(
      {
        SuiteLock started;
        const Status status = started.acquire(program.path());
        std::exit(status.ok() && started.inherited() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(ProgramStart, AProgramThatCannotBeStartedIsReported) {
  writeHostFile(folder_.file("NOTEXEC"), "#!/bin/sh\n",
                fs::perms::owner_read | fs::perms::owner_write);
  // The execute bits are set but the contents are no program, so the failure comes from the start
  // itself, after the first hook has run.
  writeHostFile(folder_.file("BADFORM"), "not a program\n", kExecutable);
  fs::create_directory(folder_.file("AFOLDER"));
  struct Case {
    std::string_view name;
    int code;
    std::string_view hooks;  // B: before the start, A: after it failed
  };
  const Case cases[] = {
      {"MISSING", 53, ""},  // not even tried
      {"NOTEXEC", 70, ""},
      {"AFOLDER", 70, ""},
      {"BADFORM", 70, "BA"},  // tried: the console is suspended and resumed
  };
  for (const Case& c : cases) {
    // A new string and starter for each case, so that hook letters do not carry over; "BA" also
    // fixes the order of the two hooks.
    std::string hooks;
    ExecProgramStarter starter([&hooks] { hooks += 'B'; }, [&hooks] { hooks += 'A'; });
    EXPECT_EQ(starter.start(c.name).code(), c.code) << c.name;
    EXPECT_EQ(hooks, c.hooks) << c.name;
  }
}

// The started program keeps the suite lock on its descriptor, and no other descriptor: neither
// the file layer's nor one opened without close-on-exec (as the C++ streams open theirs).
TEST_F(ProgramStart, TheStartedProgramHoldsTheLockAndNoOtherFile) {
  // The script records what it was given: $$ makes ls list the shell's own descriptors, and flock
  // -n tries the lock through a new open without waiting. Exit code 7 proves that the script ran
  // to its end.
  writeHostFile(folder_.file("QKCHECK2"),
                "#!/bin/sh\n"
                "ls -l /proc/$$/fd > FDS.TXT\n"
                "if flock -n QKSUITE.LCK true; then echo free; else echo held; fi > LOCK.TXT\n"
                "exit 7\n",
                kExecutable);
  writeHostFile(folder_.file("OPEN.TXT"), "LINE\r\n", fs::perms::owner_all);
  writeHostFile(folder_.file("STREAM.TXT"), "LINE\r\n", fs::perms::owner_all);
  // The exit codes tell the outcomes apart: 1 when the preparation failed, 2 when start() came
  // back, 7 when the script took the place of the child.
  EXPECT_EXIT(
      {
        SuiteLock lock;
        PosixFileSystem files(DriveMap::programDirectoryOnly(folder_.path()));
        FileHandle open = kNoFile;
        std::ifstream stream("STREAM.TXT");
        if (!lock.acquire(folder_.path()).ok() || !files.openText("OPEN.TXT", open).ok() || !stream)
          std::exit(1);
        ExecProgramStarter starter([] { std::ofstream("SUSPENDED.TXT") << "yes"; },
                                   [] { std::ofstream("RESUMED.TXT") << "yes"; });
        (void)starter.start("QKCHECK2");  // returns only when the start failed
        std::exit(2);
      },
      ::testing::ExitedWithCode(7), "");

  EXPECT_EQ(readHostFile(folder_.file("LOCK.TXT")), "held\n");
  const std::string descriptors = readHostFile(folder_.file("FDS.TXT"));
  // The leading space keeps a longer number ending in 197 from matching. This check also fails on
  // an empty listing, which the two absence checks below would let through.
  EXPECT_NE(descriptors.find(" 197 -> " + folder_.file("QKSUITE.LCK")), std::string::npos)
      << descriptors;
  EXPECT_EQ(descriptors.find("OPEN.TXT"), std::string::npos) << descriptors;
  EXPECT_EQ(descriptors.find("STREAM.TXT"), std::string::npos) << descriptors;
  // The first hook left its file before the start. The second has no process to run in once the
  // start has succeeded.
  EXPECT_TRUE(fs::exists(folder_.file("SUSPENDED.TXT")));
  EXPECT_FALSE(fs::exists(folder_.file("RESUMED.TXT")));

  // The lock ended with the started program.
  SuiteLock after;
  EXPECT_TRUE(after.acquire(folder_.path()).ok());
}

TEST(ExecutableDirectory, IsTheAbsoluteFolderOfTheRunningProgram) {
  const std::string folder = executableDirectory("ignored");
  const fs::path running = fs::read_symlink("/proc/self/exe");
  EXPECT_TRUE(fs::path(folder).is_absolute()) << folder;
  EXPECT_TRUE(fs::is_directory(folder)) << folder;
  // Compares the identity of the files, not the spelling of their paths.
  EXPECT_TRUE(fs::equivalent(fs::path(folder) / running.filename(), running)) << folder;
}

TEST_F(ChangeDirectory, AProgramStartedByALinkHasTheLinksFolder) {
  // A per-user program folder of links to an installed suite: the folder of the link, not of the
  // executable it leads to; a relative path resolves against the current directory.
  fs::create_directory(folder_.file("USER"));
  const fs::path running = fs::read_symlink("/proc/self/exe");
  fs::create_symlink(running, folder_.file("USER/QKMMENU2"));
  // The expected side is canonical because the scratch path may itself contain links. The last
  // link, QKMMENU2, must not be followed.
  EXPECT_EQ(executableDirectory(folder_.file("USER/QKMMENU2").c_str()), fs::canonical(folder_.file("USER")).string());
  ASSERT_TRUE(changeDirectory(folder_.file("USER")).ok());
  EXPECT_EQ(executableDirectory("./QKMMENU2"), fs::canonical(folder_.file("USER")).string());
}

TEST_F(ChangeDirectory, EntersFoldersOnly) {
  fs::create_directory(folder_.file("SUB"));
  writeHostFile(folder_.file("FILE"), "x", fs::perms::owner_all);
  ASSERT_TRUE(changeDirectory(folder_.file("SUB")).ok());
  EXPECT_EQ(fs::current_path(), fs::path(folder_.file("SUB")));
  EXPECT_EQ(changeDirectory(folder_.file("MISSING")).code(), 76);
  EXPECT_EQ(changeDirectory(folder_.file("FILE")).code(), 76);
  // The two refused changes must leave the process in SUB.
  EXPECT_EQ(fs::current_path(), fs::path(folder_.file("SUB")));
}

}  // namespace
}  // namespace qk
