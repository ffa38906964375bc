// The two key waits. Both fill `lastKey` and return it, turn the cursor off and blank the
// message line (columns 1-40 of row 25, or as far as a longer notice reaches) when a message is
// on it, so a message stays until the user's next key. When the terminal goes away they throw
// HangUp; while the hang-up write runs they end the program at once without waiting.
#pragma once

#include "common/screen/program.h"

namespace qk {

// Discards type-ahead, then waits for a key. Every menu, question and prompt uses this.
Key waitKey(Program& p);
// Waits for a key, taking type-ahead first. Field entry uses this.
Key nextKey(Program& p);
// The visible cursor at (row, column), then waitKey: the wait of every prompt that takes keys at
// a fixed place.
Key waitKeyAt(Program& p, int row, int column);

// TRUE when the key is Esc: the test every caller of a key wait makes to cancel.
inline bool escPressed(const Key& key) { return key.code() == keycode::kEsc; }

}  // namespace qk
