// The price history files read and written whole as the ring, without prompts: the data entry
// and price update programs, and the export, read and write the ring whole; these return the
// host status, and the callers' own traps decide the messages and prompts.
#pragma once

#include <string>

#include "common/data/history_format.h"
#include "common/data/random_file.h"
#include "platform/file_system.h"

namespace qk {

enum class RingReadResult {
  kOk,
  kMissing,       // no file (a file found empty has been removed)
  kDamaged,       // decodeHistory refuses the file: it is left as it is, and `history` unchanged
  kTooManySlots,  // a valid header but more than 319 slots
};
// With `keepOpen`, a ring read kOk stays open in it, for writeHistoryRing to write it back
// without looking its name up again.
Status readHistoryRing(FileSystem& files, const std::string& name, PriceHistory& history,
                       RingReadResult& result, RandomFile* keepOpen = nullptr);
// Reads the ring from the open `file`, which stays open: the header and, when it passes and the
// file has its length, the whole file. `result` is set only with a success status (never to
// kMissing), `history` only for kOk.
Status readHistoryRing(RandomFile& file, PriceHistory& history, RingReadResult& result);
Status writeHistoryRing(FileSystem& files, const std::string& name, const PriceHistory& history);
// Writes the ring into the open `file` and closes it (RandomFile::replaceWhole).
Status writeHistoryRing(RandomFile& file, const PriceHistory& history);

}  // namespace qk
