/*
 * Refuses both calls through one helper, which puts the attempted action in front of a shared
 * explanation; the screen passed in is not read.
 */
#include "platform/graphics_without_pixels.h"

namespace qk {

namespace {

Status notShown(const char* what) {
  return Status::failure(error::kDeviceFault,
                         std::string(what) + ": this terminal display cannot show the graphics screen");
}

}  // namespace

Status GraphicsWithoutPixels::enterGraphicsMode() { return notShown("enter graphics mode"); }

Status GraphicsWithoutPixels::show(const GraphicsScreen&) { return notShown("show the graphics screen"); }

}  // namespace qk
