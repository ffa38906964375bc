// The price update screen's commands that are not about prices: help and the exit to the
// master menu.
#pragma once

#include "update/update_screen.h"

namespace qk::update {

Redraw showUpdateHelp(Program& p, UpdateScreen& s);  // H
// X: leaves at once without new data; otherwise warns that typed or imported data would be lost
// and leaves only on Yes.
Redraw exitToMenu(Program& p, UpdateScreen& s);

}  // namespace qk::update
