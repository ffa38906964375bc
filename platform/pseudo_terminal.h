// A pseudo-terminal for tests and benchmarks of the terminal console. The program side is a
// terminal device like the one a terminal emulator gives a program; this object plays the
// user at the keyboard and the screen that receives what the program writes.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace qk {

class PseudoTerminal {
 public:
  // Opens a pseudo-terminal of `rows` x `columns`. `ok()` tells whether that worked.
  PseudoTerminal(int rows, int columns);
  ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  bool ok() const { return programFd_ >= 0; }

  // The program's side: the terminal device to read keys from, and a stream writing to it.
  int programFd() const { return programFd_; }
  std::FILE* programOutput() const { return programOutput_; }

  // Sends bytes as if typed on the keyboard.
  void type(std::string_view bytes);

  // What the program wrote: reads until nothing more arrives for `quietMs`.
  std::string readOutput(int quietMs = 50);
  // Reads until `text` has arrived or `timeoutMs` passed; returns everything read.
  std::string readUntil(std::string_view text, int timeoutMs);

  // Gives the terminal a new size and sends SIGWINCH to this process, as the kernel does to
  // the program in the foreground of a terminal.
  void resize(int rows, int columns);

  // Closes the user's side: the program's terminal is gone (its reads fail).
  void hangUp();

 private:
  bool readSome(std::string& out, int timeoutMs);

  int userFd_ = -1;
  int programFd_ = -1;
  std::FILE* programOutput_ = nullptr;
};

}  // namespace qk
