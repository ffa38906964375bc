#include "platform/graphics_png.h"

#include <png.h>

#include <array>
#include <csetjmp>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "platform/graphics_colours.h"

namespace qk {

namespace {

constexpr int kSmallestScale = 1;
constexpr int kLargestScale = 8;
// Four colours fit in two bits: four pixels to a byte, the leftmost in the high bits.
constexpr int kBitDepth = 2;
constexpr int kPixelsPerByte = 8 / kBitDepth;

// What libpng's callbacks share with the encoder. Plain data only: libpng leaves a failed call
// by longjmp, which runs no destructors.
struct PngWriteState {
  std::string* bytes = nullptr;
  char message[160] = {};  // libpng's text for the failure
};

PngWriteState& stateOf(png_structp png) {
  return *static_cast<PngWriteState*>(png_get_error_ptr(png));
}

// libpng's error handler: keeps the text and returns to the setjmp in writeGraphicsPng.
[[noreturn]] void onPngError(png_structp png, png_const_charp message) {
  std::snprintf(stateOf(png).message, sizeof stateOf(png).message, "%s", message);
  png_longjmp(png, 1);
}

// Warnings (none concern a picture written this way) are not printed on the user's screen.
void onPngWarning(png_structp, png_const_charp) {}

// libpng's output: the bytes are appended to the string. Running out of memory becomes a libpng
// error, raised after the exception is over so that the longjmp crosses no handler.
void appendPngBytes(png_structp png, png_bytep data, png_size_t length) {
  bool appended = true;
  try {
    stateOf(png).bytes->append(reinterpret_cast<const char*>(data), length);
  } catch (const std::bad_alloc&) {
    appended = false;
  }
  if (!appended) png_error(png, "no memory for the picture");
}

void flushNothing(png_structp) {}

// Screen row `y` as a PNG row of 320 x scale pixels of two bits each.
void packRow(const GraphicsScreen& screen, int y, int scale, png_bytep row) {
  const int width = kGraphicsWidth * scale;
  for (int byte = 0; byte < width / kPixelsPerByte; ++byte) row[byte] = 0;
  for (int x = 0; x < width; ++x) {
    const int colour = screen.pixel(x / scale, y);
    const int shift = 8 - kBitDepth * (x % kPixelsPerByte + 1);
    row[x / kPixelsPerByte] = static_cast<png_byte>(row[x / kPixelsPerByte] | (colour << shift));
  }
}

// Writes the whole picture with libpng. Nothing with a destructor lives in this frame, so the
// longjmp of a libpng error leaves it safely; `row` holds one PNG row.
bool writeGraphicsPng(png_structp png, png_infop info, const GraphicsScreen& screen, int scale,
                      const png_color* palette, png_bytep row) {
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_set_write_fn(png, nullptr, appendPngBytes, flushNothing);
  png_set_IHDR(png, info, static_cast<png_uint_32>(kGraphicsWidth * scale),
               static_cast<png_uint_32>(kGraphicsHeight * scale), kBitDepth, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, palette, 4);
  png_write_info(png, info);
  for (int y = 0; y < kGraphicsHeight; ++y) {
    packRow(screen, y, scale, row);
    for (int copy = 0; copy < scale; ++copy) png_write_row(png, row);
  }
  png_write_end(png, info);
  return true;
}

}  // namespace

Status encodeGraphicsPng(const GraphicsScreen& screen, int scale, std::string& bytes) {
  bytes.clear();
  if (scale < kSmallestScale || scale > kLargestScale) {
    return Status::failure(error::kDeviceFault,
                           "picture scale " + std::to_string(scale) + " is not 1 to 8");
  }
  std::array<png_color, 4> palette{};
  const std::array<RgbColour, 4> shown = shownColours(screen);
  for (std::size_t i = 0; i < shown.size(); ++i)
    palette[i] = png_color{shown[i].red, shown[i].green, shown[i].blue};
  std::vector<png_byte> row(static_cast<std::size_t>(kGraphicsWidth * scale / kPixelsPerByte));

  PngWriteState state;
  state.bytes = &bytes;
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, onPngError, onPngWarning);
  if (png == nullptr) return Status::failure(error::kDeviceFault, "libpng could not start");
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return Status::failure(error::kDeviceFault, "libpng could not start");
  }
  const bool written = writeGraphicsPng(png, info, screen, scale, palette.data(), row.data());
  png_destroy_write_struct(&png, &info);
  if (!written) {
    bytes.clear();
    return Status::failure(error::kDeviceFault, std::string("picture not made: ") + state.message);
  }
  return Status::success();
}

}  // namespace qk
