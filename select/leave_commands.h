// The ways out of the stock select program: to the data entry program (E, G), to the master
// menu (X, and "S" when the index cannot be used) and to DOS (Q). E, G, X and Q first complete
// the pending deletion and save the index, so that the next program finds the selected
// security; Esc at a disk prompt there keeps the user on the screen.
#pragma once

#include "common/screen/hand_over.h"
#include "common/screen/program.h"
#include "select/select_screen.h"

namespace qk::select {

// Returns only when the user stayed on the screen.
Redraw enterData(Program& p, SelectScreen& s);    // E
Redraw drawGraph(Program& p, SelectScreen& s);    // G
Redraw exitToMenu(Program& p, SelectScreen& s);   // X
Redraw quitProgram(Program& p, SelectScreen& s);  // Q

}  // namespace qk::select
