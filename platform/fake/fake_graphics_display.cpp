/*
 * Tracks whether graphics mode is on, refuses pictures outside it and counts only the calls that
 * took effect.
 */
#include "platform/fake/fake_graphics_display.h"

namespace qk {

Status FakeGraphicsDisplay::enterGraphicsMode() {
  if (unavailable_)
    return Status::failure(error::kDeviceFault, "enter graphics mode: the fake display is unavailable");
  // Entering again succeeds uncounted, so the counter tells changes of mode.
  if (inGraphicsMode_) return Status::success();
  inGraphicsMode_ = true;
  ++entered_;
  return Status::success();
}

Status FakeGraphicsDisplay::show(const GraphicsScreen& screen) {
  if (!inGraphicsMode_)
    return Status::failure(error::kDeviceFault, "show the graphics screen: not in graphics mode");
  lastShown_ = screen;
  ++shown_;
  return Status::success();
}

}  // namespace qk
