// The pieces of the two locks on a POSIX host (the suite lock, the data folder lock): an flock
// taken without waiting, kept on a fixed descriptor that stays open at exec, and recognised by
// the program started next.
#pragma once

#include <sys/stat.h>

namespace qk {

// flock(LOCK_EX | LOCK_NB) on `fd`, repeated after a signal: 0, or -1 with errno set
// (EWOULDBLOCK: another open file holds the lock). Taking it again on the open file that holds
// it succeeds at once.
int lockWithoutWaiting(int fd);

// Whether two stat results are the same file or folder.
bool sameFile(const struct stat& a, const struct stat& b);

// Lets `fd` stay open in a program started by exec.
void clearCloseOnExec(int fd);

}  // namespace qk
