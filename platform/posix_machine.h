// The smaller facilities of the machine on a POSIX host: today's date, random numbers, starting
// another program of the suite in place of the running one, and the lock that lets only one
// suite run in a program directory.
#pragma once

#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine.h"
#include "platform/status.h"

namespace qk {

// Today from the host's 64-bit time, in the local time zone.
class SystemClock : public Clock {
 public:
  CalendarDate today() override;
};

// A generator seeded from the time of day, to the nanosecond, as RANDOMIZE TIMER did.
class SystemRandom : public RandomSource {
 public:
  SystemRandom();
  double next() override;

 private:
  std::mt19937_64 generator_;
};

// The lock file in the program directory, and the descriptor number on which the lock is kept,
// so that a program started in place of the running one finds that it holds it already.
inline constexpr const char* kSuiteLockFileName = "QKSUITE.LCK";
inline constexpr int kSuiteLockDescriptor = 197;
// The descriptor on which the lock of the data folder is kept (PosixDataFolderLock), for the
// same reason.
inline constexpr int kDataFolderLockDescriptor = 198;
// The descriptors that stay open in a program started in place of the running one: the two
// locks.
inline const std::vector<int> kHandedOverDescriptors{kSuiteLockDescriptor,
                                                     kDataFolderLockDescriptor};

// One suite per program directory: an exclusive flock on QKSUITE.LCK, taken without waiting.
// The lock stays on `descriptor`, which is not closed at exec, so it passes from program to
// program with each start.
class SuiteLock {
 public:
  explicit SuiteLock(int descriptor = kSuiteLockDescriptor) : descriptor_(descriptor) {}
  SuiteLock(const SuiteLock&) = delete;
  SuiteLock& operator=(const SuiteLock&) = delete;
  ~SuiteLock() { release(); }

  // Takes the lock, or finds it on the descriptor, inherited from the program that started
  // this one. Fails with 70 when another run of the suite holds it (the context is the line
  // to show the user), or with the code of the host error when the lock file cannot be made.
  Status acquire(const std::string& programDirectory);
  // Lets the lock go (closing the descriptor); nothing when it is not held.
  void release();

  bool held() const { return held_; }
  // Whether the lock was found inherited rather than taken.
  bool inherited() const { return inherited_; }

 private:
  int descriptor_;
  bool held_ = false;
  bool inherited_ = false;
};

// Marks every descriptor from 3 on close-on-exec, except those in `kept`.
void markDescriptorsCloseOnExec(const std::vector<int>& kept = kHandedOverDescriptors);

// Starts a program as execv("./NAME") from the current directory. Every descriptor but the
// standard three and those in `kept` (the suite lock and the data folder lock) is closed in the
// new program. A file that is missing gives 53 and one that cannot be run 70, both without
// trying; just before the exec `beforeStart` runs (the console is suspended), and when the exec
// fails `afterFailedStart` runs (the console is resumed) and its error is returned: 53, 70, 71
// or another code.
class ExecProgramStarter : public ProgramStarter {
 public:
  using Hook = std::function<void()>;
  explicit ExecProgramStarter(Hook beforeStart = {}, Hook afterFailedStart = {},
                              std::vector<int> kept = kHandedOverDescriptors)
      : beforeStart_(std::move(beforeStart)),
        afterFailedStart_(std::move(afterFailedStart)),
        kept_(std::move(kept)) {}

  Status start(std::string_view name) override;

 private:
  Hook beforeStart_;
  Hook afterFailedStart_;
  std::vector<int> kept_;
};

// The absolute program directory: the folder of `argv0` when it is a path (it holds a "/"),
// whether the file there is the executable or a link to it; otherwise the folder of the running
// executable (from /proc/self/exe).
std::string executableDirectory(const char* argv0);

// Makes `folder` the current directory: 76 when it is missing or not a folder, 70 when it may
// not be entered.
Status changeDirectory(const std::string& folder);

}  // namespace qk
