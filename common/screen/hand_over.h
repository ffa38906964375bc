// Handing the suite over to another of its programs: the letter that tells the next program
// what to do (and, from the stock select program, the index stamp) goes into the settings
// record, the record is written, and the program is started in place of this one.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/screen/program.h"

namespace qk {

// Sets handOverLetter, writes the settings (writeSettings, with its traps) and starts `program`
// (startProgram: the loading message, and the program-disk prompt when it cannot be started).
// Does not return: the program ends when the start succeeded, or at Esc on the prompt.
[[noreturn]] void handOver(Program& p, char letter, std::string_view program);
// The same, also setting the indexStamp the next program compares with the index.
[[noreturn]] void handOver(Program& p, char letter, std::int16_t stamp, std::string_view program);

// `message` on the message line and "Press the Esc or Enter key to return to the Master Menu." on
// row 24; either key hands over to the master menu with "M". For a start that cannot go on.
[[noreturn]] void backToMenuAfter(Program& p, std::string_view message);

}  // namespace qk
