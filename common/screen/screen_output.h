// Printing helpers on the program's screen in its colour roles.
#pragma once

#include <initializer_list>
#include <string_view>

#include "common/screen/program.h"

namespace qk {

void useTextColours(Program& p);       // text on background
void useHighlightColours(Program& p);  // highlight on background
void useBlockColours(Program& p);      // blockText on blockBackground
void useWarningColours(Program& p);    // error without its blink bit on background

void printAt(Program& p, int row, int column, std::string_view text);
// A separator: 80 dashes across `row` in highlight, then the text colours again.
void printDashLine(Program& p, int row);

// A line of pieces that alternate between text and highlight, starting with text:
// {"Press ", "Enter", " to continue, or ", "Esc", " to cancel."}.
void printKeyPrompt(Program& p, std::initializer_list<std::string_view> pieces);

}  // namespace qk
