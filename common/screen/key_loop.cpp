/*
 * Supplies the default key wait at its fixed place.
 */
#include "common/screen/key_loop.h"

#include "common/screen/keyboard.h"

namespace qk {

void waitAtMenuPrompt(Program& p) { waitKeyAt(p, 24, 45); }

}  // namespace qk
