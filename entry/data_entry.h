// QKENTRY2, the data entry program: one security's price history on screen, browsed by date
// and data item, with the commands that enter, correct and adjust its prices.
#pragma once

#include "common/screen/program.h"

namespace qk::entry {

void dataEntry(Program& p);
RunResult runDataEntry(Platform& platform);

}  // namespace qk::entry
