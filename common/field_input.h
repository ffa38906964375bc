// The input block: the one way every value is typed. The caller places the cursor at the
// block's left edge and sets fieldLength; the results are typedCount and workBuffer.
#pragma once

#include "common/program.h"

namespace qk {

// Draws the block (fieldLength + 2 cells in the block colours) and takes keys until Enter
// (typedCount = characters typed) or Esc (typedCount = -1).
void editField(Program& p);
// Resumes the key loop of the last editField with the text and cursor as they were, after the
// caller rejected the text and showed its message.
void continueEdit(Program& p);

}  // namespace qk
