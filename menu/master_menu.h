// QKMMENU2, the master menu: the program the suite starts with and returns to.
#pragma once

#include "common/program.h"
#include "platform/platform.h"

namespace qk::menu {

void masterMenu(Program& p);
RunResult runMasterMenu(Platform& platform);

}  // namespace qk::menu
