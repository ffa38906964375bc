// The signals a terminal program answers, for the terminal console (machine layer only: this
// header brings in the OS's terminal modes).
//
// While a TerminalSignals lives:
// - SIGTERM, SIGHUP and SIGINT ask the program to end (`endRequested`); SIGWINCH says the
//   terminal changed size (`takeResize`). Each also writes a byte to the self-pipe, so a key
//   wait blocked in poll() on `wakeFd` wakes up at once.
// - SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT and SIGQUIT first restore the terminal as far as
//   a signal handler can (the bytes and modes given to `armCrashRestore`), then take the course
//   they had before (the previous handler, or the default: a core dump).
// The destructor puts the previous handlers back. One instance at a time per process.
#pragma once

#include <termios.h>

#include <string_view>

namespace qk {

class TerminalSignals {
 public:
  TerminalSignals();
  ~TerminalSignals();
  TerminalSignals(const TerminalSignals&) = delete;
  TerminalSignals& operator=(const TerminalSignals&) = delete;

  // False when the self-pipe could not be made or another instance is alive; nothing is
  // installed then.
  bool ok() const { return installed_; }

  // Readable when a signal arrived since the last `drainWakeups`.
  int wakeFd() const;
  void drainWakeups();

  bool endRequested() const;
  // True once for each run of SIGWINCH signals.
  bool takeResize();

  // What the fatal-signal path does: write `resetBytes` (at most 255 are kept) to `outputFd`
  // and set `modes` on `inputFd` (skipped when `inputFd` is negative).
  void armCrashRestore(int outputFd, std::string_view resetBytes, int inputFd,
                       const termios* modes);
  void disarmCrashRestore();

 private:
  bool installed_ = false;
};

}  // namespace qk
