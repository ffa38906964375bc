// Test double of the graphics display: keeps the mode and a copy of the screen as last shown, so
// that tests read the picture pixel by pixel as the user would have seen it.
#pragma once

#include <optional>

#include "platform/graphics_display.h"

namespace qk {

class FakeGraphicsDisplay : public GraphicsDisplay {
 public:
  bool canShowPixels() override { return pixels_; }
  Status enterGraphicsMode() override;
  Status show(const GraphicsScreen& screen) override;
  void leaveGraphicsMode() override { inGraphicsMode_ = false; }

  // A terminal that can show pixels (the default) or one that can show characters only.
  void setCanShowPixels(bool pixels) { pixels_ = pixels; }
  // A display on which entering graphics mode fails with a device fault.
  void setUnavailable(bool unavailable) { unavailable_ = unavailable; }

  bool inGraphicsMode() const { return inGraphicsMode_; }
  int timesEntered() const { return entered_; }
  int timesShown() const { return shown_; }
  // The screen as it was last shown, or nullopt before the first show.
  const std::optional<GraphicsScreen>& lastShown() const { return lastShown_; }

 private:
  bool pixels_ = true;
  bool unavailable_ = false;
  bool inGraphicsMode_ = false;
  int entered_ = 0;
  int shown_ = 0;
  std::optional<GraphicsScreen> lastShown_;
};

}  // namespace qk
