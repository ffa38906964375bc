// The browse keys of the stock select screen: Left and Right move the selector block between
// the eight items of the line, Up, Down, PgUp, PgDn, Home and End move it between the lines and
// scroll the list window. Only Down moves it onto the append line.
#pragma once

#include "common/program.h"
#include "select/select_screen.h"

namespace qk::select {

// The browse operations in the order of the digit keys "46829371" and of the scan codes
// "KMHPIQGO": Left, Right, Up, Down, PgUp, PgDn, Home, End. `which` is 1 to 8. With an empty
// index each only says so.
void browse(Program& p, SelectScreen& s, int which);

}  // namespace qk::select
