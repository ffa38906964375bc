/*
 * Encodes graphics screens as PNG and lets libpng decode them again, so the encoder is judged by
 * an independent reader. decodePng owns the libpng structures and the row pointers, readPng does
 * the steps that may fail, and readBytes feeds it from a string. The tests then compare each
 * decoded pixel with the colour shownColours gives for the screen, at several scales, and check
 * that scales out of range are refused.
 */
#include "platform/graphics_png.h"

#include <png.h>

#include <gtest/gtest.h>

#include <array>
#include <csetjmp>
#include <cstring>
#include <string>
#include <vector>

#include "platform/graphics_colours.h"

namespace qk {
namespace {

// What libpng's reader found in a PNG file, the pixels expanded to 8-bit RGB.
struct DecodedPng {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int bitDepth = 0;
  int colourType = 0;
  int paletteSize = 0;
  std::vector<png_byte> rgb;  // width * height * 3
};

// Plain data shared with libpng's callbacks, safe across its longjmp.
struct ReadSource {
  const std::string* bytes = nullptr;
  std::size_t offset = 0;
};

void readBytes(png_structp png, png_bytep data, png_size_t length) {
  auto& source = *static_cast<ReadSource*>(png_get_io_ptr(png));
  // Subtracting from the size can't wrap, as the offset never passes it. png_error does not
  // return: it jumps back to the setjmp in readPng, so a file cut short makes decodePng return
  // false.
  if (source.bytes->size() - source.offset < length) png_error(png, "past the end of the file");
  std::memcpy(data, source.bytes->data() + source.offset, length);
  source.offset += length;
}

// Reads the header, then (once `decoded->rgb` is sized by the caller's second call) the pixels.
// No object with a destructor lives in this frame, so libpng's longjmp leaves it safely.
bool readPng(png_structp png, png_infop info, ReadSource* source, DecodedPng* decoded,
             std::vector<png_bytep>* rows) {
  // Errors raised by libpng further down come back here with a value other than 0. The fields of
  // `decoded` filled until then keep their values, so they mean nothing after a false.
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_set_read_fn(png, source, readBytes);
  png_read_info(png, info);
  decoded->width = png_get_image_width(png, info);
  decoded->height = png_get_image_height(png, info);
  // Read before the expansion is asked for, so these are the depth and colour type stored in the
  // file and not those of the expanded rows.
  decoded->bitDepth = png_get_bit_depth(png, info);
  decoded->colourType = png_get_color_type(png, info);
  png_colorp palette = nullptr;
  if (png_get_PLTE(png, info, &palette, &decoded->paletteSize) == 0) decoded->paletteSize = 0;
  if (decoded->colourType != PNG_COLOR_TYPE_PALETTE) png_error(png, "not an indexed picture");
  png_set_palette_to_rgb(png);
  png_set_packing(png);
  // Applies the two conversions to the row size; before this call png_get_rowbytes would still
  // answer for the packed rows. At scale 1 it goes from 80 bytes for 320 pixels of 2 bits to 960.
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != decoded->width * 3) png_error(png, "rows are not 8-bit RGB");
  // Sized here, where the header has given the dimensions. The row pointers below point into this
  // buffer, so it must not be resized until the picture is read.
  decoded->rgb.resize(static_cast<std::size_t>(decoded->width) * decoded->height * 3);
  rows->resize(decoded->height);
  for (png_uint_32 y = 0; y < decoded->height; ++y)
    (*rows)[y] = decoded->rgb.data() + static_cast<std::size_t>(y) * decoded->width * 3;
  png_read_image(png, rows->data());
  // Reads on to the end of the file, so that damage after the pixel data is found too.
  png_read_end(png, nullptr);
  return true;
}

// Decodes `bytes` with libpng; false when libpng finds them no indexed PNG.
bool decodePng(const std::string& bytes, DecodedPng& decoded) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // The source and the rows live in this frame because a longjmp into readPng would skip
  // destructors there.
  ReadSource source{&bytes, 0};
  std::vector<png_bytep> rows;
  const bool read = readPng(png, info, &source, &decoded, &rows);
  // Reached after success and failure alike, since the jump ends in readPng and not here.
  png_destroy_read_struct(&png, &info, nullptr);
  return read;
}

// A picture with every colour in every position of a packed byte, lines and text, and the four
// corners told apart.
GraphicsScreen patternedScreen() {
  // On row 0 the colours run 0, 3, 2, 1 and repeat, so the four pixels of a packed byte all
  // differ; the x * y term shifts the pattern from row to row.
  GraphicsScreen screen;
  for (int y = 0; y < kGraphicsHeight; ++y)
    for (int x = 0; x < kGraphicsWidth; ++x) screen.point(x, y, (x * 7 + y * 3 + x * y / 5) % 4);
  screen.line(0, 0, 319, 199, 1);
  screen.line(0, 199, 319, 0, 2);
  screen.print(12, 14, "@ 12.50 Quit");
  // The corners come last because both lines end on them. Four different colours show up a picture
  // that is mirrored or upside down.
  screen.point(0, 0, 1);
  screen.point(319, 0, 2);
  screen.point(0, 199, 3);
  screen.point(319, 199, 0);
  return screen;
}

TEST(GraphicsPng, LibpngReadsBackEveryPixelInItsShownColourScaled) {
  struct Case {
    int scale;
    int background;
    int palette;
    bool colourSignal;
  };
  const Case cases[] = {
      {1, 1, 1, true},
      {2, 14, 0, true},
      {1, 0, 0, false},
      {2, 7, 1, false},
      {3, 4, 1, true},
      {8, 0, 0, true},
  };
  GraphicsScreen screen = patternedScreen();
  for (const Case& c : cases) {
    screen.setBackground(c.background);
    screen.setPalette(c.palette);
    screen.setColourSignal(c.colourSignal);
    const std::string context = "scale " + std::to_string(c.scale) + " background " +
                                std::to_string(c.background) + " palette " +
                                std::to_string(c.palette) + " signal " +
                                std::to_string(c.colourSignal);
    // Old content that must be replaced: bytes left in front of the PNG signature would make
    // decoding fail.
    std::string bytes = "left over";
    ASSERT_TRUE(encodeGraphicsPng(screen, c.scale, bytes).ok()) << context;
    DecodedPng decoded;
    ASSERT_TRUE(decodePng(bytes, decoded)) << context;
    EXPECT_EQ(decoded.width, static_cast<png_uint_32>(kGraphicsWidth * c.scale)) << context;
    ASSERT_EQ(decoded.height, static_cast<png_uint_32>(kGraphicsHeight * c.scale)) << context;
    EXPECT_EQ(decoded.colourType, PNG_COLOR_TYPE_PALETTE) << context;
    EXPECT_EQ(decoded.bitDepth, 2) << context;
    EXPECT_EQ(decoded.paletteSize, 4) << context;

    const std::array<RgbColour, 4> shown = shownColours(screen);
    int wrong = 0;
    for (png_uint_32 y = 0; y < decoded.height; ++y)
      for (png_uint_32 x = 0; x < decoded.width; ++x) {
        // Each screen pixel becomes a square of scale by scale: at scale 3, x = 3, 4 and 5 all
        // show screen column 1.
        const RgbColour expected =
            shown[static_cast<std::size_t>(screen.pixel(static_cast<int>(x) / c.scale,
                                                         static_cast<int>(y) / c.scale))];
        const png_byte* found =
            decoded.rgb.data() + (static_cast<std::size_t>(y) * decoded.width + x) * 3;
        const RgbColour got{found[0], found[1], found[2]};
        // Reports the first three wrong pixels but counts them all; at scale 8 there are over four
        // million that could fail.
        if (got != expected && ++wrong <= 3)
          ADD_FAILURE() << context << ": pixel " << x << "," << y << " is " << int{got.red} << " "
                        << int{got.green} << " " << int{got.blue};
      }
    EXPECT_EQ(wrong, 0) << context;
  }
}

TEST(GraphicsPng, AScaleOutsideOneToEightIsADeviceFaultWithNoBytes) {
  const GraphicsScreen screen = patternedScreen();
  for (const int scale : {0, -1, 9, 1000}) {
    std::string bytes = "left over";
    const Status status = encodeGraphicsPng(screen, scale, bytes);
    EXPECT_EQ(status.code(), error::kDeviceFault) << scale;
    // A refused call empties the string, so a caller can't take the old content for a picture.
    EXPECT_TRUE(bytes.empty()) << scale;
  }
}

}  // namespace
}  // namespace qk
