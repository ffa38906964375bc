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
// - With a time to end set (`limitTimeToEnd`), an end signal that the program has not answered
//   by ending within that time ends the process: the terminal restored as for a crash, exit
//   status 1. Waits and loops that do not reach a key wait cannot keep the program alive, nor
//   the suite lock (the host drops it with the process).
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

  // From an end signal on, the program has `milliseconds` to end by itself. For the running
  // programs; tests that raise end signals at a console leave it unset.
  void limitTimeToEnd(int milliseconds);

 private:
  bool installed_ = false;
};

// For waits of the machine layer other than the key wait (the printer's): whether an end signal
// arrived while a TerminalSignals lives, and a descriptor that becomes readable when one arrives
// and stays so (-1 when no instance lives; poll ignores it then).
bool endSignalArrived();
int endSignalWakeFd();

}  // namespace qk
