// The data entry screen's P command: the price history as a table on the printer ("LPT1:"),
// page by page, with the pause before every page when the user asks for it and Esc honoured
// between lines. Any failure of the printer ends the command with "Printer fault".
#pragma once

#include "entry/entry_screen.h"

namespace qk::entry {

Redraw printPriceReport(Program& p, EntryScreen& s);  // P

}  // namespace qk::entry
