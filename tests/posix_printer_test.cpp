/*
 * Checks the host printer against real files, pipes and devices in a scratch folder. What lies at
 * the spool name decides the outcome: a plain file is appended to, a link leads to its target, and
 * a named pipe depends on its reader. A test puts that object in place first, then opens, prints
 * and closes, and compares the bytes that arrived or the device code in the Status. Failures are
 * provoked for real, with /dev/full, a file size limit, readers that leave or stall, an end signal
 * and a read-only folder.
 */
#include "platform/posix_printer.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <thread>

#include "platform/fake/ordinary_user.h"
#include "platform/fake/scratch_folder.h"
#include "platform/terminal_signals.h"

namespace qk {
namespace {

namespace fs = std::filesystem;

// A missing file also reads as empty, so tests that care about absence ask fs::exists instead.
std::string readHostFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeHostFile(const std::string& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Reads until the end of the pipe or an error. With a non-blocking reader, an empty pipe whose
// writer is still open ends the loop too, so close the printer before draining.
std::string drain(int fd) {
  std::string bytes;
  char buffer[4096];
  ssize_t got = 0;
  while ((got = ::read(fd, buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<std::size_t>(got));
  return bytes;
}

class PosixPrinterTest : public ::testing::Test {
 protected:
  std::string spool() const { return folder_.file(kPrinterSpoolName); }
  void makePipe() { ASSERT_EQ(::mkfifo(spool().c_str(), 0600), 0) << std::strerror(errno); }
  // A reader of the pipe that reads nothing until asked.
  int openReader() const { return ::open(spool().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); }

  ScratchFolder folder_;
};

TEST(DeviceErrorFromErrno, EveryHostErrorIsADeviceCode) {
  struct Case {
    int errnoValue;
    int code;
  };
  // ENXIO is what a non-blocking open of a pipe without a reader gives, and EAGAIN what a full
  // pipe gives, so both count as a printer that does not answer. Lack of room, quota or permitted
  // file size counts as paper running out, and the remaining values as a fault.
  const Case cases[] = {
      {ENXIO, error::kDeviceTimeout},  {EAGAIN, error::kDeviceTimeout},
      {ETIMEDOUT, error::kDeviceTimeout}, {ENOSPC, error::kOutOfPaper},
      {EDQUOT, error::kOutOfPaper},    {EFBIG, error::kOutOfPaper},
      {EPIPE, error::kDeviceFault},    {EACCES, error::kDeviceFault},
      {EROFS, error::kDeviceFault},    {ENOENT, error::kDeviceFault},
      {EIO, error::kDeviceFault},      {EMFILE, error::kDeviceFault},
      {EISDIR, error::kDeviceFault},
  };
  for (const Case& c : cases)
    EXPECT_EQ(deviceErrorFromErrno(c.errnoValue), c.code) << std::strerror(c.errnoValue);
}

TEST_F(PosixPrinterTest, TextGoesAfterWhatTheSpoolFileHeld) {
  writeHostFile(spool(), "EARLIER\r\n");
  PosixPrinter printer(folder_.path());
  ASSERT_TRUE(printer.open().ok());
  ASSERT_TRUE(printer.print("LATER\n\f").ok());
  ASSERT_TRUE(printer.close().ok());
  // The earlier text survives, the line feed gains a carriage return, and the form feed passes
  // unchanged.
  EXPECT_EQ(readHostFile(spool()), "EARLIER\r\nLATER\r\n\f");
}

TEST_F(PosixPrinterTest, ALinkedSpoolFilePrintsIntoItsTarget) {
  const std::string target = folder_.file("real-printer");
  writeHostFile(target, "");
  fs::create_symlink(target, spool());
  PosixPrinter printer(folder_.path());
  ASSERT_TRUE(printer.open().ok());
  ASSERT_TRUE(printer.print("TO THE DEVICE\n").ok());
  ASSERT_TRUE(printer.close().ok());
  // Reading the target, not the spool name, shows that the link was followed and not replaced by a
  // new file.
  EXPECT_EQ(readHostFile(target), "TO THE DEVICE\r\n");
}

TEST_F(PosixPrinterTest, ASpoolWithNoRoomLeftIsOutOfPaper) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this host";
  // /dev/full opens normally and fails writes with ENOSPC, so the error belongs to print() and not
  // to open().
  fs::create_symlink("/dev/full", spool());
  PosixPrinter printer(folder_.path());
  ASSERT_TRUE(printer.open().ok());
  EXPECT_EQ(printer.print("NO ROOM\n").code(), error::kOutOfPaper);
  EXPECT_TRUE(printer.close().ok());
}

TEST_F(PosixPrinterTest, APipeWithAReaderGetsTheText) {
  makePipe();
  // The reader has to exist before open(), which reports a timeout on a pipe without one.
  // O_NONBLOCK lets this end open without waiting for a writer.
  const int reader = openReader();
  ASSERT_GE(reader, 0);
  PosixPrinter printer(folder_.path());
  ASSERT_TRUE(printer.open().ok());
  ASSERT_TRUE(printer.print("PIPED\n\f").ok());
  ASSERT_TRUE(printer.close().ok());
  EXPECT_EQ(drain(reader), "PIPED\r\n\f");
  ::close(reader);
}

TEST_F(PosixPrinterTest, APipeWithoutAReaderTimesOutAtOnce) {
  makePipe();
  PosixPrinter printer(folder_.path());
  EXPECT_EQ(printer.open().code(), error::kDeviceTimeout);
  // The failed open left the printer closed, so the code changes from timeout to fault.
  EXPECT_EQ(printer.print("NOBODY\n").code(), error::kDeviceFault);  // not open
}

TEST_F(PosixPrinterTest, AReaderThatGoesAwayIsADeviceFaultNotTheEnd) {
  makePipe();
  const int reader = openReader();
  ASSERT_GE(reader, 0);
  PosixPrinter printer(folder_.path());
  ASSERT_TRUE(printer.open().ok());
  // Succeeds although nobody has read yet: the few bytes fit in the buffer of the pipe.
  ASSERT_TRUE(printer.print("FIRST\n").ok());
  ::close(reader);
  // A broken pipe must come back as a code, never as the signal that ends the process.
  EXPECT_EQ(printer.print("SECOND\n").code(), error::kDeviceFault);
  EXPECT_TRUE(printer.close().ok());
}

TEST_F(PosixPrinterTest, AReaderThatTakesNothingTimesOutAfterTheBound) {
  makePipe();
  // Kept open until after the print. Closing it earlier would turn the expected timeout into a
  // broken pipe.
  const int reader = openReader();
  ASSERT_GE(reader, 0);
  PosixPrinter printer(folder_.path(), /*writeBoundMs=*/20);
  ASSERT_TRUE(printer.open().ok());
  // Far more than a pipe holds, so the write has to wait for the reader.
  EXPECT_EQ(printer.print(std::string(4 << 20, 'X')).code(), error::kDeviceTimeout);
  EXPECT_TRUE(printer.close().ok());
  ::close(reader);
}

// SIGTERM or SIGHUP while the printer takes nothing: the wait ends at once, not at its bound,
// so that the program can end.
TEST_F(PosixPrinterTest, AnEndSignalCutsAWaitForThePrinterShort) {
  makePipe();
  const int reader = openReader();
  ASSERT_GE(reader, 0);
  // Made before the signal is raised, since the default action of SIGTERM would end the test
  // process.
  TerminalSignals signals;
  ASSERT_TRUE(signals.ok());
  PosixPrinter printer(folder_.path(), /*writeBoundMs=*/60000);
  ASSERT_TRUE(printer.open().ok());
  // Printing runs on its own thread, so that this one can raise the signal and time the result.
  std::future<Status> printing = std::async(std::launch::async, [&printer] {
    return printer.print(std::string(4 << 20, 'X'));
  });
  // Gives the print time to fill the pipe and start waiting.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::raise(SIGTERM);
  // Five seconds is far below the bound of 60, so a wait that ignored the signal is still
  // unfinished here.
  const bool cutShort = printing.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
  ::close(reader);  // ends the write in any case
  EXPECT_TRUE(cutShort);
  // A closed reader leads to this code as well, so cutShort is what proves that the signal ended
  // the wait.
  EXPECT_EQ(printing.get().code(), error::kDeviceFault);
  EXPECT_TRUE(printer.close().ok());
}

TEST_F(PosixPrinterTest, ChartPicturesTakeTheLowestFreeNumberInAnyCase) {
  writeHostFile(folder_.file("Chart999.png"), "stray");
  PosixPrinter printer(folder_.path());
  std::string name;
  ASSERT_TRUE(printer.printChartPicture("first", name).ok());
  EXPECT_EQ(name, "CHART001.PNG") << "a stray CHART999.PNG alone";

  // Now 1, 2 and 4 are taken, whatever the case of their names: the next picture fills the gap at
  // 3, and the one after it skips 4 and becomes 5.
  writeHostFile(folder_.file("chart002.png"), "old");
  writeHostFile(folder_.file("CHART004.PNG"), "old");
  // The carriage return, line feed and \x1A in these bytes must arrive untouched: a picture gets
  // no line end translation.
  ASSERT_TRUE(printer.printChartPicture("\x89PNG\r\n\x1A\n", name).ok());
  EXPECT_EQ(name, "CHART003.PNG");
  EXPECT_EQ(readHostFile(folder_.file(name)), "\x89PNG\r\n\x1A\n");
  ASSERT_TRUE(printer.printChartPicture("next", name).ok());
  EXPECT_EQ(name, "CHART005.PNG");
  EXPECT_EQ(readHostFile(folder_.file("chart002.png")), "old");
  EXPECT_EQ(readHostFile(folder_.file("Chart999.png")), "stray");
  EXPECT_FALSE(fs::exists(folder_.file("CHART002.PNG"))) << "no case twin of a taken number";
}

// Files of this process may grow to `bytes` only, while it lives; beyond, a write fails with
// EFBIG instead of raising SIGXFSZ.
class FileSizeLimit {
 public:
  // The signal is ignored before the limit drops, so no write can meet the low limit with the
  // default action in force. Changing just the soft limit lets an ordinary process raise it again
  // later.
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    previousHandler_ = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = saved_;
    limited.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limited);
  }
  // Undone in reverse: the limit goes back up before the old handler returns.
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::signal(SIGXFSZ, previousHandler_);
  }

 private:
  struct rlimit saved_ {};
  sighandler_t previousHandler_ = SIG_DFL;
};

TEST_F(PosixPrinterTest, APictureOrTextThatDoesNotFitIsOutOfPaperAndAHalfPictureIsRemoved) {
  PosixPrinter printer(folder_.path());
  std::string name;
  Status picture;
  Status text;
  {
    // The limit covers the whole process, so the results are kept in variables and checked after
    // the block has lifted it.
    const FileSizeLimit limit(16);
    picture = printer.printChartPicture(std::string(64, 'P'), name);
    // If open() failed, text would keep its initial value and the check for its code below would
    // fail.
    if (printer.open().ok()) text = printer.print(std::string(64, 'T'));
  }
  EXPECT_EQ(picture.code(), error::kOutOfPaper);
  EXPECT_TRUE(name.empty());
  EXPECT_FALSE(fs::exists(folder_.file("CHART001.PNG")));
  EXPECT_EQ(text.code(), error::kOutOfPaper);
  EXPECT_TRUE(printer.close().ok());
  // Of the 64 bytes the first 16 fit under the limit. Text already written is kept, whereas the
  // half-written picture was removed.
  EXPECT_EQ(readHostFile(spool()), std::string(16, 'T'));  // what fitted stays printed
}

TEST_F(PosixPrinterTest, AReadOnlyFolderIsADeviceFaultAndLeavesNoFile) {
  const std::string folder = folder_.path();
  // Permission bits do not stop a superuser, hence the ordinary user. Problems are gathered in the
  // returned string, empty when there are none, and the mode is put back before returning.
  const auto problems = runAsOrdinaryUser(folder, [folder] {
    std::string found;
    if (::chmod(folder.c_str(), 0555) != 0) return std::string("cannot make the folder read-only");
    PosixPrinter printer(folder);
    const Status open = printer.open();
    if (open.code() != error::kDeviceFault)
      found += "open gave " + std::to_string(open.code()) + "; ";
    std::string name;
    const Status picture = printer.printChartPicture("bytes", name);
    if (picture.code() != error::kDeviceFault)
      found += "chart picture gave " + std::to_string(picture.code()) + "; ";
    if (!name.empty()) found += "a picture name was given; ";
    ::chmod(folder.c_str(), 0755);
    return found;
  });
  // No value means that the body could not be run as such a user, which differs from an empty
  // string, a run without problems.
  if (!problems) GTEST_SKIP() << "no ordinary user to run as";
  EXPECT_EQ(*problems, "");
  EXPECT_FALSE(fs::exists(spool()));
  EXPECT_FALSE(fs::exists(folder_.file("CHART001.PNG")));
}

}  // namespace
}  // namespace qk
