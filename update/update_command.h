// The U command of the price update screen: the update date typed as mmddyy, the warning and the
// diskette prompt, then every row of the current-price table written into its price history
// file. Also the pieces the weekly transfer shares with it: the reading of a history with its
// prompts, the warning line and the writing of a history.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/data/history_format.h"
#include "common/data/random_file.h"
#include "update/update_screen.h"

namespace qk::update {

inline constexpr std::string_view kNoNewDataText = "No new data is available for update.";
inline constexpr std::string_view kDateRangeText = "Must be between 1-1-80 and current date.";

// The file of a table row: data path + "D" or "W" (by the run) + the ticker without its blanks
// + ".QKP".
std::string rowHistoryName(const Program& p, const PriceRow& row, bool weekly);

enum class HistoryRead {
  kRead,
  kMissing,    // no such file, or one that could not be opened for lack of room
  kDamaged,    // decodeHistory refuses the file: it is left as it is
  kTooBig,     // more than the 319 slots the ring holds: never read past them
  kCancelled,  // Esc at the diskette prompt after a drive not ready or a folder gone
};
// Reads a whole price history with `message` on row 22 meanwhile; a drive not ready or a folder
// gone gives its message and the data diskette prompt (Enter reads again). Rows 22-24 are
// cleared afterwards. Other host errors end in the fatal report. With `keepOpen` a history read
// stays open in it for writePriceHistory.
HistoryRead readPriceHistory(Program& p, const std::string& name, PriceHistory& history,
                             std::string_view message, RandomFile* keepOpen = nullptr);

// Writes a history whole with "Writing price history data, ..." on row 22 and the write trap;
// rows 22-24 cleared afterwards. False when the user gave the write up (the file as it was).
// With `open` (kept open by readPriceHistory) the write goes through it.
bool writePriceHistory(Program& p, const std::string& name, const PriceHistory& history,
                       RandomFile* open = nullptr);

// "One moment please, computing moving averages ..." on row 24, before every slot's averages are
// computed again.
void showComputingAverages(Program& p);

// At `row`: "WARNING:" in the error colour without blinking and that updating is about to begin;
// on the next row the request not to interrupt the disk activity.
void printUpdateWarning(Program& p, int row);

// U: refuses at once (kNothing) without new data. Otherwise asks for the update date and, after
// the warning and the prompt, places every row with a current price in its history and writes
// it. A history that cannot be read stops the loop with the new-data flag kept; a missing one is
// reported and gets the selector block. The histories written are put in place together after
// the loop (at a stop, those before it); the flag is cleared once all of them are durable, and
// row 25 then tells how many were updated and how many rows met a slot that kept its price.
Redraw updateHistories(Program& p, UpdateScreen& s);

}  // namespace qk::update
