/*
 * Turns signals into flags and pipe bytes that ordinary code can wait for and read, and puts the
 * terminal back when the program crashes. A handler receives only the signal number, so the state
 * it needs is global, which is why a second live instance is turned away. The constructor makes
 * the pipe before it installs the handlers, and the destructor goes the other way round.
 */
#include "platform/terminal_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace qk {
namespace {

constexpr std::array<int, 3> kEndSignals = {SIGTERM, SIGHUP, SIGINT};
constexpr std::array<int, 6> kFatalSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT};

// Everything a handler touches: plain data, written before the handlers are installed or
// read as sig_atomic_t flags.
struct CrashRestore {
  volatile sig_atomic_t armed = 0;
  int outputFd = -1;
  int inputFd = -1;
  termios modes{};
  std::array<char, 256> bytes{};
  std::size_t length = 0;
};

volatile sig_atomic_t gEndRequested = 0;
volatile sig_atomic_t gResized = 0;
std::array<int, 2> gWakePipe = {-1, -1};
CrashRestore gCrash;
bool gAlive = false;

struct SavedAction {
  int signal = 0;
  struct sigaction action {};
};
// One slot per handled signal, 3 + 1 + 6 = 10; signal 0 marks an unused slot.
std::array<SavedAction, kEndSignals.size() + 1 + kFatalSignals.size()> gSaved{};

void wake() {
  // The interrupted code may be about to read errno, so the write must not change it. If the pipe
  // is full the byte is dropped without harm, as others already make it readable.
  const int savedErrno = errno;
  const char byte = 0;
  [[maybe_unused]] const ssize_t written = write(gWakePipe[1], &byte, 1);
  errno = savedErrno;
}

void onEndSignal(int) {
  // The flag is set before the byte is written, so whoever the byte wakes finds the flag.
  gEndRequested = 1;
  wake();
}

void onResize(int) {
  gResized = 1;
  wake();
}

void restoreAfterCrash() {
  if (!gCrash.armed) return;
  // Cleared first, so a second fault during the restore passes straight on instead of starting it
  // again.
  gCrash.armed = 0;
  std::size_t done = 0;
  while (done < gCrash.length) {
    const ssize_t written = write(gCrash.outputFd, gCrash.bytes.data() + done, gCrash.length - done);
    // A failed write ends the output, but the modes are still set below.
    if (written <= 0) break;
    done += static_cast<std::size_t>(written);
  }
  if (gCrash.inputFd >= 0) tcsetattr(gCrash.inputFd, TCSANOW, &gCrash.modes);
}

const SavedAction* savedActionOf(int signal) {
  for (const SavedAction& saved : gSaved)
    if (saved.signal == signal) return &saved;
  return nullptr;
}

void onFatalSignal(int signal) {
  restoreAfterCrash();
  // Hand the signal on to what was there before us (the default action, or a sanitizer).
  if (const SavedAction* saved = savedActionOf(signal)) sigaction(signal, &saved->action, nullptr);
  // SA_NODEFER leaves the signal unblocked in its own handler, so the restored action takes it
  // here at once.
  raise(signal);
}

bool makeWakePipe() {
  // O_NONBLOCK keeps a handler from hanging on a full pipe and lets drainWakeups stop at an empty
  // one.
  if (pipe2(gWakePipe.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
    gWakePipe = {-1, -1};
    return false;
  }
  return true;
}

void install(std::size_t slot, int signal, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  gSaved[slot].signal = signal;
  sigaction(signal, &action, &gSaved[slot].action);
}

}  // namespace

TerminalSignals::TerminalSignals() {
  // gAlive is tested first, so a refused second instance never replaces the pipe the first one
  // uses.
  if (gAlive || !makeWakePipe()) return;
  gAlive = true;
  installed_ = true;
  gEndRequested = 0;
  gResized = 0;
  std::size_t slot = 0;
  for (const int signal : kEndSignals) install(slot++, signal, onEndSignal, SA_RESTART);
  install(slot++, SIGWINCH, onResize, SA_RESTART);
  for (const int signal : kFatalSignals) install(slot++, signal, onFatalSignal, SA_NODEFER);
}

TerminalSignals::~TerminalSignals() {
  if (!installed_) return;
  disarmCrashRestore();
  // The old handlers return before the pipe closes; otherwise a late signal could write into a
  // descriptor number already reused.
  for (SavedAction& saved : gSaved) {
    if (saved.signal != 0) sigaction(saved.signal, &saved.action, nullptr);
    saved = SavedAction{};
  }
  close(gWakePipe[0]);
  close(gWakePipe[1]);
  gWakePipe = {-1, -1};
  gAlive = false;
}

int TerminalSignals::wakeFd() const { return gWakePipe[0]; }

void TerminalSignals::drainWakeups() {
  std::array<char, 64> buffer{};
  // 130 waiting bytes take three reads, and a fourth finds nothing and ends the loop. Drain before
  // looking at the flags: in the other order, a signal in between loses its byte with its flag
  // unseen.
  while (read(gWakePipe[0], buffer.data(), buffer.size()) > 0) {
  }
}

bool TerminalSignals::endRequested() const { return gEndRequested != 0; }

bool TerminalSignals::takeResize() {
  if (gResized == 0) return false;
  // Cleared before the caller measures the terminal, so a change during the measuring is reported
  // next time.
  gResized = 0;
  return true;
}

void TerminalSignals::armCrashRestore(int outputFd, std::string_view resetBytes, int inputFd,
                                      const termios* modes) {
  // Disarmed while the fields change and armed last, so a crash in between does not use
  // half-written data.
  gCrash.armed = 0;
  gCrash.outputFd = outputFd;
  gCrash.length = std::min(resetBytes.size(), gCrash.bytes.size() - 1);
  std::memcpy(gCrash.bytes.data(), resetBytes.data(), gCrash.length);
  gCrash.inputFd = modes != nullptr ? inputFd : -1;
  if (modes != nullptr) gCrash.modes = *modes;
  gCrash.armed = installed_ ? 1 : 0;
}

void TerminalSignals::disarmCrashRestore() { gCrash.armed = 0; }

}  // namespace qk
