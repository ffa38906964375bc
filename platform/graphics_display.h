// Shows the graphics screen of the chart on the machine, in place of the text screen.
#pragma once

#include "platform/graphics_screen.h"
#include "platform/status.h"

namespace qk {

class GraphicsDisplay {
 public:
  virtual ~GraphicsDisplay() = default;

  // Whether the screen can be shown as real pixels here. The graphics adapter test answers
  // "present" when this holds or when Console::colourGraphicsPresent() does (the picture then
  // shown in characters).
  virtual bool canShowPixels() = 0;

  // Switches from the text screen to the graphics screen; the terminal's text is hidden until
  // leaveGraphicsMode. Entering twice does nothing. Fails with a device fault (25) when the
  // graphics screen cannot be shown at all; the text screen then stays as it was.
  virtual Status enterGraphicsMode() = 0;

  // Brings the display up to date with `screen`: pixels, background, palette, colour signal.
  // Only in graphics mode; outside it a device fault (25) and nothing is shown.
  virtual Status show(const GraphicsScreen& screen) = 0;

  // Back to the text screen. The caller repaints it (Console::resume or show). Leaving when not
  // in graphics mode does nothing.
  virtual void leaveGraphicsMode() = 0;
};

}  // namespace qk
