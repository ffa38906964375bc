// Checks that need a process of their own: one with other rights, another view of the disks,
// fewer file descriptors, or one that is killed in the middle of its work.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace qk {

// Runs `check`, which returns its problems (empty: none), in a child process once `setUp`
// succeeded there. Returns what `check` returned, or nothing when `setUp` failed (the test is
// then skipped).
std::optional<std::string> runInChildProcess(const std::function<bool()>& setUp,
                                             const std::function<std::string()>& check);

// Runs `check` with `folder` seen as a read-only disk (a read-only bind mount of it, in a mount
// namespace of the child's own). Nothing when the host does not allow that.
std::optional<std::string> runOnReadOnlyDisk(const std::string& folder,
                                             const std::function<std::string()>& check);

// Runs `check` with every file descriptor in use: any open fails with EMFILE. The check runs
// once before the descriptors are used up (its result ignored), so it must leave no trace.
std::optional<std::string> runWithoutFreeDescriptors(const std::function<std::string()>& check);

// A child process that runs `work` until it is killed.
class KillableChild {
 public:
  explicit KillableChild(const std::function<void()>& work);
  KillableChild(const KillableChild&) = delete;
  KillableChild& operator=(const KillableChild&) = delete;
  ~KillableChild();  // kills it if it still runs

  bool started() const { return pid_ > 0; }
  // SIGKILL, then waits for the end. True when the child was still working (not ended by
  // itself).
  bool kill();

 private:
  int pid_ = -1;
};

// Sleeps the calling thread.
void sleepMicroseconds(long microseconds);

}  // namespace qk
