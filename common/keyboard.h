// The two key waits. Both fill `lastKey`, set `escPressed`, turn the cursor off and blank the
// message line (columns 1-40 of row 25, or as far as a longer notice reaches) when a message is
// on it, so a message stays until the user's next key. When the terminal goes away they throw
// HangUp; while the hang-up write runs they end the program at once without waiting.
#pragma once

#include "common/program.h"

namespace qk {

// Discards type-ahead, then waits for a key. Every menu, question and prompt uses this.
void waitKey(Program& p);
// Waits for a key, taking type-ahead first. Field entry uses this.
void nextKey(Program& p);
// The visible cursor at (row, column), then waitKey: the wait of every prompt that takes keys at
// a fixed place.
void waitKeyAt(Program& p, int row, int column);

}  // namespace qk
