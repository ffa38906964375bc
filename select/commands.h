// The commands of the stock select screen with the checks that come before them: W, R, A, C
// and H (E, G, X and Q are the leaving commands). Each returns its redraw code; the screen's key
// bindings name them.
#pragma once

#include "common/screen/program.h"
#include "select/select_screen.h"

namespace qk::select {

Redraw wipeCommand(Program& p, SelectScreen& s);      // W
Redraw reInsertCommand(Program& p, SelectScreen& s);  // R
Redraw addCommand(Program& p, SelectScreen& s);       // A
Redraw correctCommand(Program& p, SelectScreen& s);   // C
Redraw helpCommand(Program& p, SelectScreen& s);      // H

}  // namespace qk::select
