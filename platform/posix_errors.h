// Host failures as run-time error codes, for the POSIX parts of the machine layer.
#pragma once

#include <string>
#include <string_view>

#include "platform/posix_file_system.h"  // dosErrorFromErrno
#include "platform/status.h"

namespace qk {

// A failed host call `what` (e.g. "open /data/INDEXFIL.QKX") that set `errnoValue`, as a Status
// with the code of dosErrorFromErrno and a context naming the call and the host's own words.
Status hostFailure(int errnoValue, std::string_view what, bool isFolder = false);

}  // namespace qk
