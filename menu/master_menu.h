// QKMMENU2, the master menu: the program the suite starts with and returns to.
#pragma once

#include "common/screen/program.h"
#include "menu/data_path.h"
#include "platform/platform.h"

namespace qk::menu {

// Draws the whole menu (title, commands, path, diskette notice, prompt).
void drawMenu(Program& p, MenuState& menu);

void masterMenu(Program& p);
RunResult runMasterMenu(Platform& platform);

}  // namespace qk::menu
