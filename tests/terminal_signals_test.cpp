#include "platform/terminal_signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

#include "platform/fake/child_process.h"

namespace qk {
namespace {

// A program caught in a loop that never reaches a key wait when SIGTERM or SIGHUP comes: once
// its time to end has passed, the process ends with the terminal restored and status 1.
TEST(TerminalSignals, AProgramThatDoesNotEndByItselfIsEndedAfterItsTime) {
  for (const int signal : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    int restored[2];
    ASSERT_EQ(::pipe(restored), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(restored[0]);
      TerminalSignals signals;
      if (!signals.ok()) ::_exit(3);
      signals.armCrashRestore(restored[1], "RESTORED", -1, nullptr);
      signals.limitTimeToEnd(100);
      ::raise(signal);
      for (;;) sleepMicroseconds(1000);  // busy with something that is no key wait
    }
    ::close(restored[1]);
    int status = 0;
    pid_t ended = 0;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while ((ended = ::waitpid(child, &status, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() < giveUp)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (ended == 0) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      ADD_FAILURE() << "the process went on after its time to end";
    } else {
      EXPECT_TRUE(WIFEXITED(status));
      EXPECT_EQ(WEXITSTATUS(status), 1);
    }
    char bytes[16] = {};
    const ssize_t got = ::read(restored[0], bytes, sizeof bytes);
    EXPECT_EQ(std::string(bytes, got > 0 ? static_cast<std::size_t>(got) : 0), "RESTORED");
    ::close(restored[0]);
  }
}

}  // namespace
}  // namespace qk
