// Plays a user at an 80x25 terminal for the kill loop: starts a program of the installed suite
// on a pseudo-terminal, reads its screen through a terminal emulator, and follows a script of
// waits and keys until the program ends.
//
// Usage: qk_journey_driver [--env NAME=VALUE]... FOLDER PROGRAM SCRIPT
//
// The program is started as ./PROGRAM in FOLDER with the driver's environment, TERM=xterm and
// the --env settings (for the program only, not for the driver). Script lines:
//   wait TEXT    until a row of the screen shows TEXT (at most ten seconds)
//   type KEYS    types KEYS one by one, each when the program waits for a key (the menus
//                discard keys typed ahead); \r is Enter, \e Esc, \\ a backslash, \xHH a byte
//   pause MS     waits MS milliseconds (the screen is still taken in)
//   end          the program ends with exit code 0 (at most ten seconds)
// Empty lines and lines starting with # are passed over.
//
// Exit code: 0 when every line was followed; 3 when the program was ended by a signal (a kill
// of the kill loop) before the script was done; 1 otherwise (a text that never came, another
// ending), with the screen on the standard error.
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/emulated_terminal.h"
#include "tests/support/pseudo_terminal.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kStepTimeout = std::chrono::seconds(10);
constexpr int kRows = 25;
constexpr int kColumns = 80;

struct Step {
  std::string command;
  std::string argument;
  int line = 0;
};

std::string unescape(const std::string& text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      bytes.push_back(text[i]);
      continue;
    }
    const char code = text[++i];
    if (code == 'r') bytes.push_back('\r');
    else if (code == 'e') bytes.push_back('\x1b');
    else if (code == 'x' && i + 2 < text.size()) {
      bytes.push_back(static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16)));
      i += 2;
    } else bytes.push_back(code);
  }
  return bytes;
}

bool readScript(const std::string& path, std::vector<Step>& steps) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.empty() || line[0] == '#') continue;
    const std::size_t blank = line.find(' ');
    Step step{line.substr(0, blank), blank == std::string::npos ? "" : line.substr(blank + 1),
              number};
    if (step.command != "wait" && step.command != "type" && step.command != "pause" &&
        step.command != "end") {
      std::cerr << path << ":" << number << ": unknown line: " << line << "\n";
      return false;
    }
    steps.push_back(step);
  }
  return true;
}

pid_t startProgram(qk::PseudoTerminal& pty, const std::string& folder, const std::string& program,
                   const std::vector<std::string>& settings) {
  const pid_t child = fork();
  if (child != 0) return child;
  if (setsid() < 0 || ioctl(pty.programFd(), TIOCSCTTY, 0) != 0 || chdir(folder.c_str()) != 0)
    _exit(127);
  for (int fd = 0; fd <= 2; ++fd) dup2(pty.programFd(), fd);
  setenv("TERM", "xterm", 1);
  for (const std::string& setting : settings) putenv(const_cast<char*>(setting.c_str()));
  const std::string path = "./" + program;
  char* const argv[] = {const_cast<char*>(path.c_str()), nullptr};
  execv(path.c_str(), argv);
  _exit(127);
}

class Session {
 public:
  Session(qk::PseudoTerminal& pty, pid_t child) : pty_(pty), child_(child) {}

  // Takes in what the program wrote and gives the terminal's answers back; true while the
  // program runs.
  bool poll() {
    terminal_.feed(pty_.readOutput(1));
    pty_.type(terminal_.takeAnswers());
    if (ended_) return false;
    if (waitpid(child_, &status_, WNOHANG) == child_) ended_ = true;
    return !ended_;
  }

  bool shows(const std::string& text) const {
    for (int row = 1; row <= kRows; ++row)
      if (terminal_.rowText(row).find(text) != std::string::npos) return true;
    return false;
  }

  void printScreen() const {
    std::cerr << "--- screen ---\n";
    for (int row = 1; row <= kRows; ++row) std::cerr << terminal_.rowText(row) << "\n";
  }

  void stop() {
    if (ended_) return;
    kill(child_, SIGKILL);
    waitpid(child_, &status_, 0);
    ended_ = true;
  }

  // Waits until the program sits in a system call that waits for input, its output quiet;
  // false when it ended or ten seconds passed.
  bool awaitIdle() {
    const Clock::time_point deadline = Clock::now() + kStepTimeout;
    int quietPolls = 0;
    std::uint64_t received = pty_.bytesReceived();
    while (poll()) {
      const bool waiting = waitsForInput();
      const std::uint64_t now = pty_.bytesReceived();
      quietPolls = waiting && now == received ? quietPolls + 1 : 0;
      received = now;
      if (quietPolls >= 3) return true;
      if (Clock::now() >= deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }

  bool ended() const { return ended_; }
  int status() const { return status_; }

 private:
  // The system call the program is in, from /proc: read, poll, ppoll, select or pselect6.
  bool waitsForInput() const {
    std::ifstream in("/proc/" + std::to_string(child_) + "/syscall");
    long number = -1;
    if (!(in >> number)) return false;
    return number == SYS_read || number == SYS_poll || number == SYS_ppoll ||
           number == SYS_select || number == SYS_pselect6;
  }

  qk::PseudoTerminal& pty_;
  qk::EmulatedTerminal terminal_{kRows, kColumns};
  pid_t child_;
  int status_ = 0;
  bool ended_ = false;
};

// Follows one step; false when the program ended or the step's time ran out.
bool follow(Session& session, qk::PseudoTerminal& pty, const Step& step) {
  const bool pause = step.command == "pause";
  const Clock::time_point deadline =
      Clock::now() + (pause ? std::chrono::milliseconds(std::stoi(step.argument)) : kStepTimeout);
  if (step.command == "type") {
    for (const char key : unescape(step.argument)) {
      if (!session.awaitIdle()) return false;
      pty.type(std::string(1, key));
    }
    return true;
  }
  for (;;) {
    const bool running = session.poll();
    if (step.command == "wait" && session.shows(step.argument)) return true;
    if (!running) return step.command == "end";
    if (Clock::now() >= deadline) return pause;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> settings;
  int first = 1;
  while (first + 1 < argc && std::string(argv[first]) == "--env") {
    settings.emplace_back(argv[first + 1]);
    first += 2;
  }
  if (argc - first != 3) {
    std::cerr << "usage: qk_journey_driver [--env NAME=VALUE]... FOLDER PROGRAM SCRIPT\n";
    return 2;
  }
  std::vector<Step> steps;
  if (!readScript(argv[first + 2], steps)) return 2;
  qk::PseudoTerminal pty(kRows, kColumns);
  if (!pty.ok()) {
    std::cerr << "no pseudo-terminal\n";
    return 2;
  }
  Session session(pty, startProgram(pty, argv[first], argv[first + 1], settings));
  for (const Step& step : steps) {
    if (follow(session, pty, step)) continue;
    if (session.ended() && WIFSIGNALED(session.status())) {
      std::cout << "killed by signal " << WTERMSIG(session.status()) << " before line "
                << step.line << "\n";
      return 3;
    }
    std::cerr << "line " << step.line << " (" << step.command << " " << step.argument
              << "): ";
    if (session.ended())
      std::cerr << "the program ended with exit code " << WEXITSTATUS(session.status()) << "\n";
    else
      std::cerr << "not reached in time\n";
    session.printScreen();
    session.stop();
    return 1;
  }
  if (!session.ended()) {
    std::cerr << "the script ended while the program still ran\n";
    session.printScreen();
    session.stop();
    return 1;
  }
  if (WIFSIGNALED(session.status())) {
    std::cout << "killed by signal " << WTERMSIG(session.status()) << " at the end\n";
    return 3;
  }
  return WEXITSTATUS(session.status()) == 0 ? 0 : 1;
}
