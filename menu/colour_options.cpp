/*
 * Shows two full screens of colour samples, first for text and then for bar graphs, and asks for a
 * digit below each. An answer travels as a digit character, with 0 for Enter alone and -1 for Esc,
 * so a typed "0" stays distinct from no choice. The text screen must be drawn first: it sets the
 * question colours in p.colours, and the graphics screen relies on them. The settings are written
 * only once both questions have been answered.
 */
#include "menu/colour_options.h"

#include <string>

#include "common/screen/dialogue.h"
#include "common/screen/number_input.h"
#include "common/screen/screen_output.h"

namespace qk::menu {

namespace {

struct SamplePanel {
  int row;
  int column;
  int foreground;
  int background;
  const char* line;
};

// Each line is 40 characters long, the width of the blank rows around it, so two panels side by
// side, at columns 1 and 41, fill 80 columns. A shorter line would leave a gap in the panel's
// colour.
constexpr SamplePanel kTextSamples[] = {
    {4, 1, 7, 0, "       0 = white on black               "},
    {4, 41, 0, 7, "       1 = black on white               "},
    {7, 1, 7, 1, "       2 = white on blue                "},
    {7, 41, 1, 7, "       3 = blue on white                "},
    {10, 1, 7, 4, "       4 = white on red                 "},
    {10, 41, 4, 7, "       5 = red on white                 "},
    {13, 1, 0, 3, "       6 = black on pale blue           "},
    {13, 41, 3, 0, "       7 = pale blue on black           "},
    {16, 1, 0, 2, "       8 = black on green               "},
    {16, 41, 2, 0, "       9 = green on black               "},
};

// A piece of text in one foreground colour.
struct Piece {
  int colour;
  const char* text;
};

// The cursor is placed once and each piece continues where the one before it ended, so the blanks
// between words must be part of the texts.
void printPieces(Program& p, int row, int column, int background,
                 std::initializer_list<Piece> pieces) {
  p.screen.locate(row, column);
  for (const Piece& piece : pieces) {
    p.screen.setColour(piece.colour, background);
    p.screen.print(piece.text);
  }
}

void clearInBlack(Program& p) {
  p.screen.setColour(7, 0);
  p.screen.clear();
}

// The colours of both questions.
void useQuestionColours(Program& p) {
  p.colours.text = 7;
  p.colours.background = 0;
  p.colours.blockText = 0;
  p.colours.blockBackground = 7;
  p.colours.error = 28;
  p.screen.setColour(7, 0);
}

// Reads one digit 0..highest at row 21, column 69. Returns the digit character, 0 for Enter
// alone, -1 for Esc.
int readSchemeDigit(Program& p, int highest) {
  // On both screens the question takes 40 + 28 = 68 characters, so the input starts right behind
  // its colon.
  p.screen.locate(21, 69);
  const NumberResult digit = readNumber(p, {false, 0, static_cast<float>(highest)});
  if (digit.escPressed()) return -1;
  if (!digit.typed()) return 0;
  // A typed 7 becomes '7' (55), and a typed 0 becomes '0' (48), which is still above the 0
  // returned for Enter alone.
  return static_cast<int>(digit.numberValue) + '0';
}

void drawTextScreen(Program& p) {
  clearInBlack(p);
  p.screen.setColour(0, 7);
  printAt(p, 1, 1, std::string(240, ' '));
  printAt(p, 2, 15, "T E X T   C O L O R   D I S P L A Y   O P T I O N S");
  for (const SamplePanel& panel : kTextSamples) {
    p.screen.setColour(panel.foreground, panel.background);
    // A panel is three rows high with its text in the middle: the one at row 13 covers rows 13 to
    // 15 and has its line on row 14.
    for (int row = panel.row; row < panel.row + 3; ++row)
      printAt(p, row, panel.column, row == panel.row + 1 ? panel.line : std::string(40, ' '));
  }
  useQuestionColours(p);
  // The lowest panels start at row 16 and end on row 18, so clearing from row 19 leaves them
  // whole.
  clearRows(p, 19);
  p.screen.locate(21, 1);
  p.screen.print("Select a color scheme for text display (");
  p.screen.printLine("enter a number from 0 to 9):");
  p.screen.printLine(std::string("The currently selected color scheme is number ") +
                     p.settings.textScheme() + ".   For best results,");
  p.screen.print("use 0 or 1 on a monochrome monitor.  Odd");
  p.screen.printLine(" nos. are for reverse video.");
  p.screen.print("Press Enter alone to leave the color sch");
  p.screen.print("eme as is, or Esc to cancel.");
}

void drawGraphicsScreen(Program& p) {
  clearInBlack(p);
  // The title and the line of scheme 0 set no colour themselves; they use the white on black left
  // by clearInBlack.
  printAt(p, 2, 6, "G R A P H I C S   C O L O R   D I S P L A Y   O P T I O N S");
  printAt(p, 5, 11, "0 = white on black (for monochrome-only monitor)");
  printPieces(p, 8, 11, 0,
              {{7, "1 = palette 1 ("}, {3, "cyan, "}, {5, "magenta"}, {7, " and white) on black"}});
  printPieces(p, 11, 11, 0,
              {{6, "2 = palette 0  ("}, {2, "green, "}, {4, "red"}, {6, " and brown)   on black"}});
  p.screen.setColour(7, 1);
  // 480 blanks are six rows of 80, a blue band over rows 13 to 18. It has to be printed before
  // schemes 3 and 4, which lie inside it on rows 14 and 17.
  printAt(p, 13, 1, std::string(480, ' '));
  printPieces(p, 14, 11, 1,
              {{7, "3 = palette 1 ("}, {3, "cyan, "}, {5, "magenta"}, {7, " and white) on blue"}});
  printPieces(p, 17, 11, 1,
              {{6, "4 = palette 0  ("}, {2, "green, "}, {4, "red"}, {6, " and brown)   on blue"}});
  p.screen.setColour(7, 0);
  p.screen.locate(21, 1);
  p.screen.print("Select the color scheme for bar graphs (");
  p.screen.printLine("enter a number from 0 to 4):");
  p.screen.print("The currently selected color scheme is n");
  p.screen.printLine(std::string("umber ") + p.settings.graphicsScheme() + ".   For best results,");
  p.screen.print("use 0 on a monochrome monitor, or on a m");
  p.screen.printLine("onochrome projection system.");
  p.screen.print("Press Enter by itself to leave color sch");
  p.screen.print("eme as is, or Esc to cancel.");
}

}  // namespace

void chooseColourSchemes(Program& p) {
  drawTextScreen(p);
  const int textDigit = readSchemeDigit(p, 9);
  if (textDigit < 0) return;
  drawGraphicsScreen(p);
  const int graphicsDigit = readSchemeDigit(p, 4);
  // Esc here also drops the text digit already typed, since nothing has been stored yet.
  if (graphicsDigit < 0) return;
  if (textDigit > 0) p.settings.setTextScheme(static_cast<char>(textDigit));
  if (graphicsDigit > 0) p.settings.setGraphicsScheme(static_cast<char>(graphicsDigit));
}

}  // namespace qk::menu
