// Opening only regular files. A folder, a named pipe or a device where the suite expects one of
// its files is no file of the suite: opening it must neither block (a pipe without a writer) nor
// hand a reader endless bytes (/dev/zero). A link to a regular file is a regular file.
#pragma once

#include <string>

namespace qk {

enum class OpenedAs {
  kFile,       // a regular file, open on the descriptor (blocking mode, as asked)
  kNotAFile,   // something other than a regular file is there; nothing is open
  kFailed,     // the open failed; errno tells why
};

// Opens `path` with `flags` (O_RDONLY, O_RDWR, O_WRONLY | O_APPEND | O_CREAT, ...; O_CLOEXEC and
// O_NOCTTY are added) without blocking, then keeps it only when fstat says it is a regular file.
// On kFile `fd` is the descriptor, with O_NONBLOCK cleared again; otherwise it is -1. A failed
// open of an entry that is there but no regular file (a folder opened for writing, a pipe
// without a reader opened for writing) is kNotAFile too.
OpenedAs openRegularFile(const std::string& path, int flags, int& fd, unsigned mode = 0666);

// Whether something other than a regular file (a folder, a pipe, a device, or a link to one)
// is at `path`. A missing entry or a link that leads nowhere is not.
bool isOtherThanAFile(const std::string& path);

}  // namespace qk
