/*
 * Sets the screen's current colours from the program's colour roles and prints in them. The line
 * and prompt helpers switch to highlight and end in the text colours, so later printing is not
 * highlighted.
 */
#include "common/screen/screen_output.h"

namespace qk {

void useTextColours(Program& p) { p.screen.setColour(p.colours.text, p.colours.background); }

void useHighlightColours(Program& p) {
  p.screen.setColour(p.colours.highlight, p.colours.background);
}

void useWarningColours(Program& p) {
  // An error colour of 28 becomes 12 here.
  p.screen.setColour(withoutBlink(p.colours.error), p.colours.background);
}

void useBlockColours(Program& p) {
  p.screen.setColour(p.colours.blockText, p.colours.blockBackground);
}

void printAt(Program& p, int row, int column, std::string_view text) {
  p.screen.locate(row, column);
  p.screen.print(text);
}

void printDashLine(Program& p, int row) {
  useHighlightColours(p);
  printAt(p, row, 1, std::string(80, '-'));
  useTextColours(p);
}

// Printing starts at the cursor, so the caller locates it first.
void printKeyPrompt(Program& p, std::initializer_list<std::string_view> pieces) {
  bool highlight = false;
  for (const std::string_view piece : pieces) {
    if (highlight)
      useHighlightColours(p);
    else
      useTextColours(p);
    p.screen.print(piece);
    highlight = !highlight;
  }
  useTextColours(p);
}

}  // namespace qk
