// The graphics display of the real machine until the terminal can show the chart: it shows no
// pixels, and entering graphics mode is refused with a device fault, so that nothing pretends
// to show a picture that never reaches the screen.
#pragma once

#include "platform/graphics_display.h"

namespace qk {

class GraphicsWithoutPixels : public GraphicsDisplay {
 public:
  bool canShowPixels() override { return false; }
  Status enterGraphicsMode() override;
  Status show(const GraphicsScreen& screen) override;
  void leaveGraphicsMode() override {}
};

}  // namespace qk
