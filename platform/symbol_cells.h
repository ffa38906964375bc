// The graphics screen's pixels as terminal cells: libchafa picks for each cell the block or
// sextant symbol and the two colours that show its pixels best, in the colours the terminal
// has. The text layer is not part of this; SymbolPicture lays it over the cells.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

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

  // The terminal colours of the screen's colour numbers 0-3 as the cells show them.
  const std::array<int, 4>& colourPens(const GraphicsScreen& screen);

 private:
  struct Chafa;
  void fillPixels(const GraphicsScreen& screen);

  SymbolCanvas canvas_;
  std::unique_ptr<Chafa> chafa_;
  std::vector<std::uint32_t> pixels_;  // RGBA, canvas columns x 8 by canvas rows x 8
  std::vector<int> sourceX_;           // the screen column of each pixel column
  std::vector<int> sourceY_;
  std::vector<SymbolCell> cells_;
  std::array<int, 4> pens_{};
};

}  // namespace qk
