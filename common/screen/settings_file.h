// Reading and writing the settings record in QKSETUP2.CTL on the program disk.
#pragma once

#include "common/screen/program.h"

namespace qk {

// Reads record 1 into p.settings and writes it back with "@" (nothing pending) in position 15;
// the memory copy keeps the letter that was found. A missing, empty or invalid file ends the
// program at once (nothing on the screen, a line on standard error), leaving no empty file
// behind and an invalid file unchanged. Drive not ready: the program-disk prompt, then again.
void readSettings(Program& p);

// Writes the memory copy as record 1. Returns only once the write succeeded.
void writeSettings(Program& p);

}  // namespace qk
