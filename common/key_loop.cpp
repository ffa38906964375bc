/*
 * Fixes the menu prompt's key wait at row 24, column 45.
 */
#include "common/key_loop.h"

#include "common/keyboard.h"

namespace qk {

void waitAtMenuPrompt(Program& p) { waitKeyAt(p, 24, 45); }

}  // namespace qk
