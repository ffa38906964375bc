#include "platform/posix_file_system.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/fake/child_process.h"
#include "platform/fake/fault_injecting_file_system.h"
#include "platform/fake/ordinary_user.h"
#include "platform/fake/scratch_folder.h"
#include "platform/posix_errors.h"
#include "platform/text_line_reader.h"
#include "platform/whole_file_writer.h"
#include "tests/whole_file_helpers.h"

namespace qk {
namespace {

namespace fs = std::filesystem;
using testing::bytesOf;
using testing::readWhole;
using testing::replaceWhole;
using testing::textOf;

// Replaces any earlier contents. The stream is a temporary, so the file is flushed and closed by
// the end of the statement and the layer can read it at once.
void writeHostFile(const std::string& path, std::string_view contents) {
  std::ofstream(path, std::ios::binary) << contents;
}

// Binary mode keeps CR LF and zero bytes as they are. A file that cannot be opened reads as an
// empty string, so a test that expects empty contents needs a separate check that the file exists.
std::string readHostFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Hidden names are included, which is how a temporary file left behind shows up in the tests. The
// host lists entries in no fixed order, so they are sorted before being compared with a literal
// list.
std::vector<std::string> folderEntries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Calls are counted from 1. The fault hits that call alone or, with forever set, that call and
// those after it.
Fault failing(FileOperation operation, int code, int callNumber, bool forever) {
  Fault fault;
  fault.operation = operation;
  fault.code = code;
  fault.callNumber = callNumber;
  fault.forever = forever;
  return fault;
}

class PosixFiles : public ::testing::Test {
 protected:
  std::string host(std::string_view name) const { return folder_.file(name); }

  // The order of these members matters, since several are built from the ones above: power_ wraps
  // the real write steps, stops_ wraps power_, and posix_ writes through stops_. The wrapper
  // files_ gets the same stops_ and power_, so a fault it arms takes effect inside the writes of
  // posix_.
  ScratchFolder folder_;
  FaultPlan faults_;
  PowerCutWriteSteps power_{PosixWriteSteps::shared()};
  StoppingWriteSteps stops_{power_};
  PosixFileSystem posix_{DriveMap::programDirectoryOnly(folder_.path()), stops_};
  FaultInjectingFileSystem files_{posix_, faults_, stops_, power_};
};

TEST(DosErrorFromErrno, MapsHostErrorsToTheTrappedCodes) {
  struct Case {
    int errnoValue;
    bool isFolder;
    int code;
  };
  const Case cases[] = {
      {ENOENT, false, 53},
      {ENOENT, true, 76},
      {EEXIST, false, 58},
      {ENOSPC, false, 61},
      {EDQUOT, false, 61},
      {EFBIG, false, 61},
      {EMFILE, false, 67},
      {ENFILE, false, 67},
      {EACCES, false, 70},
      {EPERM, false, 70},
      {EROFS, false, 70},
      {EIO, false, 71},
      {ENXIO, false, 71},
      {ENODEV, false, 71},
      {ENOMEDIUM, false, 71},
      {ENOTDIR, false, 76},
      {ENOTDIR, true, 76},
      // Host errors without a code of their own reach the fatal report as 255.
      {EINVAL, false, 255},
      {EBADF, false, 255},
      {EISDIR, false, 255},
      {EXDEV, false, 255},
  };
  for (const Case& c : cases)
    EXPECT_EQ(dosErrorFromErrno(c.errnoValue, c.isFolder), c.code)
        << "errno " << c.errnoValue << (c.isFolder ? " (folder)" : "");
}

// A missing file opens as an empty one without being created; it appears, in upper case, only
// when a commit writes it.
TEST_F(PosixFiles, AMissingFileOpensEmptyAndIsCreatedOnlyByACommit) {
  FileHandle handle = kNoFile;
  ASSERT_TRUE(files_.openRandom("indexfil.qkx", handle).ok());
  std::int64_t length = -1;
  ASSERT_TRUE(files_.fileLength(handle, length).ok());
  EXPECT_EQ(length, 0);
  std::uint8_t out[3] = {1, 2, 3};
  // The buffer starts with nonzero bytes, so the zeros must come from the read itself.
  ASSERT_TRUE(files_.read(handle, 0, out).ok());
  EXPECT_EQ(textOf(out), std::string(3, '\0'));
  EXPECT_TRUE(files_.close(handle).ok());
  EXPECT_EQ(folderEntries(folder_.path()), std::vector<std::string>{});
  // Even after a successful open and close there is nothing to remove.
  EXPECT_EQ(files_.remove("INDEXFIL.QKX").code(), 53);

  ASSERT_TRUE(replaceWhole(files_, "indexfil.qkx", "NEW").ok());
  EXPECT_EQ(folderEntries(folder_.path()), std::vector<std::string>{"INDEXFIL.QKX"});
  EXPECT_EQ(readHostFile(host("INDEXFIL.QKX")), "NEW");
  EXPECT_TRUE(files_.remove("INDEXFIL.QKX").ok());
  EXPECT_FALSE(fs::exists(host("INDEXFIL.QKX")));
}

// What can stand under a file's name. A regular file, or a link to one, is the file; anything
// else opens as a missing file, without blocking (a pipe without a writer) or endless bytes
// (/dev/zero), and its name is never removed, renamed or replaced. The checks run in a child
// process that an alarm ends should an open block.
TEST(PosixFileKinds, OnlyRegularFilesAreFiles) {
  struct Kind {
    const char* what;
    bool isFile;
    const char* dosName;
    void (*place)(const std::string& folder);
  };
  const Kind kinds[] = {
      {"regular file", true, "DIBM.QKP",
       [](const std::string& folder) { writeHostFile(folder + "/DIBM.QKP", "OLD"); }},
      {"link to a regular file", true, "DIBM.QKP",
       [](const std::string& folder) {
         writeHostFile(folder + "/real.qkp", "OLD");
         fs::create_symlink("real.qkp", folder + "/DIBM.QKP");
       }},
      {"folder", false, "DIBM.QKP",
       [](const std::string& folder) { fs::create_directory(folder + "/DIBM.QKP"); }},
      {"named pipe", false, "DIBM.QKP",
       [](const std::string& folder) { ::mkfifo((folder + "/DIBM.QKP").c_str(), 0644); }},
      {"character device", false, "D:\\ZERO", [](const std::string&) {}},
      {"link to a character device", false, "DIBM.QKP",
       [](const std::string& folder) { fs::create_symlink("/dev/zero", folder + "/DIBM.QKP"); }},
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.what);
    ScratchFolder folder;
    kind.place(folder.path());
    const std::string path = kind.dosName == std::string("DIBM.QKP") ? folder.file("DIBM.QKP")
                                                                     : std::string("/dev/zero");
    struct stat before {};
    ASSERT_EQ(::lstat(path.c_str(), &before), 0);
    DriveMap drives = DriveMap::programDirectoryOnly(folder.path());
    drives.drives['D'] = "/dev";
    const std::string name = kind.dosName;
    const std::optional<std::string> problems = runInChildProcess(
        [] {
          ::alarm(5);  // a blocked open ends the child, and the check fails
          return true;
        },
        [&]() -> std::string {
          PosixFileSystem files(drives);
          std::string found;
          const auto expect = [&found](bool holds, const std::string& what) {
            if (!holds) found += what + "; ";
          };
          FileHandle handle = kNoFile;
          Status status = files.openText(name, handle);
          std::string line;
          if (status.ok()) status = files.readLine(handle, line, 255);
          expect(kind.isFile ? status.ok() && line == "OLD" : status.code() == 53,
                 "openText gave " + std::to_string(status.code()) + " and '" + line + "'");

          std::int64_t length = -1;
          status = files.openRandom(name, handle);
          if (status.ok()) status = files.fileLength(handle, length);
          expect(status.ok() && length == (kind.isFile ? 3 : 0),
                 "openRandom gave " + std::to_string(status.code()) + ", length " +
                     std::to_string(length));
          const std::uint8_t bytes[] = {'N', 'E', 'W'};
          if (status.ok()) status = files.write(handle, 0, bytes);
          if (status.ok()) status = files.close(handle);
          expect(status.code() == (kind.isFile ? 0 : 70),
                 "the commit gave " + std::to_string(status.code()));

          status = files.appendText(name, "\r\n");
          expect(status.code() == (kind.isFile ? 0 : 70),
                 "appendText gave " + std::to_string(status.code()));
          if (!kind.isFile) {
            expect(files.rename(name, "DNEW.QKP").code() == 53, "rename did not give 53");
            expect(files.remove(name).code() == 53, "remove did not give 53");
          }
          return found;
        });
    ASSERT_TRUE(problems.has_value());
    EXPECT_EQ(*problems, "");

    // The entry is as it was; a file (where a link points) has the new contents.
    struct stat after {};
    ASSERT_EQ(::lstat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
    if (kind.isFile) {
      EXPECT_EQ(readHostFile(path), "NEW\r\n");
    }
    EXPECT_FALSE(fs::exists(folder.file("DNEW.QKP")));
  }
}

// Past the file size limit (ulimit -f) a commit fails as a full disk once SIGXFSZ is ignored,
// as the programs do, and the old file stays.
TEST_F(PosixFiles, AFileSizeLimitAtACommitIsAFullDisk) {
  writeHostFile(host("INDEXFIL.QKX"), "OLD");
  const std::optional<std::string> problems = runInChildProcess(
      [] {
        const rlimit limit{1000, 1000};
        return std::signal(SIGXFSZ, SIG_IGN) != SIG_ERR && ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
      },
      [&]() -> std::string {
        PosixFileSystem files(DriveMap::programDirectoryOnly(folder_.path()));
        const Status status = replaceWhole(files, "INDEXFIL.QKX", std::string(64 * 112, 'x'));
        return status.code() == 61 ? "" : "the commit gave " + std::to_string(status.code());
      });
  ASSERT_TRUE(problems.has_value());
  EXPECT_EQ(*problems, "");
  EXPECT_EQ(folderEntries(folder_.path()), std::vector<std::string>{"INDEXFIL.QKX"});
  EXPECT_EQ(readHostFile(host("INDEXFIL.QKX")), "OLD");
}

TEST_F(PosixFiles, OpenFailuresLeaveNoHandle) {
  // The program folder itself does not exist here, which counts as a drive that is not ready, 71.
  // A missing folder below an existing one gives 76 instead.
  PosixFileSystem noDrive(DriveMap::programDirectoryOnly(host("GONE")));
  // The handle starts at a value that is not kNoFile, and is set back before the next call, to
  // show that a failed open overwrites it.
  FileHandle handle = 5;
  EXPECT_EQ(noDrive.openRandom("X.DAT", handle).code(), 71);
  EXPECT_EQ(handle, kNoFile);
  handle = 5;
  EXPECT_EQ(files_.openRandom("\\NOSUB\\X.DAT", handle).code(), 76);
  EXPECT_EQ(handle, kNoFile);
  EXPECT_EQ(files_.openText("MISSING.HLP", handle).code(), 53);
  EXPECT_EQ(handle, kNoFile);
  fs::create_directory(host("HELP"));
  // A folder opened as a text file is reported as a missing file.
  EXPECT_EQ(files_.openText("HELP", handle).code(), 53);
  EXPECT_EQ(handle, kNoFile);
}

TEST_F(PosixFiles, ReadsBeyondTheEndGiveZeros) {
  writeHostFile(host("PRICES.QKP"), "ABC");
  FileHandle handle = kNoFile;
  ASSERT_TRUE(files_.openRandom("PRICES.QKP", handle).ok());
  std::uint8_t out[6];
  std::fill(std::begin(out), std::end(out), 0xFF);
  // From offset 1 of a three-byte file two bytes are left, B and C, and the other four of the six
  // become zeros. Offset 1000 has nothing left and gives six zeros.
  ASSERT_TRUE(files_.read(handle, 1, out).ok());
  EXPECT_EQ(textOf(out), std::string("BC\0\0\0\0", 6));
  std::fill(std::begin(out), std::end(out), 0xFF);
  ASSERT_TRUE(files_.read(handle, 1000, out).ok());
  EXPECT_EQ(textOf(out), std::string(6, '\0'));
  files_.discard(handle);
}

TEST_F(PosixFiles, WritesAreStagedUntilClose) {
  writeHostFile(host("PRICES.QKP"), "OLDOLD");
  FileHandle handle = kNoFile;
  ASSERT_TRUE(files_.openRandom("PRICES.QKP", handle).ok());
  // The later offset is written first, so the file is extended before its start is changed. Bytes
  // 6 and 7 were written by neither call and must read as zeros.
  ASSERT_TRUE(files_.write(handle, 8, bytesOf("XY")).ok());
  ASSERT_TRUE(files_.write(handle, 0, bytesOf("N")).ok());

  std::int64_t length = 0;
  ASSERT_TRUE(files_.fileLength(handle, length).ok());
  EXPECT_EQ(length, 10);
  std::uint8_t out[12];
  // Reads through the same handle see the staged bytes. Twelve are asked for and ten exist, so the
  // last two are zeros too.
  ASSERT_TRUE(files_.read(handle, 0, out).ok());
  EXPECT_EQ(textOf(out), std::string("NLDOLD\0\0XY\0\0", 12));
  EXPECT_EQ(readHostFile(host("PRICES.QKP")), "OLDOLD");

  ASSERT_TRUE(files_.close(handle).ok());
  EXPECT_EQ(readHostFile(host("PRICES.QKP")), std::string("NLDOLD\0\0XY", 10));
}

TEST_F(PosixFiles, TruncateCutsOrExtendsWithZeros) {
  writeHostFile(host("INDEXFIL.QKX"), "0123456789");
  FileHandle handle = kNoFile;
  ASSERT_TRUE(files_.openRandom("INDEXFIL.QKX", handle).ok());
  ASSERT_TRUE(files_.truncate(handle, 4).ok());
  // Extending after a cut must give zeros at 4 and 5, not the old characters 4 and 5 that the cut
  // removed.
  ASSERT_TRUE(files_.truncate(handle, 6).ok());
  ASSERT_TRUE(files_.close(handle).ok());
  EXPECT_EQ(readHostFile(host("INDEXFIL.QKX")), std::string("0123\0\0", 6));
}

TEST_F(PosixFiles, CommitReplacesTheFileAsAWholeAndKeepsItsPermissions) {
  writeHostFile(host("INDEXFIL.QKX"), "OLD CONTENTS");
  fs::permissions(host("INDEXFIL.QKX"),
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // A second name for the old file: it keeps the old bytes when the file is replaced rather
  // than written over in place.
  fs::create_hard_link(host("INDEXFIL.QKX"), host("OLDLINK"));

  ASSERT_TRUE(replaceWhole(files_, "INDEXFIL.QKX", "NEW").ok());
  EXPECT_EQ(readHostFile(host("INDEXFIL.QKX")), "NEW");
  EXPECT_EQ(readHostFile(host("OLDLINK")), "OLD CONTENTS");
  // The name now leads to a new file, so the commit has to carry the old permissions over to it.
  EXPECT_EQ(fs::status(host("INDEXFIL.QKX")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(folderEntries(folder_.path()), (std::vector<std::string>{"INDEXFIL.QKX", "OLDLINK"}));
}

TEST_F(PosixFiles, CloseWithoutChangesAndDiscardLeaveTheFileAlone) {
  writeHostFile(host("A.DAT"), "KEEP");
  // Both names share one inode. If a close replaced the file, even by one with the same bytes, the
  // equivalence check below would fail.
  fs::create_hard_link(host("A.DAT"), host("ALINK"));
  FileHandle handle = kNoFile;
  ASSERT_TRUE(files_.openRandom("A.DAT", handle).ok());
  std::uint8_t out[4];
  ASSERT_TRUE(files_.read(handle, 0, out).ok());
  ASSERT_TRUE(files_.close(handle).ok());
  ASSERT_TRUE(files_.openRandom("A.DAT", handle).ok());
  ASSERT_TRUE(files_.write(handle, 0, bytesOf("LOST")).ok());
  files_.discard(handle);

  EXPECT_EQ(readHostFile(host("A.DAT")), "KEEP");
  EXPECT_TRUE(fs::equivalent(host("A.DAT"), host("ALINK")));  // never replaced
  EXPECT_EQ(files_.close(handle).code(), 52);                 // the handle is gone
}

TEST_F(PosixFiles, ALinkedDataFileIsWrittenWhereTheLinkPoints) {
  fs::create_directory(host("real"));
  writeHostFile(host("real/prices"), "OLD");
  // The commit has to follow the link and replace its target. Replacing the name itself would turn
  // the link into a plain file and leave the target old.
  fs::create_symlink(host("real/prices"), host("DIBM.QKP"));
  ASSERT_TRUE(replaceWhole(files_, "DIBM.QKP", "NEW").ok());
  EXPECT_TRUE(fs::is_symlink(host("DIBM.QKP")));
  EXPECT_EQ(readHostFile(host("real/prices")), "NEW");
}

TEST_F(PosixFiles, AnExistingFileThatCannotBeWrittenIsOpenedReadOnlyAndNeverReplaced) {
  writeHostFile(host("INDEXFIL.QKX"), "PROTECTED");
  fs::permissions(host("INDEXFIL.QKX"), fs::perms::owner_read | fs::perms::group_read);
  fs::create_directory(host("LOCKED"));
  writeHostFile(host("LOCKED/SECRET.QKX"), "UNREADABLE");
  fs::permissions(host("LOCKED/SECRET.QKX"), fs::perms::none);
  // Permission bits do not hold back root, so the checks run as an ordinary user. The function
  // collects its findings in a string, which comes back through the helper and is checked by the
  // test itself.
  const auto problems = runAsOrdinaryUser(folder_.path(), [this] {
    std::string found;
    const auto expect = [&found](bool condition, std::string_view what) {
      if (!condition) found += std::string(what) + "; ";
    };
    PosixFileSystem files(DriveMap::programDirectoryOnly(folder_.path()));
    FileHandle handle = kNoFile;
    expect(files.openRandom("INDEXFIL.QKX", handle).ok(), "open of the read-only file failed");
    std::int64_t length = 0;
    expect(files.fileLength(handle, length).ok() && length == 9, "length is not the file's");
    std::uint8_t out[9] = {};
    expect(files.read(handle, 0, out).ok() && textOf(out) == "PROTECTED", "read differs");
    expect(files.write(handle, 0, bytesOf("CHANGED")).ok(), "write was not staged");
    // The open and the write both succeed on a protected file; the refusal comes at the close,
    // when the staged bytes should reach the disk. A caller must check that status to learn that
    // nothing was saved.
    expect(files.close(handle).is(70), "commit of a read-only file did not give 70");
    expect(readHostFile(host("INDEXFIL.QKX")) == "PROTECTED", "file changed");
    expect(folderEntries(folder_.path()) == std::vector<std::string>{"INDEXFIL.QKX", "LOCKED"},
           "temporary file left behind");

    // A missing file that could not be created: the open reports 70 and leaves nothing.
    fs::permissions(host("LOCKED"), fs::perms::owner_read | fs::perms::owner_exec);
    // The folder can be searched but not written to, so the missing name can be looked up but not
    // created. The failure comes at the open here, where a missing file in a writable folder would
    // open as empty.
    expect(files.openRandom("LOCKED\\NEW.QKX", handle).is(70), "create in a read-only folder");
    expect(handle == kNoFile, "handle after a failed open");
    expect(folderEntries(host("LOCKED")) == std::vector<std::string>{"SECRET.QKX"},
           "a file was left in the read-only folder");
    // A file that is there but cannot be read is never taken for a missing one.
    expect(files.openRandom("LOCKED\\SECRET.QKX", handle).is(255), "an unreadable file");
    return found;
  });
  // No value means the checks never ran, which is reported as a skip and not a pass.
  if (!problems) GTEST_SKIP() << "no ordinary user to run as";
  EXPECT_EQ(*problems, "");
}

// On a read-only disk the host refuses the removal of a file that is not there before it says
// that it is missing; the layer still reports it missing, and a file that is there protected.
TEST_F(PosixFiles, OnAReadOnlyDiskAMissingFileIsMissingAndAPresentOneProtected) {
  writeHostFile(host("DIBM.QKP"), "KEEP");
  const auto problems = runOnReadOnlyDisk(folder_.path(), [this] {
    std::string found;
    PosixFileSystem files(DriveMap::programDirectoryOnly(folder_.path()));
    struct Case {
      std::string_view dosName;
      int code;
    };
    // The lower-case name must still find the file that is there and give 70. A missing folder
    // keeps its own code, 76, apart from a missing file in an existing folder.
    const Case removals[] = {{"DSUN.QKP", 53}, {"dibm.qkp", 70}, {"\\NOSUB\\X.QKP", 76}};
    for (const Case& c : removals) {
      const Status status = files.remove(c.dosName);
      if (!status.is(c.code))
        found += "remove " + std::string(c.dosName) + " gave " + std::to_string(status.code()) + "; ";
    }
    // Writes of both kinds give 70: a commit over an existing file, and an append that would have
    // to create one.
    if (!replaceWhole(files, "DIBM.QKP", "NEW").is(70)) found += "commit did not give 70; ";
    if (!files.appendText("QKERRORS.LOG", "X").is(70)) found += "append did not give 70; ";
    return found;
  });
  if (!problems) GTEST_SKIP() << "no read-only mount to be had";
  EXPECT_EQ(*problems, "");
  EXPECT_EQ(readHostFile(host("DIBM.QKP")), "KEEP");
}

// Out of file descriptors, an existing file is never taken for a missing one (61, 67, 70 at an
// open) nor for a drive that is not ready: the code is one for the fatal report.
TEST_F(PosixFiles, WithoutFreeDescriptorsAnExistingFileGivesAFatalCode) {
  writeHostFile(host("INDEXFIL.QKX"), "INDEX");
  writeHostFile(host("HELP.TXT"), "HELP");
  const auto problems = runWithoutFreeDescriptors([this] {
    std::string found;
    PosixFileSystem files(DriveMap::programDirectoryOnly(folder_.path()));
    FileHandle handle = kNoFile;
    // Both kinds of open are tried, as each has its own use of 53 or of an empty file for a
    // missing name. The status must also carry the host's own error text.
    const Status random = files.openRandom("INDEXFIL.QKX", handle);
    if (!random.is(255)) found += "open gave " + std::to_string(random.code()) + "; ";
    if (random.context().find("Too many open files") == std::string::npos)
      found += "no host text in \"" + random.context() + "\"; ";
    const Status text = files.openText("HELP.TXT", handle);
    if (!text.is(255)) found += "text open gave " + std::to_string(text.code()) + "; ";
    return found;
  });
  // Failing to set up the condition fails the test here, while the two tests before it skip.
  ASSERT_TRUE(problems.has_value()) << "could not use up the descriptors";
  EXPECT_EQ(*problems, "");
}

TEST(HostFailureAtOpen, GivesTheFatalCodeOnlyForWantOfDescriptors) {
  struct Case {
    int errnoValue;
    bool isFolder;
    int code;
  };
  // The general mapping turns EMFILE and ENFILE into 67, but at an open they become 255, for a
  // folder too. The other errors in this table keep the codes of the general mapping.
  const Case cases[] = {{EMFILE, false, 255}, {ENFILE, false, 255}, {EMFILE, true, 255},
                        {ENOENT, false, 53},  {ENOENT, true, 76},   {EACCES, false, 70},
                        {ENOSPC, false, 61},  {EIO, false, 71}};
  for (const Case& c : cases)
    EXPECT_EQ(hostFailureAtOpen(c.errnoValue, {"open X"}, c.isFolder).code(), c.code)
        << "errno " << c.errnoValue;
}

// Before its first write in a folder the layer removes the temporary files of writes killed
// before it started, and nothing else: not a newer one, not other hidden files, not elsewhere.
TEST_F(PosixFiles, StaleTemporaryFilesGoBeforeTheFirstWriteInTheirFolder) {
  fs::create_directory(host("SUB"));
  const auto past = fs::file_time_type::clock::now() - std::chrono::hours(1);
  // The first three names have the form of a temporary file: a dot, a file name, then .tmp. The
  // last three each lack a part of it, so they must survive although they are just as old.
  for (const char* name : {".DIBM.QKP.tmp", ".INDEXFIL.QKX.tmp", "SUB/.DSUN.QKP.tmp",
                           ".profile", "DIBM.tmp", ".tmp"}) {
    writeHostFile(host(name), "OLD");
    fs::last_write_time(host(name), past);
  }
  // The layer is built after the old files were dated an hour back and before the newer one is
  // written, since its start decides which temporary files are stale.
  PosixFileSystem files(DriveMap::programDirectoryOnly(folder_.path()));
  writeHostFile(host(".DNEW.QKP.tmp"), "another writer's, newer than the start");
  fs::last_write_time(host(".DNEW.QKP.tmp"), fs::file_time_type::clock::now() + std::chrono::hours(1));

  FileHandle handle = kNoFile;
  ASSERT_TRUE(files.openRandom("DIBM.QKP", handle).ok());
  ASSERT_TRUE(files.close(handle).ok());  // nothing written: no write in the folder yet
  EXPECT_TRUE(fs::exists(host(".DIBM.QKP.tmp")));

  // This first write clears the folder of WIBM.QKP, including temporary files that belong to other
  // names. SUB is left alone until something is written there.
  ASSERT_TRUE(replaceWhole(files, "WIBM.QKP", "NEW").ok());
  EXPECT_EQ(folderEntries(folder_.path()),
            (std::vector<std::string>{".DNEW.QKP.tmp", ".profile", ".tmp", "DIBM.tmp", "SUB",
                                      "WIBM.QKP"}));
  EXPECT_EQ(folderEntries(host("SUB")), std::vector<std::string>{".DSUN.QKP.tmp"});
  ASSERT_TRUE(replaceWhole(files, "SUB\\DSUN.QKP", "NEW").ok());
  EXPECT_EQ(folderEntries(host("SUB")), std::vector<std::string>{"DSUN.QKP"});
}

TEST_F(PosixFiles, RenameNeverReplacesAFile) {
  writeHostFile(host("WIBM.QKP"), "WEEKLY");
  writeHostFile(host("dsun.qkp"), "SUN");
  fs::create_directory(host("SUB"));

  struct Case {
    std::string_view from;
    std::string_view to;
    int code;
  };
  // Names are compared without regard to letter case, so the upper-case target collides with the
  // lower-case dsun.qkp on the host. The same rule makes a rename that changes nothing but the
  // case fail with 58.
  const Case failures[] = {
      {"WIBM.QKP", "DSUN.QKP", 58},  // the target exists in another letter case
      {"WIBM.QKP", "wibm.qkp", 58},  // a name for itself
      {"DMISSING.QKP", "DNEW.QKP", 53},
      {"WIBM.QKP", "\\NOSUB\\DNEW.QKP", 76},
  };
  for (const Case& c : failures)
    EXPECT_EQ(files_.rename(c.from, c.to).code(), c.code) << c.from << " -> " << c.to;
  EXPECT_EQ(readHostFile(host("WIBM.QKP")), "WEEKLY");
  EXPECT_EQ(readHostFile(host("dsun.qkp")), "SUN");

  // The source is found in another letter case, and the target is created in upper case in the
  // other folder.
  ASSERT_TRUE(files_.rename("wibm.qkp", "SUB\\dibm.qkp").ok());
  EXPECT_EQ(readHostFile(host("SUB/DIBM.QKP")), "WEEKLY");
  EXPECT_FALSE(fs::exists(host("WIBM.QKP")));
}

TEST_F(PosixFiles, AppendTextCreatesAndExtendsAFile) {
  ASSERT_TRUE(files_.appendText("QKERRORS.LOG", "FIRST\r\n").ok());
  // The other spelling must extend the first file. On a host that tells letter cases apart, a
  // plain open by this name would start a second one.
  ASSERT_TRUE(files_.appendText("qkerrors.log", "SECOND\r\n").ok());
  EXPECT_EQ(readHostFile(host("QKERRORS.LOG")), "FIRST\r\nSECOND\r\n");
  EXPECT_EQ(files_.appendText("\\NOSUB\\QKERRORS.LOG", "X").code(), 76);
}

// One case for both the file layer and the bare line reader. The length limit is in bytes and
// applies to the part of each line that is kept; the rest of a longer line is skipped, not
// returned as a further line.
struct TextCase {
  std::string_view what;
  std::string_view bytes;
  std::size_t maxLength;
  std::vector<std::string> lines;
};

// A hex escape in C++ takes in every hex digit that follows it, so text placed right after one
// must not begin with a digit or a letter from A to F; ONE, MORE and O are fine. Split the literal
// where such a text is needed.
const TextCase kTextCases[] = {
    {"CR LF", "ONE\r\nTWO\r\n", 255, {"ONE", "TWO"}},
    {"LF and no end on the last line", "ONE\nTWO", 255, {"ONE", "TWO"}},
    {"lone CR", "ONE\rTWO\r\n", 255, {"ONE", "TWO"}},
    {"empty lines", "\r\n\n\r\n", 255, {"", "", ""}},
    {"Ctrl-Z inside a line", "ONE\r\nTW\x1AO\r\nTHREE\r\n", 255, {"ONE", "TW"}},
    {"Ctrl-Z after the last line", "ONE\r\n\x1A\r\nMORE\r\n", 255, {"ONE"}},
    {"byte-order mark", "\xEF\xBB\xBFONE\r\n", 255, {"ONE"}},
    {"byte-order mark alone", "\xEF\xBB\xBF", 255, {}},
    {"mark not at the start", "A\r\n\xEF\xBB\xBF\r\n", 255, {"A", "\xEF\xBB\xBF"}},
    {"shorter than a mark", "AB", 255, {"AB"}},
    {"empty file", "", 255, {}},
    {"long line cut, rest skipped", "ABCDEFGH\r\nIJ\r\n", 5, {"ABCDE", "IJ"}},
    {"cut exactly at the bound", "ABCDE\r\nFGHIJK\r\n", 5, {"ABCDE", "FGHIJ"}},
    {"PC characters unchanged", "\x82t\xE9\xFF\r\n", 255, {"\x82t\xE9\xFF"}},
};

std::vector<std::string> readAllLines(FileSystem& files, FileHandle handle, std::size_t maxLength,
                                      std::string& problems) {
  std::vector<std::string> lines;
  // Stops after 100 lines if the end is never reported, so a broken end test gives a wrong list
  // and not a hang.
  for (int guard = 0; !files.endOfFile(handle) && guard < 100; ++guard) {
    std::string line;
    if (!files.readLine(handle, line, maxLength).ok()) problems += "a read failed; ";
    lines.push_back(line);
  }
  // Reading on at the end must succeed and clear the line, so the variable starts with text that
  // would be noticed if it stayed.
  std::string line = "stale";
  if (!files.readLine(handle, line, maxLength).ok() || !line.empty())
    problems += "reading at the end is not an empty line; ";
  return lines;
}

TEST_F(PosixFiles, TextLinesEndWithCrLfOrLfAndStopAtCtrlZ) {
  for (const TextCase& c : kTextCases) {
    writeHostFile(host("IMPORT.TXT"), c.bytes);
    FileHandle handle = kNoFile;
    ASSERT_TRUE(files_.openText("import.txt", handle).ok()) << c.what;
    std::string problems;
    EXPECT_EQ(readAllLines(files_, handle, c.maxLength, problems), c.lines) << c.what;
    EXPECT_EQ(problems, "") << c.what;
    EXPECT_TRUE(files_.close(handle).ok()) << c.what;
  }
}

// The same rules hold wherever the reads of the file happen to split it.
TEST(TextLineReader, SplitsTheSameAcrossReadBoundaries) {
  for (const TextCase& c : kTextCases) {
    // With chunks of one byte, CR and LF arrive in separate reads and the byte-order mark in
    // three. The reader must carry its state across calls to give the same lines for each size.
    for (std::size_t chunk = 1; chunk <= 4; ++chunk) {
      std::string_view rest = c.bytes;
      TextLineReader reader(
          [&rest, chunk](std::span<std::uint8_t> buffer, std::size_t& got) {
            // No more than the chunk, the buffer or the remaining text is handed over. Once the
            // text is used up the count is 0 with a successful status, which the reader takes as
            // the end.
            got = std::min({chunk, buffer.size(), rest.size()});
            std::copy_n(rest.begin(), got, buffer.begin());
            rest.remove_prefix(got);
            return Status::success();
          },
          3);
      std::vector<std::string> lines;
      for (int guard = 0; !reader.atEnd() && guard < 100; ++guard) {
        std::string line;
        ASSERT_TRUE(reader.readLine(line, c.maxLength).ok());
        lines.push_back(line);
      }
      EXPECT_EQ(lines, c.lines) << c.what << ", chunks of " << chunk;
    }
  }
}

TEST(TextLineReader, AReadFailureIsReportedOnceAndReadingGoesOn) {
  int calls = 0;
  TextLineReader reader([&calls](std::span<std::uint8_t> buffer, std::size_t& got) {
    ++calls;
    got = 0;
    if (calls == 2) return Status::failure(71, "drive door open");
    // The script of the source: a whole line, then a failure, then TWO without a line end, then
    // nothing more. The failure falls between two lines, so neither of them may lose characters.
    const std::string_view bytes = calls == 1 ? "ONE\r\n" : calls == 3 ? "TWO" : "";
    got = bytes.size();
    std::copy(bytes.begin(), bytes.end(), buffer.begin());
    return Status::success();
  });
  std::string line;
  ASSERT_TRUE(reader.readLine(line, 255).ok());
  EXPECT_EQ(line, "ONE");
  EXPECT_FALSE(reader.atEnd());  // the failure waits for the next read
  EXPECT_EQ(reader.readLine(line, 255).code(), 71);
  // The line is cleared by the failed read, so the caller cannot take ONE for a second line.
  EXPECT_EQ(line, "");
  ASSERT_TRUE(reader.readLine(line, 255).ok());
  EXPECT_EQ(line, "TWO");
  EXPECT_TRUE(reader.atEnd());
}

TEST_F(PosixFiles, FaultsHitOnlyTheNamedFile) {
  writeHostFile(host("DIBM.QKP"), "I");
  writeHostFile(host("DSUN.QKP"), "S");
  Fault fault = failing(FileOperation::kRead, 71, 1, true);
  // Limits the fault to names that contain SUN. The other file is read first and must come through
  // untouched, and the count of fired faults must not include it.
  fault.nameContains = "SUN";
  faults_.add(fault);
  EXPECT_EQ(readWhole(files_, "DIBM.QKP"), "I");
  EXPECT_EQ(readWhole(files_, "DSUN.QKP"), "<cannot read>");
  EXPECT_EQ(faults_.fired(), 1);
}

// Every call of each operation fails in turn, once and for ever, with each code the programs
// trap. Each run must end in success or in that code, with both files whole: old or new.
TEST_F(PosixFiles, EveryFailingCallLeavesEachFileOldOrNew) {
  const FileOperation operations[] = {FileOperation::kOpenRandom, FileOperation::kFileLength,
                                      FileOperation::kRead,       FileOperation::kTruncate,
                                      FileOperation::kWrite,      FileOperation::kCommit};
  // The index grows from 64 to 192 bytes and the history shrinks from 96 to 32, so both directions
  // of a length change are covered. Each version repeats its own letter, so a mixture of old and
  // new bytes equals neither.
  const std::string oldIndex(64, 'i');
  const std::string newIndex(192, 'I');
  const std::string oldHistory(96, 'h');
  const std::string newHistory(32, 'H');
  for (const FileOperation operation : operations) {
    for (const int code : {61, 67, 70, 71}) {
      for (const bool forever : {false, true}) {
        // The loop has no upper bound. It moves the fault one call further each time until the two
        // writes finish before reaching it, so it covers however many calls the operation makes.
        for (int call = 1;; ++call) {
          SCOPED_TRACE(::testing::Message()
                       << "operation " << static_cast<int>(operation) << " code " << code
                       << (forever ? " for ever" : " once") << " from call " << call);
          // Both files are put back to their old contents before each run, because the run before
          // may have replaced one or both.
          writeHostFile(host("INDEXFIL.QKX"), oldIndex);
          writeHostFile(host("DIBM.QKP"), oldHistory);
          faults_.clear();
          faults_.add(failing(operation, code, call, forever));

          Status status = replaceWhole(files_, "INDEXFIL.QKX", newIndex);
          // The history is written only after the index succeeded, so a new history beside an old
          // index would mean that a failed commit was reported as a success.
          if (status.ok()) status = replaceWhole(files_, "DIBM.QKP", newHistory);

          const std::string index = readHostFile(host("INDEXFIL.QKX"));
          const std::string history = readHostFile(host("DIBM.QKP"));
          EXPECT_TRUE(index == oldIndex || index == newIndex);
          EXPECT_TRUE(history == oldHistory || history == newHistory);
          EXPECT_TRUE(history == oldHistory || index == newIndex);  // written in that order
          EXPECT_EQ(folderEntries(folder_.path()),
                    (std::vector<std::string>{"DIBM.QKP", "INDEXFIL.QKX"}));
          // No fault fired, so this was an undisturbed run: both files must be new and the search
          // for this operation is complete. Ending at call 1 would mean that nothing had been
          // tested.
          if (faults_.fired() == 0) {
            EXPECT_GT(call, 1) << "the operation never consulted the fault plan";
            EXPECT_TRUE(status.ok()) << status.context();
            EXPECT_EQ(index, newIndex);
            EXPECT_EQ(history, newHistory);
            break;
          }
          EXPECT_EQ(status.code(), code) << status.context();
          // Stops at the first combination that fails, as the later ones would probably repeat the
          // same messages many times.
          if (HasFailure()) return;
        }
      }
    }
  }
}

// Held writes: each new file waits beside the old one until the commit, which puts them in
// place in their order. A commit that fails at one file leaves those before it new, that one
// and those after it old; the next commit goes on from it, or the held writes are dropped.
TEST_F(PosixFiles, HeldWritesReachTheirFilesAtTheCommitInTheirOrder) {
  struct Case {
    const char* what;
    const char* failing;  // the file whose commit fails once, or nullptr
    int position;         // its place among the held writes (the call of the fault)
    bool drop;            // after the failure: give the rest up instead of committing again
    const char* afterFailure;  // which files are new after the failed commit ("" for none)
    const char* atEnd;         // which files are new at the end
  };
  const Case cases[] = {
      {"committed whole", nullptr, 0, false, "ABC", "ABC"},
      {"the second fails, then the commit again", "DB", 2, false, "A", "ABC"},
      {"the second fails, the rest dropped", "DB", 2, true, "A", "A"},
      {"the first fails, the rest dropped", "DA", 1, true, "", ""},
  };
  const std::string names[] = {"DA.QKP", "DB.QKP", "DC.QKP"};
  // Gives the second letter of each file that holds its new text, so AC would mean that DA and DC
  // are new and DB is old.
  const auto newFiles = [&] {
    std::string which;
    for (const std::string& name : names)
      if (readHostFile(host(name)) == "NEW " + name) which += name[1];
    return which;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& name : names) writeHostFile(host(name), "OLD");
    faults_.clear();
    if (c.failing) {
      // The call number counts the commits of all held files, not just those of the named one. DB
      // is second in line, so its fault needs 2.
      Fault fault = failing(FileOperation::kCommitHeld, 71, c.position, false);
      fault.nameContains = c.failing;
      faults_.add(fault);
    }
    files_.holdCommits();
    for (const std::string& name : names) ASSERT_TRUE(replaceWhole(files_, name, "NEW " + name).ok());
    EXPECT_EQ(newFiles(), "") << "nothing in place before the commit";
    // The complete new contents are already on disk under the temporary name, though the real name
    // still leads to the old file.
    EXPECT_EQ(readHostFile(temporaryFileFor(host("DB.QKP"))), "NEW DB.QKP");

    std::string failedName;
    const Status status = files_.commitHeld(failedName);
    EXPECT_EQ(newFiles(), c.afterFailure);
    if (c.failing) {
      EXPECT_EQ(status.code(), 71);
      // The commit reports the file it stopped at, in full, so the caller can name it to the user.
      EXPECT_EQ(failedName, std::string(c.failing) + ".QKP");
      if (c.drop) {
        files_.dropHeld();
      } else {
        // The fault was for one call, so the second commit goes through. DA is already in place,
        // and the commit goes on with DB and DC.
        EXPECT_TRUE(files_.commitHeld(failedName).ok());
      }
    } else {
      EXPECT_TRUE(status.ok()) << status.context();
    }
    EXPECT_EQ(newFiles(), c.atEnd);
    EXPECT_EQ(folderEntries(folder_.path()), (std::vector<std::string>{"DA.QKP", "DB.QKP", "DC.QKP"}))
        << "no temporary file left";
    // Holding has ended: the next write is in place at its close.
    ASSERT_TRUE(replaceWhole(files_, "DC.QKP", "LAST").ok());
    EXPECT_EQ(readHostFile(host("DC.QKP")), "LAST");
  }
}

// A write goes only into the folder its file was read from: a folder renamed away gives 76,
// another folder made under its name gives 34, and in neither case does anything land there,
// by a handle opened before or after the change. Once the folder is back, writes go through.
TEST_F(PosixFiles, AWriteGoesOnlyIntoTheFolderItsFileWasReadFrom) {
  fs::create_directory(host("DATA"));
  writeHostFile(host("DATA/DIBM.QKP"), "OLD");
  ASSERT_EQ(readWhole(files_, "\\DATA\\DIBM.QKP"), "OLD");
  const auto stageNew = [&](FileHandle& handle) {
    ASSERT_TRUE(files_.openRandom("\\DATA\\DIBM.QKP", handle).ok());
    ASSERT_TRUE(files_.truncate(handle, 0).ok());
    ASSERT_TRUE(files_.write(handle, 0, bytesOf("NEW")).ok());
  };

  FileHandle before = kNoFile;
  stageNew(before);
  fs::rename(host("DATA"), host("AWAY"));
  EXPECT_EQ(files_.close(before).code(), error::kPathNotFound);

  fs::create_directory(host("DATA"));
  stageNew(before);
  fs::remove(host("DATA"));
  fs::create_directory(host("DATA"));
  EXPECT_EQ(files_.close(before).code(), error::kWrongDisk) << "opened before the change";
  FileHandle after = kNoFile;
  stageNew(after);
  EXPECT_EQ(files_.close(after).code(), error::kWrongDisk) << "opened after the change";
  EXPECT_EQ(replaceWhole(files_, "\\DATA\\OTHER.QKP", "NEW").code(), error::kWrongDisk);
  EXPECT_EQ(folderEntries(host("DATA")), std::vector<std::string>{}) << "nothing in the new folder";
  EXPECT_EQ(readHostFile(host("AWAY/DIBM.QKP")), "OLD");

  fs::rename(host("DATA"), host("NEWER"));
  fs::rename(host("AWAY"), host("DATA"));
  ASSERT_TRUE(replaceWhole(files_, "\\DATA\\DIBM.QKP", "NEW").ok());
  EXPECT_EQ(readHostFile(host("DATA/DIBM.QKP")), "NEW");

  // A held write is put in place only in its folder: the commit fails while another folder is
  // there, and goes through once the folder is back.
  files_.holdCommits();
  ASSERT_TRUE(replaceWhole(files_, "\\DATA\\DIBM.QKP", "HELD").ok());
  fs::rename(host("DATA"), host("AWAY"));
  fs::create_directory(host("DATA"));
  std::string failedName;
  EXPECT_EQ(files_.commitHeld(failedName).code(), error::kWrongDisk);
  EXPECT_EQ(failedName, "\\DATA\\DIBM.QKP");
  EXPECT_EQ(folderEntries(host("DATA")), std::vector<std::string>{});
  fs::remove(host("DATA"));
  fs::rename(host("AWAY"), host("DATA"));
  EXPECT_TRUE(files_.commitHeld(failedName).ok());
  EXPECT_EQ(readHostFile(host("DATA/DIBM.QKP")), "HELD");
  EXPECT_EQ(folderEntries(host("DATA")), std::vector<std::string>{"DIBM.QKP"}) << "no temporary file left";
}

// A held file that is opened, renamed or removed again is committed first, so that the call
// meets the new contents; a layer that goes away with writes held leaves the old files.
TEST_F(PosixFiles, AHeldFileTouchedAgainIsCommittedFirst) {
  for (const char* name : {"DA.QKP", "DB.QKP"}) writeHostFile(host(name), "OLD");
  files_.holdCommits();
  ASSERT_TRUE(replaceWhole(files_, "DA.QKP", "NEW").ok());
  EXPECT_EQ(readHostFile(host("DA.QKP")), "OLD");
  // Reading through the layer, even in another letter case, opens the held file and so puts it in
  // place first. The host check one line above shows that nothing else had done so.
  EXPECT_EQ(readWhole(files_, "da.qkp"), "NEW");
  EXPECT_EQ(readHostFile(host("DA.QKP")), "NEW");

  // Holding is still on after that forced commit, so this write is held again, and the rename has
  // to put it in place before moving the file.
  ASSERT_TRUE(replaceWhole(files_, "DA.QKP", "NEWER").ok());
  ASSERT_TRUE(files_.rename("DA.QKP", "DC.QKP").ok());
  EXPECT_EQ(readHostFile(host("DC.QKP")), "NEWER");

  ASSERT_TRUE(replaceWhole(files_, "DB.QKP", "NEW").ok());
  // A held write that outlived the removal could bring the file back at a later commit. The folder
  // listing checks both for that and for a leftover temporary file.
  ASSERT_TRUE(files_.remove("DB.QKP").ok());
  EXPECT_EQ(folderEntries(folder_.path()), std::vector<std::string>{"DC.QKP"}) << "not written back";

  {
    PosixFileSystem layer(DriveMap::programDirectoryOnly(folder_.path()));
    layer.holdCommits();
    // The layer goes out of scope with this write still held. Its end must drop the write and
    // remove the temporary file, not commit it.
    ASSERT_TRUE(replaceWhole(layer, "DC.QKP", "GONE").ok());
  }
  EXPECT_EQ(readHostFile(host("DC.QKP")), "NEWER");
  EXPECT_EQ(folderEntries(folder_.path()), std::vector<std::string>{"DC.QKP"});
}

// A write killed after any number of bytes of the new contents leaves the old file, and the
// next write completes whatever the killed one left behind.
TEST_F(PosixFiles, AWriteStoppedAtAnyByteLeavesTheOldFile) {
  const std::string oldBytes = "OLD CONTENTS";
  const std::string newBytes(40, 'N');
  const std::string temporary = temporaryFileFor(host("DIBM.QKP"));
  // A crash cuts the write off with no chance to tidy up; a plain failure leaves the layer
  // running, so it can remove its temporary file.
  for (const bool crash : {true, false}) {
    // The new contents are 40 bytes long. The range starts at -1, before the temporary file
    // exists, takes in 0 with the file still empty, and ends past the full length, where every
    // byte is written but the old file is not yet replaced.
    for (std::int64_t afterBytes = -1; afterBytes <= 41; ++afterBytes) {
      SCOPED_TRACE(::testing::Message() << (crash ? "crash" : "failure") << " after " << afterBytes);
      writeHostFile(host("DIBM.QKP"), oldBytes);
      faults_.clear();
      Fault fault = failing(FileOperation::kCommit, 61, 1, false);
      fault.afterBytes = afterBytes;
      fault.crash = crash;
      faults_.add(fault);
      EXPECT_EQ(replaceWhole(files_, "DIBM.QKP", newBytes).code(), 61);

      // A new layer takes the place of a restarted program, with none of the state of the one that
      // was stopped.
      PosixFileSystem afterRestart(DriveMap::programDirectoryOnly(folder_.path()));
      EXPECT_EQ(readWhole(afterRestart, "DIBM.QKP"), oldBytes);
      // After a crash the temporary file holds exactly the bytes written so far. At 41 the
      // substring is just the whole 40 bytes, since a count beyond the end is cut to what is
      // there.
      if (crash && afterBytes >= 0) {
        EXPECT_EQ(readHostFile(temporary),
                  newBytes.substr(0, static_cast<std::size_t>(afterBytes)));
      } else {
        EXPECT_FALSE(fs::exists(temporary));
      }

      // The next write must succeed whether or not a partial temporary file is in its way, and
      // leave none behind.
      ASSERT_TRUE(replaceWhole(afterRestart, "DIBM.QKP", newBytes).ok());
      EXPECT_EQ(readHostFile(host("DIBM.QKP")), newBytes);
      EXPECT_FALSE(fs::exists(temporary));
    }
  }
}

}  // namespace
}  // namespace qk
