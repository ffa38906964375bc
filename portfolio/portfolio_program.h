// QKPORTA2, the portfolio program: started by the master menu with the hand-over letter "M", it
// shows the holdings at the latest closes of their price histories and keeps TRANSACT.POR.
#pragma once

#include "platform/platform.h"

namespace qk::portfolio {

RunResult runPortfolio(Platform& platform);

}  // namespace qk::portfolio
