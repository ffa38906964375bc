// A pseudo-terminal for tests and benchmarks of the terminal console. The program side is a
// terminal device like the one a terminal emulator gives a program; this object plays the
// user at the keyboard and the screen that receives what the program writes. A thread of its
// own takes in the program's output as it comes, so the program never blocks on a full
// terminal buffer.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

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

  // What the program wrote since the last read: waits until nothing more arrives for
  // `quietMs`.
  std::string readOutput(int quietMs = 50);
  // Waits until `text` has arrived or `timeoutMs` passed; returns everything since the last
  // read.
  std::string readUntil(std::string_view text, int timeoutMs);
  // Everything the program wrote since the last read, up to the moment of the call: a marker
  // written after it to the program's side tells when all of it has arrived (it is not
  // returned). False when the marker did not arrive within five seconds; `bytes` then holds
  // what did.
  bool readAllWritten(std::string& bytes);
  // Every byte the program has written so far (as far as it has arrived here).
  std::uint64_t bytesReceived() const;

  // Gives the terminal a new size and sends SIGWINCH to this process, as the kernel does to
  // the program in the foreground of a terminal.
  void resize(int rows, int columns);

  // Closes the user's side: the program's terminal is gone (its reads fail). What the program
  // wrote until then can still be read.
  void hangUp();

  // Waits until the program has read everything typed; false when `timeoutMs` passed first.
  bool waitUntilInputRead(int timeoutMs) const;

  // Runs the program at `path` in `folder` with this terminal as its controlling terminal and
  // its standard input, output and error. While it runs, `whileRunning` is called every few
  // milliseconds (to answer what the program asks, for example). Returns its exit code; -1
  // when it could not be started or was killed after `timeoutMs`.
  int runProgram(const std::string& path, const std::string& folder, int timeoutMs,
                 const std::function<void()>& whileRunning);

  // Takes the typed bytes no program has read: what the shell would get next, as it reads
  // them once the program has ended (whatever mode the program left the terminal in).
  std::string takeUnreadInput();

  // The terminal's input modes as the program set them.
  struct Modes {
    bool echo = false;         // typed characters are echoed
    bool lineEditing = false;  // input arrives line by line (canonical mode)
    bool signalKeys = false;   // Ctrl+C and the like send signals
  };
  Modes programModes() const;

 private:
  void receive();

  int userFd_ = -1;
  int programFd_ = -1;
  std::FILE* programOutput_ = nullptr;
  int stopPipe_[2] = {-1, -1};
  mutable std::mutex mutex_;
  std::condition_variable arrived_;
  std::string received_;
  std::uint64_t bytesReceived_ = 0;
  std::thread receiver_;
};

}  // namespace qk
