// The graphics screen as characters, for a terminal that cannot show pixels: coloured block,
// sextant or braille symbols for the picture (libchafa) with the screen's text laid over them
// as real characters, so that every label and prompt stays readable and copyable.
#pragma once

#include <memory>
#include <string>

#include "platform/graphics_screen.h"

namespace qk {

struct SymbolCanvas {
  int columns = 80;  // terminal cells the picture fills, from the top left
  int rows = 25;
  enum class Colours { k16, k256, kDirect };  // what the terminal can show
  Colours colours = Colours::kDirect;
};

class SymbolPicture {
 public:
  explicit SymbolPicture(SymbolCanvas canvas = {});
  ~SymbolPicture();
  SymbolPicture(const SymbolPicture&) = delete;
  SymbolPicture& operator=(const SymbolPicture&) = delete;

  // The bytes that bring the canvas cells from the picture sent before (none after
  // construction or forget) to `screen`: only the cells that differ, each run of them placed
  // with absolute cursor positioning, colours as SGR in the canvas's colours, characters in
  // UTF-8, ending with the attributes reset; nothing when no cell differs.
  // The pixels are coloured symbols. The text layer is laid over them: a run of printed text
  // positions on a row that starts at text column c is written from canvas column 2c - 1 (on
  // 80 columns; in proportion on others) with its characters side by side, so that a label
  // reads and copies as one word, and the rest of the run's cells blank, in the screen's colour
  // 3 on colour 0, as the printed text paints them.
  std::string update(const GraphicsScreen& screen);
  // The terminal was cleared: the next update sends every cell.
  void forget();

 private:
  struct State;
  SymbolCanvas canvas_;
  std::unique_ptr<State> state_;
};

}  // namespace qk
