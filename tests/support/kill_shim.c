// A preloaded library for the kill loop: counts the file-system calls that a program makes in
// one folder and kills the program with SIGKILL just before call number N, as a power cut or
// kill -9 would stop it there.
//
// QK_KILL_DIR      the folder whose files are watched (absolute); without it nothing is counted
// QK_KILL_COUNTER  a file that holds the count, so that it goes on across the programs that
//                  start each other in place (exec); it is made when missing
// QK_KILL_AT       N: the call that is not made; the program dies at it (0 or unset: count only)
// QK_KILL_TRACE    optional: a file to which each counted call is appended as "N call path"
//
// Counted are the calls that name a path in the folder (open, rename, link, unlink, truncate)
// and the calls on a descriptor opened there (write, pwrite, fsync, fdatasync,
// sync_file_range, fchmod, ftruncate, close). Reads change nothing and are not counted.
#define _GNU_SOURCE
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

enum { kWatchedDescriptors = 1024 };

static int initialised;
static char watchedFolder[PATH_MAX];
static size_t watchedLength;
static uint64_t* sharedCount;  // mapped from QK_KILL_COUNTER
static uint64_t killAt;
static const char* tracePath;
static unsigned char watchedDescriptor[kWatchedDescriptors];

// The real calls are made as system calls, so that the library needs no symbol lookup while
// the program's own start-up code may already be calling it.
static long realOpenat(int dirfd, const char* path, int flags, mode_t mode) {
  return syscall(SYS_openat, dirfd, path, flags, mode);
}

static void initialise(void) {
  if (initialised) return;
  initialised = 1;
  const char* folder = getenv("QK_KILL_DIR");
  const char* counter = getenv("QK_KILL_COUNTER");
  if (folder == NULL || counter == NULL || strlen(folder) + 1 >= sizeof watchedFolder) return;
  strcpy(watchedFolder, folder);
  watchedLength = strlen(watchedFolder);
  while (watchedLength > 1 && watchedFolder[watchedLength - 1] == '/')
    watchedFolder[--watchedLength] = '\0';
  const char* at = getenv("QK_KILL_AT");
  killAt = at != NULL ? strtoull(at, NULL, 10) : 0;
  tracePath = getenv("QK_KILL_TRACE");
  const int fd = (int)realOpenat(AT_FDCWD, counter, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;
  struct stat info;
  if (fstat(fd, &info) == 0 && info.st_size < (off_t)sizeof(uint64_t))
    syscall(SYS_ftruncate, fd, (long)sizeof(uint64_t));
  void* map = mmap(NULL, sizeof(uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  syscall(SYS_close, fd);
  if (map != MAP_FAILED) sharedCount = (uint64_t*)map;
}

static int insideFolder(const char* path) {
  if (path == NULL || watchedLength == 0) return 0;
  char absolute[PATH_MAX];
  if (path[0] != '/') {
    if (getcwd(absolute, sizeof absolute) == NULL) return 0;
    const size_t length = strlen(absolute);
    if (length + 1 + strlen(path) + 1 > sizeof absolute) return 0;
    absolute[length] = '/';
    strcpy(absolute + length + 1, path);
    path = absolute;
  }
  return strncmp(path, watchedFolder, watchedLength) == 0 &&
         (path[watchedLength] == '\0' || path[watchedLength] == '/');
}

static void trace(uint64_t number, const char* call, const char* what) {
  if (tracePath == NULL) return;
  const int fd = (int)realOpenat(AT_FDCWD, tracePath, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC,
                                 0644);
  if (fd < 0) return;
  char line[PATH_MAX + 64];
  const int length = snprintf(line, sizeof line, "%llu %s %s\n", (unsigned long long)number,
                              call, what);
  if (length > 0) syscall(SYS_write, fd, line, (size_t)length < sizeof line ? (size_t)length
                                                                            : sizeof line - 1);
  syscall(SYS_close, fd);
}

// One counted call: the program dies here when it is call number QK_KILL_AT.
static void count(const char* call, const char* what) {
  if (sharedCount == NULL) return;
  const uint64_t number = ++*sharedCount;
  trace(number, call, what);
  if (number == killAt) raise(SIGKILL);
}

static int watchedPath(const char* path) {
  initialise();
  return insideFolder(path);
}

static int watchedFd(int fd) {
  initialise();
  return fd >= 0 && fd < kWatchedDescriptors && watchedDescriptor[fd];
}

static void countFd(const char* call, int fd) {
  if (!watchedFd(fd)) return;
  char what[32];
  snprintf(what, sizeof what, "fd %d", fd);
  count(call, what);
}

static int openWatched(const char* call, int dirfd, const char* path, int flags, mode_t mode) {
  const int watched = dirfd == AT_FDCWD && watchedPath(path);
  if (watched) count(call, path);
  const int fd = (int)realOpenat(dirfd, path, flags, mode);
  if (fd >= 0 && fd < kWatchedDescriptors) watchedDescriptor[fd] = (unsigned char)watched;
  return fd;
}

static mode_t modeArgument(int flags, va_list arguments) {
  return (flags & (O_CREAT | O_TMPFILE)) != 0 ? (mode_t)va_arg(arguments, int) : 0;
}

int open(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = modeArgument(flags, arguments);
  va_end(arguments);
  return openWatched("open", AT_FDCWD, path, flags, mode);
}

// The 64-bit names are the same calls on this host.
int open64(const char* path, int flags, ...) __attribute__((alias("open")));

int openat(int dirfd, const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = modeArgument(flags, arguments);
  va_end(arguments);
  return openWatched("openat", dirfd, path, flags, mode);
}

int openat64(int dirfd, const char* path, int flags, ...) __attribute__((alias("openat")));

int __open_2(const char* path, int flags) { return openWatched("open", AT_FDCWD, path, flags, 0); }

int __open64_2(const char* path, int flags) __attribute__((alias("__open_2")));

int close(int fd) {
  countFd("close", fd);
  if (fd >= 0 && fd < kWatchedDescriptors) watchedDescriptor[fd] = 0;
  return (int)syscall(SYS_close, fd);
}

ssize_t write(int fd, const void* bytes, size_t size) {
  countFd("write", fd);
  return syscall(SYS_write, fd, bytes, size);
}

ssize_t pwrite(int fd, const void* bytes, size_t size, off_t offset) {
  countFd("pwrite", fd);
  return syscall(SYS_pwrite64, fd, bytes, size, offset);
}

ssize_t pwrite64(int fd, const void* bytes, size_t size, off_t offset)
    __attribute__((alias("pwrite")));

int fsync(int fd) {
  countFd("fsync", fd);
  return (int)syscall(SYS_fsync, fd);
}

int fdatasync(int fd) {
  countFd("fdatasync", fd);
  return (int)syscall(SYS_fdatasync, fd);
}

int sync_file_range(int fd, off_t offset, off_t size, unsigned int flags) {
  countFd("sync_file_range", fd);
  return (int)syscall(SYS_sync_file_range, fd, offset, size, flags);
}

int fchmod(int fd, mode_t mode) {
  countFd("fchmod", fd);
  return (int)syscall(SYS_fchmod, fd, mode);
}

int ftruncate(int fd, off_t length) {
  countFd("ftruncate", fd);
  return (int)syscall(SYS_ftruncate, fd, length);
}

int ftruncate64(int fd, off_t length) __attribute__((alias("ftruncate")));

int truncate(const char* path, off_t length) {
  if (watchedPath(path)) count("truncate", path);
  return (int)syscall(SYS_truncate, path, length);
}

static void countPair(const char* call, const char* from, const char* to) {
  if (!watchedPath(from) && !watchedPath(to)) return;
  char what[2 * PATH_MAX + 8];
  snprintf(what, sizeof what, "%s -> %s", from, to);
  count(call, what);
}

int rename(const char* from, const char* to) {
  countPair("rename", from, to);
  return (int)syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, 0);
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
  countPair("renameat", from, to);
  return (int)syscall(SYS_renameat2, fromDir, from, toDir, to, 0);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags) {
  countPair("renameat2", from, to);
  return (int)syscall(SYS_renameat2, fromDir, from, toDir, to, flags);
}

int link(const char* from, const char* to) {
  countPair("link", from, to);
  return (int)syscall(SYS_linkat, AT_FDCWD, from, AT_FDCWD, to, 0);
}

int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) {
  countPair("linkat", from, to);
  return (int)syscall(SYS_linkat, fromDir, from, toDir, to, flags);
}

int unlink(const char* path) {
  if (watchedPath(path)) count("unlink", path);
  return (int)syscall(SYS_unlinkat, AT_FDCWD, path, 0);
}

int unlinkat(int dirfd, const char* path, int flags) {
  if (dirfd == AT_FDCWD && watchedPath(path)) count("unlinkat", path);
  return (int)syscall(SYS_unlinkat, dirfd, path, flags);
}
