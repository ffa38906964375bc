// Host failures as run-time error codes, for the POSIX parts of the machine layer.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/posix_file_system.h"  // dosErrorFromErrno
#include "platform/status.h"

namespace qk {

// A failed host call that set `errnoValue`, as a Status with the code of dosErrorFromErrno and a
// context naming the call (the pieces of `what`, e.g. {"open ", path}) and the host's words.
// The pieces are joined here, so that no allocation comes between the call and the reading of
// errno at the call site.
Status hostFailure(int errnoValue, std::initializer_list<std::string_view> what,
                   bool isFolder = false);

// Whether a call failed for want of file descriptors (EMFILE, ENFILE).
bool isOutOfDescriptors(int errnoValue);

// A failed open, as hostFailure, except that running out of descriptors gives 255 for the
// fatal report: the programs take 67 at an open for a file that is missing, and a file that
// could not be opened for that reason may well be there.
Status hostFailureAtOpen(int errnoValue, std::initializer_list<std::string_view> what,
                         bool isFolder = false);

}  // namespace qk
