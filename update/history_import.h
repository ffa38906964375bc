// The historical price import: started by the data entry program with the letter "I" for its
// selected security. It asks for the beginning date, the order of the items and the ASCII file,
// merges the file's records into the security's price history, recomputes the moving averages,
// writes the file and starts the data entry program again ("E"); without a usable security it
// goes to the master menu ("M").
#pragma once

#include "common/screen/program.h"

namespace qk::update {

[[noreturn]] void importHistory(Program& p);

}  // namespace qk::update
