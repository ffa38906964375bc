#include "platform/posix_errors.h"

#include <cerrno>
#include <cstring>

#include "platform/posix_file_system.h"

namespace qk {

// The one place where host errors become the codes the programs trap. A host error without a
// code of its own becomes kUnknownHostError (255, which fits the fatal report's 4-digit code
// field); the errno value itself goes into the context text.
int dosErrorFromErrno(int errnoValue, bool isFolder) {
  switch (errnoValue) {
    case ENOENT:
      return isFolder ? error::kPathNotFound : error::kFileNotFound;
    case EEXIST:
      return error::kFileAlreadyExists;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:  // past the file size limit (ulimit -f): the disk is full for this program
      return error::kDiskFull;
    case EMFILE:
    case ENFILE:
      return error::kTooManyFiles;
    case EACCES:
    case EPERM:
    case EROFS:
      return error::kPermissionDenied;
    case EIO:
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
      return error::kDiskNotReady;
    case ENOTDIR:
      return error::kPathNotFound;
    default:
      return error::kUnknownHostError;
  }
}

Status hostFailure(int errnoValue, std::initializer_list<std::string_view> what, bool isFolder) {
  std::string context;
  for (const std::string_view piece : what) context += piece;
  context += ": ";
  context += std::strerror(errnoValue);
  context += " (errno " + std::to_string(errnoValue) + ")";
  return Status::failure(dosErrorFromErrno(errnoValue, isFolder), std::move(context));
}

bool isOutOfDescriptors(int errnoValue) { return errnoValue == EMFILE || errnoValue == ENFILE; }

Status hostFailureAtOpen(int errnoValue, std::initializer_list<std::string_view> what,
                         bool isFolder) {
  Status status = hostFailure(errnoValue, what, isFolder);
  if (!isOutOfDescriptors(errnoValue)) return status;
  return Status::failure(error::kUnknownHostError, status.context());
}

}  // namespace qk
