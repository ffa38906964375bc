// The pending deletion: the most recently deleted security waits in the restore buffer and its
// price history file stays on disk until the deletion is completed.
#pragma once

#include <optional>
#include <string>

#include "common/screen/program.h"
#include "select/select_screen.h"

namespace qk::select {

// Whether two records would stand for the same price history: the same symbol, and either has
// no history or both have one of the same kind. The symbol dialogue refuses such a duplicate.
bool sameSecurity(const IndexRecordBytes& a, const IndexRecordBytes& b);

// The price history file that completing the pending deletion would remove: the restore
// buffer's, unless the buffer is empty or an entry 1..N still names the file.
std::optional<std::string> pendingDeletionFile(const Program& p, const SelectScreen& s);

// When the restore buffer holds a record, removes its price history file and empties the
// buffer. The file is kept when an entry 1..N still names it (same kind letter and symbol). A
// missing file is ignored; a damaged one is kept as it is, with "Price history file is
// damaged!". Returns false, with the buffer unchanged, when the user pressed Esc at a disk
// prompt.
bool completePendingDeletion(Program& p, SelectScreen& s);

// Completes the pending deletion first when the deleted record and `record` are the same
// security, so that `record` never takes over the deleted one's file. False on Esc at a disk
// prompt.
bool completeDeletionOfSameSecurity(Program& p, SelectScreen& s, const IndexRecordBytes& record);

}  // namespace qk::select
