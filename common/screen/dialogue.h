// The dialogue area (rows 19-24) and its small conversations.
#pragma once

#include "common/screen/program.h"

namespace qk {

// Blanks rows firstRow..24 (19-23 with 80 blanks, row 24 with 79). Row 25 is never touched.
void clearRows(Program& p, int firstRow);

// Waits at the cursor for Enter or Esc (other keys: wrong key), then clears rows 23-24. Returns
// escPressed: TRUE for Esc.
bool waitEnterOrEsc(Program& p);

// Waits at the cursor for Esc; every other key gives the wrong-key message.
void waitForEsc(Program& p);

// The answer to a Yes/No question: escPressed for Esc (then yesNoAnswer is FALSE), else
// yesNoAnswer TRUE for Y and FALSE for N.
struct YesNoResult {
  bool escPressed = false;
  bool yesNoAnswer = false;
};

// The caller has printed its question on the current row. Prints " (Y=Yes, N=No)?" and waits
// for Y, N (either case; the capital is echoed) or Esc.
YesNoResult askYesNo(Program& p);
// The stock select program's entry used when Esc was pressed in its security data dialogue:
// clears from row 21, asks "Cancel data entry" at row 24, column 1.
YesNoResult askYesNoCancelDataEntry(Program& p);

// The menu prompt: "Press appropriate key for required function:" at row 24, column 1. The key
// wait that follows it is the key loop's (common/key_loop.h).
void printMenuPrompt(Program& p);

}  // namespace qk
