#include "platform/terminal_palette.h"

#include "platform/cp437.h"

namespace qk {
namespace {

// How the screen's attribute bytes are drawn on this terminal.
struct Palette {
  bool colours = false;        // colour pairs for every PC foreground/background
  bool brightColours = false;  // colours 8-15 exist; else high intensity is drawn bold
  // A pair to spare: pair 0 is left to the terminal's own colours, which ncurses returns to
  // after every update (fewer bytes than a return to explicit white on black) and which the
  // area beyond 80x25 shows.
  bool defaultPairFree = false;
};

// The curses colour of each PC colour 0-7: the PC counts blue as 1 and red as 4, curses the
// other way round.
constexpr std::array<short, 8> kCursesColourOfPc = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,
                                                    COLOR_CYAN,  COLOR_RED,     COLOR_MAGENTA,
                                                    COLOR_YELLOW, COLOR_WHITE};

Palette paletteOfTerminal() {
  Palette palette;
  if (!has_colors() || start_color() == ERR) return palette;
  palette.colours = COLORS >= 8 && COLOR_PAIRS >= 64;
  palette.brightColours = palette.colours && COLORS >= 16 && COLOR_PAIRS >= 128;
  palette.defaultPairFree = palette.colours && COLOR_PAIRS > (palette.brightColours ? 128 : 64) &&
                            use_default_colors() == OK;
  return palette;
}

// The pair of a curses foreground and background. Grey on black, the PC's normal text, gets
// the lowest number: pair 0 when no pair is free for the terminal's own colours, since curses
// fixes pair 0 as white on black then. 64 pairs (128 with colours 8-15) are enough.
short pairNumber(int foreground, int background, const Palette& palette) {
  const int number = (foreground ^ COLOR_WHITE) * 8 + background;
  return static_cast<short>(palette.defaultPairFree ? number + 1 : number);
}

// Defines every pair, the highest number first: ncurses then sizes its table of pairs once
// (growing it later loses track of some pairs, which then leak).
void definePairs(const Palette& palette) {
  if (!palette.colours) return;
  const int foregrounds = palette.brightColours ? 16 : 8;
  const int offset = palette.defaultPairFree ? 1 : 0;
  for (int pair = foregrounds * 8 - 1 + offset; pair >= 1; --pair) {
    const int number = pair - offset;
    const int foreground = (number / 8) ^ COLOR_WHITE;
    const int background = number % 8;
    init_pair(static_cast<short>(pair), static_cast<short>(foreground),
              static_cast<short>(background));
  }
}

CellStyle styleOf(std::uint8_t attribute, const Palette& palette) {
  const Cell cell{' ', attribute};
  const int foreground = cell.foreground();
  const int background = cell.background();
  const bool intense = foreground >= 8;
  CellStyle style;
  if (cell.blinking()) style.attributes |= A_BLINK;
  if (!palette.colours) {
    if (intense) style.attributes |= A_BOLD;
    if (background != 0) style.attributes |= A_REVERSE;
    return style;
  }
  int cursesForeground = kCursesColourOfPc[foreground & 7];
  if (intense && palette.brightColours) cursesForeground += 8;
  if (intense && !palette.brightColours) style.attributes |= A_BOLD;
  style.pair = pairNumber(cursesForeground, kCursesColourOfPc[background], palette);
  return style;
}

}  // namespace

CellStyles setUpCellStyles() {
  const Palette palette = paletteOfTerminal();
  definePairs(palette);
  CellStyles styles;
  for (int attribute = 0; attribute < 256; ++attribute)
    styles[attribute] = styleOf(static_cast<std::uint8_t>(attribute), palette);
  return styles;
}

cchar_t cursesCell(const Cell& cell, const CellStyles& styles) {
  const CellStyle& style = styles[cell.attribute];
  // The PC shows code 0 as a blank.
  const char32_t glyph = cell.character == 0 ? U' ' : cp437::toUnicode(cell.character);
  const wchar_t text[2] = {static_cast<wchar_t>(glyph), L'\0'};
  cchar_t out{};
  setcchar(&out, text, style.attributes, style.pair, nullptr);
  return out;
}

}  // namespace qk
