/*
 * Checks sixel output by a round trip: a test picture is drawn, the bytes sent for it are decoded
 * with libsixel, and the result is compared with the screen pixel by pixel. Decoding keeps
 * register numbers and palette apart, so the comparison can demand the exact register while
 * allowing for rounding in the colour. Failures come back as values, a picture that is not ok or a
 * text of differences, and an empty text means a match.
 */
#include "tests/sixel_fixture.h"

#include <sixel.h>

#include <cstdlib>
#include <sstream>

namespace qk {

namespace {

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

}  // namespace

// Later drawing covers earlier drawing, so the order counts. The corner points come after the
// diagonals and differ from them, as at (0,0) where 3 replaces the line's 2; a picture that is
// shifted or cut at an edge then shows up.
GraphicsScreen everyColourScreen() {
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

DecodedSixel decodeSixel(const std::string& bytes) {
  DecodedSixel picture;
  const std::size_t start = bytes.find("\033P");
  const std::size_t end = bytes.find("\033\\", start);
  if (start == std::string::npos || end == std::string::npos) return picture;
  std::string stream = bytes.substr(start, end + 2 - start);
  unsigned char* indices = nullptr;
  unsigned char* palette = nullptr;
  int colourCount = 0;
  const SIXELSTATUS status = sixel_decode_raw(
      reinterpret_cast<unsigned char*>(stream.data()), static_cast<int>(stream.size()), &indices,
      &picture.width, &picture.height, &palette, &colourCount, nullptr);
  if (SIXEL_SUCCEEDED(status)) {
    picture.ok = true;
    // The decoder gives one byte per pixel, a palette index. They are copied because the buffer is
    // freed below.
    picture.registers.assign(indices, indices + picture.width * picture.height);
    for (int i = 0; i < colourCount; ++i)
      picture.palette.push_back({palette[i * 3], palette[i * 3 + 1], palette[i * 3 + 2]});
  }
  // Freeing null does nothing, so a decode that gave no buffers can pass through here too.
  std::free(indices);
  std::free(palette);
  return picture;
}

std::string sixelDifferences(const DecodedSixel& picture, const GraphicsScreen& screen,
                             int scale) {
  if (!picture.ok) return "no sixel stream that libsixel could decode";
  // Equal sizes also keep x / scale and y / scale inside the screen in the loops below.
  if (picture.width != kGraphicsWidth * scale || picture.height != kGraphicsHeight * scale)
    return "decoded " + std::to_string(picture.width) + "x" + std::to_string(picture.height);
  const std::array<RgbColour, 4> colours = shownColours(screen);
  const int registers = static_cast<int>(picture.palette.size());
  std::ostringstream out;
  int count = 0;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const int want = screen.pixel(x / scale, y / scale);
      const int got = picture.registers[y * picture.width + x];
      // The range test comes before the palette is indexed, since a register may have no palette
      // entry.
      const bool same =
          got == want && got < registers && closeEnough(colours[want], picture.palette[got]);
      // Differences are all counted but only five are written out: with 7 there are five lines and
      // then the total of 7.
      if (!same && ++count <= 5) {
        out << "(" << x << "," << y << ") wants " << want << " (" << text(colours[want])
            << ") shows " << got;
        if (got < registers) out << " (" << text(picture.palette[got]) << ")";
        out << "\n";
      }
    }
  }
  if (count > 5) out << "... " << count << " pixels differ\n";
  return out.str();
}

}  // namespace qk
