// The browse keys of the stock select screen: Left and Right move the selector block between
// the eight items of the line, Up, Down, PgUp, PgDn, Home and End move it between the lines and
// scroll the list window. Only Down moves it onto the append line.
#pragma once

#include "common/screen/browse_key.h"
#include "common/screen/program.h"
#include "select/select_screen.h"

namespace qk::select {

// Left and Right change the current column; the others move the list window under the stock
// select list's rules and draw what moved. With an empty index each only says so.
void browse(Program& p, SelectScreen& s, BrowseKey key);

}  // namespace qk::select
