/*
 * Opens a pseudo-terminal pair and plays the user's side of it, while a background thread gathers
 * what the program side writes. That thread appends to a buffer and a running byte count under one
 * mutex and signals a condition variable, on which the reading methods wait before they take the
 * whole buffer away. Typing and resizing act directly on the user's descriptor; the checks of
 * modes and unread input go through the program's descriptor. A pipe wakes the thread for hang-up,
 * which has to join it before the user's descriptor is closed.
 */
#include "tests/support/pseudo_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>

namespace qk {
namespace {

using Clock = std::chrono::steady_clock;

winsize sizeOf(int rows, int columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  return size;
}

// Keeps the descriptors out of programs started by execv; runProgram hands over the terminal
// through dup2 copies, which do not inherit this flag.
void setCloseOnExec(int fd) { fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) | FD_CLOEXEC); }

}  // namespace

// All or nothing: the members receive the descriptors only after every step has succeeded, so
// after a failure ok() is false and no thread runs.
PseudoTerminal::PseudoTerminal(int rows, int columns) {
  winsize size = sizeOf(rows, columns);
  int user = -1;
  int program = -1;
  if (openpty(&user, &program, nullptr, nullptr, &size) != 0) return;
  setCloseOnExec(user);
  setCloseOnExec(program);
  // The stream gets a descriptor of its own, because fclose() closes the one beneath it and
  // programFd_ must be closed separately.
  const int outputFd = fcntl(program, F_DUPFD_CLOEXEC, 0);
  programOutput_ = outputFd >= 0 ? fdopen(outputFd, "w") : nullptr;
  if (programOutput_ == nullptr || pipe2(stopPipe_, O_CLOEXEC) != 0) {
    if (programOutput_ != nullptr) std::fclose(programOutput_);
    else if (outputFd >= 0) close(outputFd);
    programOutput_ = nullptr;
    close(user);
    close(program);
    return;
  }
  userFd_ = user;
  programFd_ = program;
  // Started last, since receive() reads userFd_ and stopPipe_ without a lock.
  receiver_ = std::thread([this] { receive(); });
}

// hangUp() comes first: it ends the thread that still polls the stop pipe closed below.
PseudoTerminal::~PseudoTerminal() {
  hangUp();
  if (programOutput_ != nullptr) std::fclose(programOutput_);
  if (programFd_ >= 0) close(programFd_);
  for (const int fd : stopPipe_)
    if (fd >= 0) close(fd);
}

// Takes in the program's output until hang-up.
void PseudoTerminal::receive() {
  std::array<char, 16384> buffer{};
  for (;;) {
    std::array<pollfd, 2> fds = {pollfd{userFd_, POLLIN, 0}, pollfd{stopPipe_[0], POLLIN, 0}};
    if (poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[1].revents != 0) return;
    if (fds[0].revents == 0) continue;
    const ssize_t count = read(userFd_, buffer.data(), buffer.size());
    if (count < 0 && errno == EINTR) continue;
    // The short wait below watches the stop pipe alone, because a user side without a program side
    // reports hang-up at once and would turn this loop into a busy one.
    if (count <= 0) {
      // The program side is closed for now (EIO); look again a little later.
      poll(&fds[1], 1, 10);
      if (fds[1].revents != 0) return;
      continue;
    }
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      received_.append(buffer.data(), static_cast<std::size_t>(count));
      bytesReceived_ += static_cast<std::uint64_t>(count);
    }
    arrived_.notify_all();
  }
}

// One write may take only part of the bytes, so the rest is sent in further rounds. An error ends
// the typing without a report.
void PseudoTerminal::type(std::string_view bytes) {
  while (!bytes.empty() && userFd_ >= 0) {
    const ssize_t written = write(userFd_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

// Each arrival restarts the quiet period: with 50 ms, chunks at 0, 30 and 60 ms make it return at
// about 110 ms. A program that keeps writing keeps it waiting.
std::string PseudoTerminal::readOutput(int quietMs) {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    const std::uint64_t seen = bytesReceived_;
    const bool more = arrived_.wait_for(lock, std::chrono::milliseconds(quietMs),
                                        [&] { return bytesReceived_ != seen; });
    if (!more) break;
  }
  std::string out;
  out.swap(received_);
  return out;
}

bool PseudoTerminal::readAllWritten(std::string& bytes) {
  static constexpr std::string_view kMarker = "\x1b]999;sync\x07";
  std::fwrite(kMarker.data(), 1, kMarker.size(), programOutput_);
  std::fflush(programOutput_);
  bytes = readUntil(kMarker, 5000);
  const std::size_t marker = bytes.find(kMarker);
  // Without a marker find() gives npos, the minimum is the present size and the bytes stay whole;
  // otherwise the marker and what follows are cut off.
  bytes.resize(std::min(marker, bytes.size()));
  return marker != std::string::npos;
}

// The search covers the whole buffer, so a text split over two reads is found. On a timeout the
// result simply lacks the text, and the caller has to look for it.
std::string PseudoTerminal::readUntil(std::string_view text, int timeoutMs) {
  std::unique_lock<std::mutex> lock(mutex_);
  arrived_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                    [&] { return received_.find(text) != std::string::npos; });
  std::string out;
  out.swap(received_);
  return out;
}

std::uint64_t PseudoTerminal::bytesReceived() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return bytesReceived_;
}

void PseudoTerminal::resize(int rows, int columns) {
  // The size is set before the signal goes out, so that a handler asking for it gets the new one.
  const winsize size = sizeOf(rows, columns);
  ioctl(userFd_, TIOCSWINSZ, &size);
  kill(getpid(), SIGWINCH);
}

// May be called again: the second call finds userFd_ at -1 and returns.
void PseudoTerminal::hangUp() {
  if (userFd_ < 0) return;
  const char stop = 0;
  [[maybe_unused]] const ssize_t written = write(stopPipe_[1], &stop, 1);
  if (receiver_.joinable()) receiver_.join();
  close(userFd_);
  userFd_ = -1;
}

bool PseudoTerminal::waitUntilInputRead(int timeoutMs) const {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    int unread = 0;
    if (ioctl(programFd_, FIONREAD, &unread) != 0) return false;
    if (unread == 0) return true;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

int PseudoTerminal::runProgram(const std::string& path, const std::string& folder,
                               int timeoutMs, const std::function<void()>& whileRunning) {
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    // A session of its own, with this terminal as its controlling terminal.
    if (setsid() < 0 || ioctl(programFd_, TIOCSCTTY, 0) != 0 || chdir(folder.c_str()) != 0)
      _exit(127);
    // Standard input, output and error become copies that stay open across execv.
    for (int fd = 0; fd <= 2; ++fd) dup2(programFd_, fd);
    char* const argv[] = {const_cast<char*>(path.c_str()), nullptr};
    execv(path.c_str(), argv);
    _exit(127);
  }
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (Clock::now() >= deadline) {
      kill(child, SIGKILL);
      // Collects the killed child, so that no zombie is left.
      waitpid(child, &status, 0);
      return -1;
    }
    whileRunning();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string PseudoTerminal::takeUnreadInput() {
  termios modes{};
  if (tcgetattr(programFd_, &modes) != 0) return {};
  // A terminal in line mode holds back a line without its end; byte mode hands out all.
  termios bytewise = modes;
  bytewise.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  // With both values at 0 a read returns at once, with 0 bytes when nothing is queued; otherwise
  // the loop below would block.
  bytewise.c_cc[VMIN] = 0;
  bytewise.c_cc[VTIME] = 0;
  // TCSANOW leaves the queued input in place, whereas TCSAFLUSH would discard the very bytes
  // wanted here.
  tcsetattr(programFd_, TCSANOW, &bytewise);
  std::string unread;
  std::array<char, 256> buffer{};
  for (;;) {
    const ssize_t count = read(programFd_, buffer.data(), buffer.size());
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    unread.append(buffer.data(), static_cast<std::size_t>(count));
  }
  tcsetattr(programFd_, TCSANOW, &modes);
  return unread;
}

PseudoTerminal::Modes PseudoTerminal::programModes() const {
  termios modes{};
  if (tcgetattr(programFd_, &modes) != 0) return {};
  return Modes{(modes.c_lflag & ECHO) != 0, (modes.c_lflag & ICANON) != 0,
               (modes.c_lflag & ISIG) != 0};
}

}  // namespace qk
