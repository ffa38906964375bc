// I: today's volume and prices read from an ASCII file that another program wrote, one record
// (line) per security: the order of the items in a record, the file's name, then every record
// matched to the table by its ticker.
#pragma once

#include <optional>
#include <string>

#include "update/update_screen.h"

namespace qk::update {

// The item-order screen (rows 19-23, the letters typed into the block at row 19, column 67).
// Letters are checked as they are typed and the whole order at Enter; H shows the help file of
// the import and starts the order again. Nothing on Esc.
std::optional<std::string> enterItemOrder(Program& p, UpdateScreen& s);

// Reads every line of the open text file `handle` as a record of `order` and puts the values of
// each record whose ticker is in the table into its row, reprinting its line. Records that break
// a rule are passed over. A drive that is not ready gets its message and prompt: Enter reads on,
// Esc leaves for the master menu as X does after its question. The file is closed at the end.
// Returns how many records matched a security (each record counts, a ticker met twice twice).
int importRecords(Program& p, UpdateScreen& s, FileHandle handle, const std::string& order);

// The whole command: order, file name, import. Each step can be cancelled with Esc. After an
// import the new-data flag is set, even when no record matched, the file's name is kept and
// row 25 tells how many records matched a security.
Redraw importPrices(Program& p, UpdateScreen& s);

}  // namespace qk::update
