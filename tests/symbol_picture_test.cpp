#include "platform/symbol_picture.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>

#include "platform/graphics_colours.h"
#include "tests/support/emulated_terminal.h"

namespace qk {
namespace {

using Colours = SymbolCanvas::Colours;
using Cells = std::set<std::pair<int, int>>;  // (row, column) of the terminal, from 1

int packed(RgbColour colour) { return (colour.red << 16) | (colour.green << 8) | colour.blue; }

// A terminal of the canvas size that has been shown `bytes`, every cell a ~ before, so that a
// cell the bytes did not write still reads ~.
struct Terminal {
  explicit Terminal(int height = 25, int width = 80)
      : rows(height), columns(width), vt(height, width) {
    for (int row = 1; row <= rows; ++row)
      vt.feed("\x1b[" + std::to_string(row) + ";1H" +
              std::string(static_cast<std::size_t>(columns), '~'));
  }
  Terminal& show(const std::string& bytes) {
    vt.feed(bytes);
    return *this;
  }
  std::u32string text(int row, int column, int count) const {
    std::u32string characters;
    for (int i = 0; i < count; ++i) characters += vt.at(row, column + i).character;
    return characters;
  }
  Cells cellsWhere(const std::function<bool(const EmulatedTerminal::Glyph&)>& test) const {
    Cells cells;
    for (int row = 1; row <= rows; ++row)
      for (int column = 1; column <= columns; ++column)
        if (test(vt.at(row, column))) cells.insert({row, column});
    return cells;
  }
  int rows;
  int columns;
  EmulatedTerminal vt;
};

bool untouched(const EmulatedTerminal::Glyph& glyph) { return glyph.character == U'~'; }
// Whether a cell shows more than the blank paper of the given colour (packed RGB).
std::function<bool(const EmulatedTerminal::Glyph&)> inkedOn(int paper) {
  return [paper](const EmulatedTerminal::Glyph& glyph) {
    return glyph.character != U' ' || glyph.backgroundRgb != paper;
  };
}

// A screen on blue with palette 1 (cyan, magenta, white), so that colour 0 is not black.
GraphicsScreen blueScreen() {
  GraphicsScreen screen;
  screen.setBackground(1);
  screen.setPalette(1);
  return screen;
}

TEST(SymbolPicture, TextRunsAreWordsFromTheFirstCellOfTheirPosition) {
  GraphicsScreen screen = blueScreen();
  // A line on the second pixel row of every cell row, so that every cell shows a symbol.
  for (int y = 1; y < kGraphicsHeight; y += 8) screen.line(0, y, kGraphicsWidth - 1, y, 2);
  screen.print(1, 1, "IBM");
  screen.print(3, 10, "PE=12.5");
  screen.print(3, 17, "X");              // joins the run before it
  screen.print(3, 20, "A B");            // a run of its own, its blank printed
  screen.print(25, 38, "\x9C\xC4\xB3");  // PC codes above 127, at the right edge
  SymbolPicture picture;
  Terminal terminal;
  terminal.show(picture.update(screen));

  struct Run {
    int row, column;
    std::u32string text;  // what the cells from `column` read; the run is twice as wide
  };
  const int ink = packed(pcColour(15));
  const int paper = packed(pcColour(1));
  for (const Run& run : {Run{1, 1, U"IBM"}, Run{3, 19, U"PE=12.5X"}, Run{3, 39, U"A B"},
                         Run{25, 75, U"\u00A3\u2500\u2502"}}) {
    SCOPED_TRACE("row " + std::to_string(run.row) + " column " + std::to_string(run.column));
    for (std::size_t i = 0; i < 2 * run.text.size(); ++i) {
      const auto glyph = terminal.vt.at(run.row, run.column + static_cast<int>(i));
      EXPECT_EQ(glyph.character, i < run.text.size() ? run.text[i] : U' ') << "cell " << i;
      EXPECT_EQ(glyph.backgroundRgb, paper) << "cell " << i;
      if (glyph.character != U' ') {
        EXPECT_EQ(glyph.foregroundRgb, ink) << "cell " << i;
      }
    }
  }
  // Beside the runs the line shows.
  for (const int column : {17, 18, 35, 38, 45})
    EXPECT_TRUE(inkedOn(paper)(terminal.vt.at(3, column))) << "column " << column;
  EXPECT_TRUE(terminal.cellsWhere(untouched).empty());
}

TEST(SymbolPicture, BlankScreenIsBlankCellsInTheBackgroundColour) {
  struct Case {
    Colours colours;
    int background;     // PC colour
    int expectedIndex;  // the terminal's palette entry; -2: direct colour
  };
  for (const Case& test :
       {Case{Colours::kDirect, 4, -2}, Case{Colours::k256, 1, 19}, Case{Colours::k256, 14, 227},
        Case{Colours::k16, 1, 4}, Case{Colours::k16, 9, 12}, Case{Colours::k16, 6, 3}}) {
    SCOPED_TRACE("background " + std::to_string(test.background) + " colours " +
                 std::to_string(static_cast<int>(test.colours)));
    GraphicsScreen screen;
    screen.setBackground(test.background);
    SymbolPicture picture({80, 25, test.colours});
    Terminal terminal;
    terminal.show(picture.update(screen));
    const Cells wrong = terminal.cellsWhere([&](const EmulatedTerminal::Glyph& glyph) {
      return glyph.character != U' ' || glyph.background != test.expectedIndex ||
             (test.colours == Colours::kDirect &&
              glyph.backgroundRgb != packed(pcColour(test.background)));
    });
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " cells, the first at row "
                               << wrong.begin()->first << " column " << wrong.begin()->second;
  }
}

// The parts of a cell a symbol fills, as bits: 1 top left, 2 top right, 4 and 8 the middle
// row, 16 and 32 the bottom row; -1 for a character that is no such symbol.
int partsOf(char32_t character) {
  if (character == U' ') return 0;
  if (character == U'\u2588') return 63;
  if (character == U'\u258C') return 21;  // left half
  if (character == U'\u2590') return 42;  // right half
  if (character < U'\U0001FB00' || character > U'\U0001FB3B') return -1;
  // The sextants in order of their bits, without the two halves.
  int parts = static_cast<int>(character - U'\U0001FB00') + 1;
  if (parts >= 21) ++parts;
  if (parts >= 42) ++parts;
  return parts;
}

// A cell's foreground and background: packed RGB for direct colour, else the palette index.
std::pair<int, int> coloursOf(const EmulatedTerminal::Glyph& glyph, Colours colours) {
  if (colours == Colours::kDirect) return {glyph.foregroundRgb, glyph.backgroundRgb};
  return {glyph.foreground, glyph.background};
}

// The parts of the cell that show `ink` in front of `paper`; -1 for any other cell (the paper in
// front, another colour).
int inkParts(const EmulatedTerminal::Glyph& glyph, Colours colours, int ink, int paper) {
  const int parts = partsOf(glyph.character);
  const auto [foreground, background] = coloursOf(glyph, colours);
  if (parts < 0 || background != paper || (parts != 0 && foreground != ink)) return -1;
  return parts;
}

TEST(SymbolPicture, LinesShowInTheirColourOnThePaperInThePartsOfTheCellsTheyCross) {
  struct Case {
    Colours colours;
    int bar, line, paper;  // colours 2, 1 and 0 (palette 1 on blue: magenta, cyan, blue)
  };
  for (const Case& test : {Case{Colours::kDirect, 0xAA00AA, 0x00AAAA, 0x0000AA},
                           Case{Colours::k256, 127, 37, 19}, Case{Colours::k16, 5, 6, 4}}) {
    SCOPED_TRACE("colours " + std::to_string(static_cast<int>(test.colours)));
    GraphicsScreen screen = blueScreen();
    screen.line(101, 40, 101, 119, 2);   // one pixel wide: the second of its cells' four
    screen.line(200, 163, 279, 163, 1);  // the fourth pixel row of its cells
    screen.point(2, 2, 2);               // one pixel of the six of its part
    for (int y = 16; y <= 20; ++y) screen.line(120, y, 123, y, 1);  // two thirds of a cell
    SymbolPicture picture({80, 25, test.colours});
    Terminal terminal;
    terminal.show(picture.update(screen));

    struct Shape {
      Cells cells;
      int ink;
      int parts;
    };
    Cells barCells, lineCells;
    for (int row = 6; row <= 15; ++row) barCells.insert({row, 26});
    for (int column = 51; column <= 70; ++column) lineCells.insert({21, column});
    const Shape shapes[] = {{barCells, test.bar, 21},
                            {lineCells, test.line, 12},
                            {{{1, 1}}, test.bar, 2},
                            {{{3, 31}}, test.line, 15}};
    Cells drawn;
    for (const Shape& shape : shapes) {
      for (const auto& [row, column] : shape.cells) {
        EXPECT_EQ(inkParts(terminal.vt.at(row, column), test.colours, shape.ink, test.paper),
                  shape.parts)
            << "row " << row << " column " << column;
        drawn.insert({row, column});
      }
    }
    const Cells blank = terminal.cellsWhere([&](const EmulatedTerminal::Glyph& glyph) {
      return inkParts(glyph, test.colours, -3, test.paper) == 0;
    });
    EXPECT_EQ(blank.size(), 80U * 25U - drawn.size());
    for (const auto& cell : drawn) EXPECT_FALSE(blank.contains(cell));
  }
}

// A screen like a chart: bars, a line across them and labels.
GraphicsScreen chartLike() {
  GraphicsScreen screen = blueScreen();
  for (int x = 40; x < kGraphicsWidth; x += 3) screen.line(x, 150 - x / 4, x, 120 - x / 3, 1);
  screen.line(40, 40, kGraphicsWidth - 1, 140, 2);
  screen.line(39, 8, 39, 160, 3);
  screen.print(1, 1, "IBM  PE=12.5");
  screen.print(25, 1, "-  +  1-9  E  P");
  return screen;
}

TEST(SymbolPicture, UpdateSendsOnlyTheChangedCells) {
  GraphicsScreen screen = chartLike();
  SymbolPicture picture;
  Terminal terminal;
  const std::string first = picture.update(screen);
  terminal.show(first);
  EXPECT_TRUE(picture.update(screen).empty());

  screen.point(10, 100, 3);  // two cells of one row gain a dot
  screen.point(30, 100, 3);
  screen.print(1, 13, "7");  // the label's run grows by one position
  const std::string second = picture.update(screen);
  EXPECT_LT(second.size(), first.size() / 20);
  // The dots' cells, and the 13th character of the run "IBM  PE=12.57" on row 1: the blanks of
  // the run's second half cover cells that were blank before.
  EXPECT_EQ(Terminal().show(second).cellsWhere(std::not_fn(untouched)),
            (Cells{{13, 3}, {13, 8}, {1, 13}}));

  // Shown over the first picture, the change gives what a whole new picture gives.
  terminal.show(second);
  SymbolPicture fresh;
  Terminal whole;
  whole.show(fresh.update(screen));
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(terminal.vt.rowText(row), whole.vt.rowText(row));
  EXPECT_EQ(terminal.vt.at(13, 3).foregroundRgb, whole.vt.at(13, 3).foregroundRgb);
}

TEST(SymbolPicture, NewColoursRepaintEveryCell) {
  GraphicsScreen screen = chartLike();
  SymbolPicture picture;
  Terminal terminal;
  terminal.show(picture.update(screen));
  screen.setBackground(4);
  screen.setPalette(0);
  terminal.show(picture.update(screen));
  SymbolPicture fresh;
  Terminal whole;
  whole.show(fresh.update(screen));
  Cells differing;
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const auto shown = terminal.vt.at(row, column);
      const auto expected = whole.vt.at(row, column);
      if (shown.character != expected.character || shown.backgroundRgb != expected.backgroundRgb ||
          (shown.character != U' ' && shown.foregroundRgb != expected.foregroundRgb))
        differing.insert({row, column});
    }
  }
  EXPECT_TRUE(differing.empty()) << differing.size() << " cells differ";
  EXPECT_EQ(whole.vt.at(1, 20).backgroundRgb, 0xAA0000);  // in the run "IBM  PE=12.5", on red
}

TEST(SymbolPicture, ForgetSendsEveryCellAgain) {
  const GraphicsScreen screen = chartLike();
  SymbolPicture picture;
  const std::string first = picture.update(screen);
  picture.forget();
  const std::string again = picture.update(screen);
  EXPECT_EQ(again, first);
  Terminal terminal;
  terminal.show(again);
  EXPECT_TRUE(terminal.cellsWhere(untouched).empty());
}

TEST(SymbolPicture, ColourModesSendTheirOwnSequences) {
  struct Case {
    Colours colours;
    std::string attributes;  // the SGR of the text: white on blue
    int inkIndex, paperIndex;
  };
  for (const Case& test :
       {Case{Colours::k16, "97;44", 15, 4}, Case{Colours::k256, "38;5;231;48;5;19", 231, 19},
        Case{Colours::kDirect, "38;2;255;255;255;48;2;0;0;170", -2, -2}}) {
    SCOPED_TRACE(test.attributes);
    GraphicsScreen screen = blueScreen();
    SymbolPicture picture({80, 25, test.colours});
    Terminal terminal;
    terminal.show(picture.update(screen));
    screen.print(2, 3, "Q=Quit");
    const std::string text = picture.update(screen);
    EXPECT_EQ(text, "\x1b[2;5H\x1b[" + test.attributes + "mQ=Quit\x1b[0m");
    terminal.show(text);
    EXPECT_EQ(terminal.text(2, 1, 16), U"    Q=Quit      ");
    EXPECT_EQ(terminal.vt.at(2, 5).foreground, test.inkIndex);
    EXPECT_EQ(terminal.vt.at(2, 5).background, test.paperIndex);
    EXPECT_EQ(terminal.vt.at(25, 80).background, test.paperIndex);
  }
}

TEST(SymbolPicture, OtherCanvasSizesPlaceTextInProportion) {
  GraphicsScreen screen = blueScreen();
  for (int y = 1; y < kGraphicsHeight; y += 4) screen.line(0, y, kGraphicsWidth - 1, y, 2);
  screen.print(3, 10, "PE");
  SymbolPicture picture({160, 50, Colours::kDirect});
  Terminal terminal(50, 160);
  terminal.show(picture.update(screen));
  // Text row 3 is canvas rows 5 and 6, text columns 10-11 canvas columns 37-44.
  EXPECT_EQ(terminal.text(5, 37, 8), U"PE      ");
  EXPECT_EQ(terminal.text(6, 37, 8), U"        ");
  const auto inked = inkedOn(packed(pcColour(1)));
  for (const auto& [row, column] : {std::pair{5, 36}, {6, 45}, {4, 37}, {7, 40}})
    EXPECT_TRUE(inked(terminal.vt.at(row, column))) << "row " << row << " column " << column;
  EXPECT_TRUE(terminal.cellsWhere(untouched).empty());
}

}  // namespace
}  // namespace qk
