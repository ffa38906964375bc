// How the PC's characters and attribute bytes are drawn with ncursesw (machine layer only:
// this header brings in curses).
#pragma once

#ifndef NCURSES_NOMACROS
#define NCURSES_NOMACROS  // curses' clear(), erase(), move() ... as macros would clash
#endif
#include <ncursesw/curses.h>

#include <array>

#include "platform/text_screen.h"

namespace qk {

struct CellStyle {
  attr_t attributes = A_NORMAL;
  short pair = 0;
};

// The style of each attribute byte.
using CellStyles = std::array<CellStyle, 256>;

// Starts the terminal's colours, defines the colour pairs and works out the style of every
// attribute byte: the 16 PC colours as the terminal's (PC 1 is blue and 4 red, in curses the
// other way round), high intensity as colours 8-15 where the terminal has 16 colours and as
// bold where it has 8, blinking as blink. A terminal without colours gets bold for high
// intensity and inverse for a coloured background.
CellStyles setUpCellStyles();

// One cell as ncurses draws it: the character's Unicode glyph (code 0 as a blank, as on the
// PC) in its style.
cchar_t cursesCell(const Cell& cell, const CellStyles& styles);

}  // namespace qk
