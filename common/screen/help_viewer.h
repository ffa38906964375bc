// The help viewer: shows a help file of the program disk, 23 lines a page.
#pragma once

#include <string_view>

#include "common/screen/program.h"

namespace qk {

// Returns helpShown: TRUE when the file was opened and the screen cleared for it (the caller
// then redraws its whole screen); FALSE when only a message is on row 25.
bool showHelp(Program& p, std::string_view fileName);

}  // namespace qk
