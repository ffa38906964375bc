// QKTRANS2, the price update program: today's prices of all daily or all weekly securities,
// typed or imported, written into every price history; and the history import of one security
// for the data entry program.
#pragma once

#include "common/screen/program.h"

namespace qk::update {

void priceUpdate(Program& p);
RunResult runPriceUpdate(Platform& platform);

}  // namespace qk::update
