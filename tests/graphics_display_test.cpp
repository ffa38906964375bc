/*
 * Checks the fake display that stands in for a real one in tests: it takes pictures only between
 * entering and leaving graphics mode, and keeps the last one for inspection.
 */
#include "platform/graphics_display.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_graphics_display.h"

namespace qk {
namespace {

TEST(FakeGraphicsDisplay, KeepsTheScreenAsShownInGraphicsModeOnly) {
  FakeGraphicsDisplay display;
  GraphicsScreen screen;
  screen.point(10, 20, 2);
  EXPECT_EQ(display.show(screen).code(), error::kDeviceFault);  // still in text mode
  EXPECT_FALSE(display.lastShown().has_value());

  ASSERT_TRUE(display.enterGraphicsMode().ok());
  // Entering again while in graphics mode succeeds but isn't counted, so timesEntered() stays at
  // 1.
  ASSERT_TRUE(display.enterGraphicsMode().ok());
  ASSERT_TRUE(display.show(screen).ok());
  screen.point(10, 20, 1);  // drawn after the show: not yet seen
  ASSERT_TRUE(display.lastShown().has_value());
  // The pixel still has colour 2, so the display holds its own copy of the screen.
  EXPECT_EQ(display.lastShown()->pixel(10, 20), 2);
  EXPECT_EQ(display.timesEntered(), 1);

  display.leaveGraphicsMode();
  EXPECT_FALSE(display.inGraphicsMode());
  EXPECT_EQ(display.show(screen).code(), error::kDeviceFault);
  // The two refused calls of show() are not counted.
  EXPECT_EQ(display.timesShown(), 1);
}

TEST(FakeGraphicsDisplay, AnUnavailableDisplayStaysInTextMode) {
  FakeGraphicsDisplay display;
  display.setUnavailable(true);
  EXPECT_EQ(display.enterGraphicsMode().code(), error::kDeviceFault);
  EXPECT_FALSE(display.inGraphicsMode());
}

}  // namespace
}  // namespace qk
