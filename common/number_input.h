// The numeric readers built on the input block. The caller sets decimalsAllowed, lowLimit and
// highLimit and places the cursor; the results are typedCount and numberValue.
#pragma once

#include "common/program.h"

namespace qk {

// Width 6, optional sign. Loops until the text is valid, empty or abandoned. numberValue is
// changed only by a valid entry (typedCount > 0).
void readNumber(Program& p);
// For a caller that refused the value readNumber returned (and showed its message): typing
// goes on in the same block, and the new text is checked as readNumber checks it.
void continueReadNumber(Program& p);

// Width 9, decimals and fractions ("12 3/8"). Enter alone gives numberValue 0. On Esc
// numberValue becomes 0 unless the program's profile keeps it (the data entry program); a
// profile with fractionKeysOnly (the data entry program) makes the block take only digits, ".",
// "/" and the blank.
void readFractionNumber(Program& p);

}  // namespace qk
