/*
 * Opens a pair of connected terminal descriptors and drives the user's end of it, while the
 * program's end is handed out as a descriptor and a stream. Typed bytes are written to the user's
 * end, and both reading methods collect output from it through one poll-and-read step. The members
 * are set only once the whole setup has worked, so a negative descriptor marks a side that is not
 * there.
 */
#include "platform/pseudo_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>

namespace qk {
namespace {

winsize sizeOf(int rows, int columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  return size;
}

void setCloseOnExec(int fd) { fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) | FD_CLOEXEC); }

}  // namespace

PseudoTerminal::PseudoTerminal(int rows, int columns) {
  winsize size = sizeOf(rows, columns);
  int user = -1;
  int program = -1;
  if (openpty(&user, &program, nullptr, nullptr, &size) != 0) return;
  setCloseOnExec(user);
  setCloseOnExec(program);
  // The stream gets a descriptor of its own, because fclose closes the one beneath it and
  // programFd_ is closed separately.
  const int outputFd = fcntl(program, F_DUPFD_CLOEXEC, 0);
  programOutput_ = outputFd >= 0 ? fdopen(outputFd, "w") : nullptr;
  if (programOutput_ == nullptr) {
    if (outputFd >= 0) close(outputFd);
    close(user);
    close(program);
    return;
  }
  userFd_ = user;
  programFd_ = program;
}

PseudoTerminal::~PseudoTerminal() {
  // Closing the stream flushes what it still buffers, so this comes before the user's end goes
  // away.
  if (programOutput_ != nullptr) std::fclose(programOutput_);
  if (programFd_ >= 0) close(programFd_);
  hangUp();
}

void PseudoTerminal::type(std::string_view bytes) {
  while (!bytes.empty() && userFd_ >= 0) {
    const ssize_t written = write(userFd_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    // A write may take only part of the bytes; the loop goes on with the rest.
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

bool PseudoTerminal::readSome(std::string& out, int timeoutMs) {
  if (userFd_ < 0) return false;
  pollfd fd{userFd_, POLLIN, 0};
  const int ready = poll(&fd, 1, timeoutMs);
  // An interrupted wait counts as "go on", with nothing added to `out`, so a signal such as the
  // SIGWINCH from resize does not end readOutput early.
  if (ready < 0 && errno == EINTR) return true;
  if (ready <= 0) return false;
  std::array<char, 8192> buffer{};
  const ssize_t count = read(userFd_, buffer.data(), buffer.size());
  if (count < 0 && errno == EINTR) return true;
  if (count <= 0) return false;
  out.append(buffer.data(), static_cast<std::size_t>(count));
  return true;
}

std::string PseudoTerminal::readOutput(int quietMs) {
  std::string out;
  while (readSome(out, quietMs)) {
  }
  return out;
}

std::string PseudoTerminal::readUntil(std::string_view text, int timeoutMs) {
  using Clock = std::chrono::steady_clock;
  // The deadline is fixed once, so output that trickles in cannot extend the wait, whereas in
  // readOutput each arrival starts the quiet time afresh.
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  std::string out;
  while (out.find(text) == std::string::npos) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) break;
    readSome(out, static_cast<int>(left));
  }
  return out;
}

void PseudoTerminal::resize(int rows, int columns) {
  const winsize size = sizeOf(rows, columns);
  // The size is set before the signal, so a handler that asks for it gets the new one.
  ioctl(userFd_, TIOCSWINSZ, &size);
  kill(getpid(), SIGWINCH);
}

void PseudoTerminal::hangUp() {
  if (userFd_ < 0) return;
  close(userFd_);
  userFd_ = -1;
}

}  // namespace qk
