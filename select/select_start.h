// The start of the stock select program: a new index stamp, the index read (or created for a
// new data disk), the list drawn; an index that cannot be used hands over "S" to the master
// menu.
#pragma once

#include "common/screen/program.h"
#include "select/select_screen.h"

namespace qk::select {

// From the settings read to the legend drawn. An empty index opens the add dialogue at once.
void startStockSelect(Program& p, SelectScreen& s);

}  // namespace qk::select
