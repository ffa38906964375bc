// QKADDEL2, the stock select program: the index of the tracked securities as a scrollable list,
// where the user adds, corrects, deletes and re-inserts securities and picks the one that the
// data entry program works on.
#pragma once

#include "common/screen/program.h"
#include "platform/platform.h"

namespace qk::select {

void stockSelect(Program& p);
RunResult runStockSelect(Platform& platform);

}  // namespace qk::select
