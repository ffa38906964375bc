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
  // construction or forget) to `screen`: only the cells that differ, each placed with absolute
  // cursor positioning, ending with the attributes reset.
  std::string update(const GraphicsScreen& screen);
  // The terminal was cleared: the next update sends every cell.
  void forget();

 private:
  struct State;
  SymbolCanvas canvas_;
  std::unique_ptr<State> state_;
};

}  // namespace qk
