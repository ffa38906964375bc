// The help viewer: shows a help file of the program disk, 23 lines a page.
#pragma once

#include <string_view>

#include "common/program.h"

namespace qk {

// helpShown tells whether the file was opened and the screen cleared for it (the caller then
// redraws its whole screen); when FALSE only a message is on row 25.
void showHelp(Program& p, std::string_view fileName);

}  // namespace qk
