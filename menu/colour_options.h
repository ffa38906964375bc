// The two colour option screens of the master menu (V).
#pragma once

#include "common/screen/program.h"

namespace qk::menu {

// Asks for the text colour scheme (0-9), then the graphics colour scheme (0-4); stores the
// digits typed in positions 19 and 20 of the memory copy of the settings. Esc on either screen
// changes nothing. The caller applies the text scheme and redraws its screen.
void chooseColourSchemes(Program& p);

}  // namespace qk::menu
