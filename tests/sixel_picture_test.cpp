/*
 * Draws graphics screens, encodes them as sixel streams at several scales and decodes the streams
 * again through the fixture, so what counts is the resulting picture and not the exact bytes. An
 * empty string from sixelDifferences means agreement; otherwise its text appears in the failure
 * message.
 */
#include "platform/sixel_picture.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/sixel_fixture.h"

namespace qk {
namespace {

TEST(SixelPicture, DecodesToTheScaledScreenInItsShownColours) {
  struct Look {
    const char* what;
    int background;
    int palette;
    bool colourSignal;
  };
  const Look looks[] = {
      {"palette 0 on blue", 1, 0, true},
      {"palette 1 on black", 0, 1, true},
      {"palette 1 on bright white", 15, 1, true},
      {"colour signal off", 1, 0, false},
  };
  GraphicsScreen screen = everyColourScreen();
  for (const Look& look : looks) {
    screen.setBackground(look.background);
    screen.setPalette(look.palette);
    screen.setColourSignal(look.colourSignal);
    for (const int scale : {1, 2}) {
      SCOPED_TRACE(std::string(look.what) + ", scale " + std::to_string(scale));
      std::string stream;
      ASSERT_TRUE(encodeGraphicsSixel(screen, scale, stream).ok());
      EXPECT_EQ(stream.substr(0, 2), "\x1bP");
      EXPECT_EQ(stream.substr(stream.size() - 2), "\x1b\\");
      // 0x90 and 0x9c are the one-byte forms of ESC P and ESC \; in UTF-8 output they would be
      // stray continuation bytes.
      EXPECT_EQ(stream.find_first_of("\x90\x9c"), std::string::npos) << "8-bit controls";
      EXPECT_EQ(sixelDifferences(decodeSixel(stream), screen, scale), "");
    }
  }
}

TEST(SixelPicture, ScreenOfOneColourIsThatColourEverywhere) {
  GraphicsScreen screen;
  screen.setBackground(4);
  for (const int colour : {0, 3}) {
    SCOPED_TRACE(colour);
    for (int y = 0; y < kGraphicsHeight; ++y) screen.line(0, y, 319, y, colour);
    std::string stream;
    ASSERT_TRUE(encodeGraphicsSixel(screen, 3, stream).ok());
    EXPECT_EQ(sixelDifferences(decodeSixel(stream), screen, 3), "");
  }
}

TEST(SixelPicture, ScaleOutsideItsRangeIsADeviceFault) {
  const GraphicsScreen screen;
  for (const int scale : {0, -1, kLargestGraphicsScale + 1}) {
    SCOPED_TRACE(scale);
    // The old content makes the last check count: a refused scale must clear the caller's string,
    // not just leave it untouched.
    std::string stream = "old";
    EXPECT_EQ(encodeGraphicsSixel(screen, scale, stream).code(), error::kDeviceFault);
    EXPECT_EQ(stream, "");
  }
}

}  // namespace
}  // namespace qk
