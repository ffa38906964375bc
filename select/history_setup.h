// The price history file of a security that gets a history (a new security, or one without a
// history that is given one): an existing file of that name may be kept, otherwise a new file
// is created. A full disk leaves the security without a history.
#pragma once

#include <string_view>

#include "common/screen/program.h"
#include "select/select_screen.h"

namespace qk::select {

// Sets up the file for the symbol and kind of the working copy. Afterwards the working copy's
// history size is what the file holds, or 0 (and the item shows NONE) when the user gave up at a
// disk prompt, the disk was full, or an existing file could not be used.
void setUpPriceHistory(Program& p, SelectScreen& s);
// Sets the working copy's history size and shows it.
void setHistorySize(Program& p, SelectScreen& s, int size);

// Rows 19 to 21 after a full disk: two lines of advice, then "Press the Esc key to restore the
// menu." and a wait for Esc at row 21, column 39.
void waitAfterFullDisk(Program& p, std::string_view first, std::string_view second);

}  // namespace qk::select
