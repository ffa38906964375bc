// The graphics screen's pixels as terminal cells: each cell a grid of two columns by three
// rows of parts (a sextant), each part one colour, and libchafa's choice of symbol and colours
// for it in the colours the terminal has. The text layer is not part of this; SymbolPicture
// lays it over the cells.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/graphics_colours.h"
#include "platform/graphics_screen.h"
#include "platform/symbol_picture.h"

namespace qk {

// One terminal cell. A colour is a packed 0xRRGGBB for direct colour, a palette index (0-255
// or 0-15) otherwise; kAnyColour where the colour does not show (the foreground of a blank).
struct SymbolCell {
  static constexpr int kAnyColour = -1;
  char32_t character = U' ';
  int foreground = kAnyColour;
  int background = 0;
  bool operator==(const SymbolCell&) const = default;
};

class SymbolCells {
 public:
  explicit SymbolCells(const SymbolCanvas& canvas);
  ~SymbolCells();
  SymbolCells(const SymbolCells&) = delete;
  SymbolCells& operator=(const SymbolCells&) = delete;

  // The cells of the canvas, row after row, showing the pixels of `screen` (its text layer
  // only as the pixels of its glyphs).
  const std::vector<SymbolCell>& draw(const GraphicsScreen& screen);

  // The terminal colours of the screen's colour numbers 0-3, as `draw` last showed them.
  std::array<int, 4> colourPens() const;

 private:
  // A cell's six parts, two bits (the colour number) each: top left in the lowest bits, then
  // top right, middle left ... bottom right.
  using Parts = std::uint16_t;
  static constexpr std::size_t kPartsCount = 1 << 12;
  struct Chafa;

  void takeColours(const GraphicsScreen& screen);
  // The parts of every cell of `screen`, into parts_.
  void findParts(const GraphicsScreen& screen);
  void drawWithChafa(const std::vector<Parts>& missing);

  SymbolCanvas canvas_;
  std::unique_ptr<Chafa> chafa_;
  // Each of libchafa's pixel columns: the screen column it shows, and where in counts_ its
  // part of its cell counts.
  struct PixelColumn {
    std::size_t sourceX = 0;
    std::size_t counts = 0;
  };
  std::vector<PixelColumn> pixelColumns_;
  std::vector<int> sourceY_;  // the screen row of each of libchafa's pixel rows
  std::vector<Parts> parts_;  // of each cell
  std::vector<int> counts_;   // the pixels of each colour in each part of a row of cells
  std::vector<SymbolCell> cells_;
  // What libchafa made of each cell content so far, in the present colours.
  std::array<RgbColour, 4> colours_{};
  std::array<SymbolCell, kPartsCount> known_{};
  std::bitset<kPartsCount> isKnown_;
};

}  // namespace qk
