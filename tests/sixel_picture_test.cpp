#include "platform/sixel_picture.h"

#include <gtest/gtest.h>
#include <sixel.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "platform/graphics_colours.h"

namespace qk {
namespace {

// A picture with every colour number in it, lines crossing the sixel bands at odd rows, and
// pixels in the corners and on the last rows (200 and 400 rows are no multiple of six).
GraphicsScreen fixtureScreen() {
  GraphicsScreen screen;
  for (int x = 0; x < kGraphicsWidth; ++x) screen.point(x, (x * 7) % kGraphicsHeight, 1 + x % 3);
  screen.line(0, 0, 319, 199, 2);
  screen.line(0, 199, 319, 0, 3);
  screen.line(5, 100, 300, 103, 1);
  for (int y = 150; y < 200; ++y) screen.line(40, y, 40 + y % 17, y, y % 4);
  screen.point(0, 0, 3);
  screen.point(319, 0, 1);
  screen.point(0, 199, 2);
  screen.point(319, 199, 3);
  screen.print(3, 5, "SIXEL");
  return screen;
}

// A picture decoded by libsixel: the colour register of each pixel and the registers' colours.
struct DecodedPicture {
  int width = 0;
  int height = 0;
  std::vector<int> registers;
  std::vector<RgbColour> palette;
};

DecodedPicture decodeSixel(const std::string& stream) {
  DecodedPicture picture;
  std::string copy = stream;
  unsigned char* indices = nullptr;
  unsigned char* palette = nullptr;
  int colourCount = 0;
  const SIXELSTATUS status = sixel_decode_raw(
      reinterpret_cast<unsigned char*>(copy.data()), static_cast<int>(copy.size()), &indices,
      &picture.width, &picture.height, &palette, &colourCount, nullptr);
  EXPECT_TRUE(SIXEL_SUCCEEDED(status)) << "libsixel could not decode the stream";
  if (SIXEL_SUCCEEDED(status)) {
    picture.registers.assign(indices, indices + picture.width * picture.height);
    for (int i = 0; i < colourCount; ++i)
      picture.palette.push_back({palette[i * 3], palette[i * 3 + 1], palette[i * 3 + 2]});
  }
  std::free(indices);
  std::free(palette);
  return picture;
}

// Sixel colours are whole percentages: a channel comes back at most 1 away from what was sent.
bool closeEnough(RgbColour sent, RgbColour shown) {
  const auto near = [](int a, int b) { return std::abs(a - b) <= 1; };
  return near(sent.red, shown.red) && near(sent.green, shown.green) &&
         near(sent.blue, shown.blue);
}

std::string text(RgbColour colour) {
  return std::to_string(colour.red) + "," + std::to_string(colour.green) + "," +
         std::to_string(colour.blue);
}

// Where the decoded picture differs from `screen` scaled by `scale`: a pixel must be drawn with
// the register of its colour number, and that register must hold the number's shown colour.
// Empty when they agree.
std::string differences(const DecodedPicture& picture, const GraphicsScreen& screen, int scale) {
  if (picture.width != kGraphicsWidth * scale || picture.height != kGraphicsHeight * scale)
    return "decoded " + std::to_string(picture.width) + "x" + std::to_string(picture.height);
  const std::array<RgbColour, 4> colours = shownColours(screen);
  std::ostringstream out;
  int count = 0;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const int want = screen.pixel(x / scale, y / scale);
      const int got = picture.registers[y * picture.width + x];
      const bool same = got == want && got < static_cast<int>(picture.palette.size()) &&
                        closeEnough(colours[want], picture.palette[got]);
      if (!same && ++count <= 5) {
        out << "(" << x << "," << y << ") wants " << want << " (" << text(colours[want])
            << ") shows " << got;
        if (got < static_cast<int>(picture.palette.size()))
          out << " (" << text(picture.palette[got]) << ")";
        out << "\n";
      }
    }
  }
  if (count > 5) out << "... " << count << " pixels differ\n";
  return out.str();
}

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
  GraphicsScreen screen = fixtureScreen();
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
      EXPECT_EQ(stream.find_first_of("\x90\x9c"), std::string::npos) << "8-bit controls";
      EXPECT_EQ(differences(decodeSixel(stream), screen, scale), "");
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
    EXPECT_EQ(differences(decodeSixel(stream), screen, 3), "");
  }
}

TEST(SixelPicture, ScaleOutsideItsRangeIsADeviceFault) {
  const GraphicsScreen screen;
  for (const int scale : {0, -1, kLargestGraphicsScale + 1}) {
    SCOPED_TRACE(scale);
    std::string stream = "old";
    EXPECT_EQ(encodeGraphicsSixel(screen, scale, stream).code(), error::kDeviceFault);
    EXPECT_EQ(stream, "");
  }
}

}  // namespace
}  // namespace qk
