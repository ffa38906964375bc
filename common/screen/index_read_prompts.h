// The read of the index at the start of the data entry and the price update programs (and of
// the history import), with its prompts.
#pragma once

#include <functional>
#include <optional>

#include "common/data/index_store.h"
#include "common/screen/program.h"

namespace qk {

// One read of the index: the host status, and what it found in `result`.
using IndexRead = std::function<Status(IndexReadResult& result)>;

// Locks the data folder for this program, then runs `read` until it finds the index usable:
// returns kOk, or kNoEntry when the selected entry is not in it. After a read that fails, the
// message and the data diskette prompt, and Enter reads again: a drive not ready or a folder not
// found gives the code's message (any other host error the fatal report), a damaged index
// "Index file is damaged!", a missing index or another disk's the wrong-disk message. Nothing
// when the user gave up at a prompt, or at the lock's.
std::optional<IndexReadResult> readIndexWithPrompts(Program& p, const IndexRead& read);

}  // namespace qk
