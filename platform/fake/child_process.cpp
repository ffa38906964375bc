/*
 * Forks a child that changes its own mounts or limits, so the changes end with it and the parent
 * stays as it was. runInChildProcess carries the outcome back through a pipe: one status byte,
 * then the text of the problems. The read-only disk and the descriptor shortage are set-ups handed
 * to it. KillableChild forks without a pipe and reports only how its child ended.
 */
#include "platform/fake/child_process.h"

#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace qk {
namespace {

// First byte of the reply, which tells a failed set-up from a check that found no problems.
constexpr char kSetUpFailed = 1;
constexpr char kRan = 0;

void writeAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    done += static_cast<std::size_t>(written);
  }
}

std::string readAll(int fd) {
  std::string text;
  char buffer[4096];
  while (true) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    // End of file arrives only once every copy of the write end is closed, so the parent closes
    // its own before reading.
    if (got <= 0) return text;
    text.append(buffer, static_cast<std::size_t>(got));
  }
}

void waitFor(pid_t child) {
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

std::optional<std::string> runInChildProcess(const std::function<bool()>& setUp,
                                             const std::function<std::string()>& check) {
  int channel[2];
  if (::pipe(channel) != 0) return std::nullopt;
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(channel[0]);
    ::close(channel[1]);
    return std::nullopt;
  }
  if (child == 0) {
    ::close(channel[0]);
    if (!setUp()) {
      writeAll(channel[1], std::string(1, kSetUpFailed));
      ::_exit(0);
    }
    const std::string problems = check();
    // Without problems the reply is the single byte 0, which the parent turns into an empty
    // string, not into nullopt.
    writeAll(channel[1], std::string(1, kRan) + problems);
    ::_exit(0);
  }
  ::close(channel[1]);
  // Reading comes before waiting: a child whose reply overfills the pipe blocks in write until
  // someone reads, and would never end.
  const std::string reply = readAll(channel[0]);
  ::close(channel[0]);
  waitFor(child);
  if (reply.empty()) return "the check ended its process without a word";
  if (reply[0] == kSetUpFailed) return std::nullopt;
  return reply.substr(1);
}

std::optional<std::string> runOnReadOnlyDisk(const std::string& folder,
                                             const std::function<std::string()>& check) {
  return runInChildProcess(
      [&folder] {
        // The order matters: private propagation keeps the mounts out of the host's namespace, and
        // binding the folder onto itself makes it a mount point that can be remounted read-only.
        return ::unshare(CLONE_NEWNS) == 0 &&
               ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
               ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
               ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
                       nullptr) == 0;
      },
      check);
}

std::optional<std::string> runWithoutFreeDescriptors(const std::function<std::string()>& check) {
  return runInChildProcess(
      [&check] {
        // A first run with descriptors to spare sets up what the check's calls set up once
        // (the sanitizers' runtime needs descriptors for that); its result does not count.
        (void)check();
        // A low limit keeps the filling quick; every descriptor below it is then taken.
        const rlimit limit{64, 64};
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) return false;
        // The pipe's write end was opened earlier, so the reply still gets out.
        while (::dup(0) >= 0) {
        }
        // Another error, such as EBADF when descriptor 0 is closed, does not prove the table full
        // and counts as a failed set-up.
        return errno == EMFILE;
      },
      check);
}

KillableChild::KillableChild(const std::function<void()>& work) {
  pid_ = ::fork();
  if (pid_ == 0) {
    work();
    ::_exit(0);
  }
}

KillableChild::~KillableChild() {
  if (pid_ > 0) kill();
}

bool KillableChild::kill() {
  // Covers a failed fork and an earlier kill; passing -1 on to the system call would signal every
  // process it may reach.
  if (pid_ <= 0) return false;
  ::kill(pid_, SIGKILL);
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

void sleepMicroseconds(long microseconds) {
  // For example, 1,500,000 becomes 1 second and 500,000,000 nanoseconds.
  timespec pause{microseconds / 1'000'000, (microseconds % 1'000'000) * 1000};
  // An interrupted sleep leaves the remaining time in pause, so the retry does not start over.
  while (::nanosleep(&pause, &pause) != 0 && errno == EINTR) {
  }
}

}  // namespace qk
