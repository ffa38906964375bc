/*
 * Turns asynchronous signals into flags and pipe bytes that ordinary code can poll, and puts the
 * terminal back when the process dies. A handler gets no object pointer, so the shared state lives
 * in globals and the class itself holds just `installed_`. Handlers set a flag first and then
 * write to a pipe, so a reader woken by the pipe finds the flag set. The constructor must have
 * succeeded before a crash restore or a time limit can take effect.
 */
#include "platform/terminal_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <time.h>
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

// The signal of the timer that ends a program that did not end by itself after an end signal.
constexpr int kEndTimerSignal = SIGALRM;
constexpr int kEndedByTimerStatus = 1;

volatile sig_atomic_t gEndRequested = 0;
volatile sig_atomic_t gEndTimerSet = 0;  // the timer exists and gEndTime holds its time
timer_t gEndTimer{};
itimerspec gEndTime{};
volatile sig_atomic_t gResized = 0;
std::array<int, 2> gWakePipe = {-1, -1};
// Written once by the first end signal and never drained: readable from then on.
std::array<int, 2> gEndPipe = {-1, -1};
CrashRestore gCrash;
bool gAlive = false;

struct SavedAction {
  int signal = 0;
  struct sigaction action {};
};
// 3 + 2 + 6 = 11 slots: the constructor fills 0 to 9, and the last is kept for the end timer's
// signal. Signal 0 marks a slot not in use.
std::array<SavedAction, kEndSignals.size() + 2 + kFatalSignals.size()> gSaved{};

// Runs inside handlers, so errno is put back for the code that was interrupted. The pipe does not
// block: when it is full the byte is lost, but the pipe is readable already.
void wake() {
  const int savedErrno = errno;
  const char byte = 0;
  [[maybe_unused]] const ssize_t written = write(gWakePipe[1], &byte, 1);
  errno = savedErrno;
}

void onEndSignal(int) {
  const bool first = gEndRequested == 0;
  gEndRequested = 1;
  wake();
  // Later end signals stop here, so repeating one cannot push the deadline back.
  if (!first) return;
  const int savedErrno = errno;
  const char byte = 0;
  [[maybe_unused]] const ssize_t written = write(gEndPipe[1], &byte, 1);
  // timer_settime may be called in a signal handler.
  if (gEndTimerSet) timer_settime(gEndTimer, 0, &gEndTime, nullptr);
  errno = savedErrno;
}

void onResize(int) {
  gResized = 1;
  wake();
}

void restoreAfterCrash() {
  if (!gCrash.armed) return;
  // Cleared first, so a second fatal signal during the restore does not start it again.
  gCrash.armed = 0;
  std::size_t done = 0;
  while (done < gCrash.length) {
    const ssize_t written = write(gCrash.outputFd, gCrash.bytes.data() + done, gCrash.length - done);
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

void onEndTimer(int) {
  restoreAfterCrash();
  _exit(kEndedByTimerStatus);
}

void onFatalSignal(int signal) {
  restoreAfterCrash();
  // Hand the signal on to what was there before us (the default action, or a sanitizer).
  if (const SavedAction* saved = savedActionOf(signal)) sigaction(signal, &saved->action, nullptr);
  // The handler is installed with SA_NODEFER, so the signal is not blocked here and the earlier
  // action takes it at once.
  raise(signal);
}

bool makePipe(std::array<int, 2>& ends) {
  if (pipe2(ends.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
    ends = {-1, -1};
    return false;
  }
  return true;
}

void closePipe(std::array<int, 2>& ends) {
  close(ends[0]);
  close(ends[1]);
  ends = {-1, -1};
}

bool makePipes() {
  if (!makePipe(gWakePipe)) return false;
  if (makePipe(gEndPipe)) return true;
  closePipe(gWakePipe);
  return false;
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
  // `gAlive` is tested first, so a second instance never overwrites the pipes of the living one.
  // The pipes must exist before any handler that writes to them.
  if (gAlive || !makePipes()) return;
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
  if (gEndTimerSet) {
    // Cleared before the timer goes, so a late end signal does not set a deleted timer.
    gEndTimerSet = 0;
    timer_delete(gEndTimer);
  }
  for (SavedAction& saved : gSaved) {
    if (saved.signal != 0) sigaction(saved.signal, &saved.action, nullptr);
    saved = SavedAction{};
  }
  // Closed after the old handlers are back, since ours would write to these descriptors.
  closePipe(gWakePipe);
  closePipe(gEndPipe);
  gAlive = false;
}

int TerminalSignals::wakeFd() const { return gWakePipe[0]; }

void TerminalSignals::drainWakeups() {
  std::array<char, 64> buffer{};
  // Ends when the emptied pipe makes the non-blocking read fail.
  while (read(gWakePipe[0], buffer.data(), buffer.size()) > 0) {
  }
}

bool TerminalSignals::endRequested() const { return gEndRequested != 0; }

bool TerminalSignals::takeResize() {
  if (gResized == 0) return false;
  gResized = 0;
  return true;
}

void TerminalSignals::armCrashRestore(int outputFd, std::string_view resetBytes, int inputFd,
                                      const termios* modes) {
  // Off while the record is refilled, as a handler must not restore from a half-written one.
  gCrash.armed = 0;
  gCrash.outputFd = outputFd;
  gCrash.length = std::min(resetBytes.size(), gCrash.bytes.size() - 1);
  std::memcpy(gCrash.bytes.data(), resetBytes.data(), gCrash.length);
  gCrash.inputFd = modes != nullptr ? inputFd : -1;
  if (modes != nullptr) gCrash.modes = *modes;
  gCrash.armed = installed_ ? 1 : 0;
}

void TerminalSignals::disarmCrashRestore() { gCrash.armed = 0; }

void TerminalSignals::limitTimeToEnd(int milliseconds) {
  if (!installed_ || gEndTimerSet) return;
  sigevent event {};
  event.sigev_notify = SIGEV_SIGNAL;
  event.sigev_signo = kEndTimerSignal;
  if (timer_create(CLOCK_MONOTONIC, &event, &gEndTimer) != 0) return;
  gEndTime = itimerspec{};
  // 2500 ms becomes 2 s and 500,000,000 ns. The interval stays zero, so the timer fires once; a
  // total of 0 would leave it disarmed.
  gEndTime.it_value.tv_sec = milliseconds / 1000;
  gEndTime.it_value.tv_nsec = static_cast<long>(milliseconds % 1000) * 1'000'000;
  install(gSaved.size() - 1, kEndTimerSignal, onEndTimer, 0);
  // Set last: from here on `onEndSignal` uses the timer, its time and the handler.
  gEndTimerSet = 1;
  // A signal that came before the limit was set counts from now.
  if (gEndRequested) timer_settime(gEndTimer, 0, &gEndTime, nullptr);
}

bool endSignalArrived() { return gEndRequested != 0; }

int endSignalWakeFd() { return gAlive ? gEndPipe[0] : -1; }

}  // namespace qk
