/*
 * Turns the graphics screen into a sixel stream with libsixel. The screen is first enlarged into a
 * buffer of one colour number per byte, which libsixel encodes against a four-entry palette,
 * passing its output to a callback that appends to the caller's string. Each failure is reported
 * as a device fault, and the libsixel objects are released on every way out.
 */
#include "platform/sixel_picture.h"

#include <sixel.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/graphics_colours.h"

namespace qk {

namespace {

Status pictureFault(const std::string& why) {
  return Status::failure(error::kDeviceFault, "sixel picture: " + why);
}

// The colour numbers of `screen`, row by row, each pixel repeated `scale` times across and down.
std::vector<unsigned char> scaledColourNumbers(const GraphicsScreen& screen, int scale) {
  const int width = kGraphicsWidth * scale;
  std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * kGraphicsHeight * scale);
  unsigned char* out = pixels.data();
  for (int y = 0; y < kGraphicsHeight; ++y) {
    unsigned char* rowStart = out;
    for (int x = 0; x < kGraphicsWidth; ++x) {
      std::memset(out, screen.pixel(x, y), static_cast<std::size_t>(scale));
      out += scale;
    }
    // The first row is built pixel by pixel and then copied scale - 1 times: at scale 3 a row is
    // 960 bytes and is copied twice.
    for (int copy = 1; copy < scale; ++copy) {
      std::memcpy(out, rowStart, static_cast<std::size_t>(width));
      out += width;
    }
  }
  return pixels;
}

// libsixel hands over the stream in pieces, with `bytes` being the string pointer given to
// sixel_output_new.
int appendBytes(char* data, int size, void* bytes) {
  static_cast<std::string*>(bytes)->append(data, static_cast<std::size_t>(size));
  return 0;
}

// The libsixel objects of one encoding, released whatever happens.
struct SixelEncoder {
  // Both start as null so that the destructor can tell what was created, for instance when the
  // output was made but the dither was not.
  sixel_output_t* output = nullptr;
  sixel_dither_t* dither = nullptr;
  ~SixelEncoder() {
    if (dither != nullptr) sixel_dither_unref(dither);
    if (output != nullptr) sixel_output_unref(output);
  }
};

}  // namespace

Status encodeGraphicsSixel(const GraphicsScreen& screen, int scale, std::string& bytes) {
  // The callback only appends, so an earlier picture has to go first.
  bytes.clear();
  if (scale < 1 || scale > kLargestGraphicsScale)
    return pictureFault("scale " + std::to_string(scale) + " is not 1 to 8");

  constexpr int kColours = 4;
  std::array<unsigned char, kColours * 3> palette{};
  const std::array<RgbColour, kColours> colours = shownColours(screen);
  // libsixel reads the palette as consecutive red, green, blue bytes: colour 2 takes entries 6, 7
  // and 8.
  for (int i = 0; i < kColours; ++i) {
    palette[i * 3] = colours[i].red;
    palette[i * 3 + 1] = colours[i].green;
    palette[i * 3 + 2] = colours[i].blue;
  }

  SixelEncoder encoder;
  if (SIXEL_FAILED(sixel_output_new(&encoder.output, appendBytes, &bytes, nullptr)) ||
      SIXEL_FAILED(sixel_dither_new(&encoder.dither, kColours, nullptr)))
    return pictureFault("libsixel could not start");
  sixel_dither_set_palette(encoder.dither, palette.data());
  // PAL8 means one palette index per byte, which is the layout scaledColourNumbers produces.
  sixel_dither_set_pixelformat(encoder.dither, SIXEL_PIXELFORMAT_PAL8);
  sixel_dither_set_diffusion_type(encoder.dither, SIXEL_DIFFUSE_NONE);
  // 7-bit controls (ESC P ... ESC \): a UTF-8 terminal takes C1 bytes for characters.
  sixel_output_set_8bit_availability(encoder.output, 0);

  std::vector<unsigned char> pixels = scaledColourNumbers(screen, scale);
  const SIXELSTATUS status = sixel_encode(pixels.data(), kGraphicsWidth * scale,
                                          kGraphicsHeight * scale, 8, encoder.dither,
                                          encoder.output);
  if (SIXEL_FAILED(status)) {
    // Pieces may have been appended before the failure; clearing them keeps half a stream from the
    // caller.
    bytes.clear();
    return pictureFault("libsixel could not encode the picture");
  }
  return Status::success();
}

}  // namespace qk
