#include "platform/graphics_screen.h"

#include <algorithm>
#include <cstdlib>

#include "platform/graphics_font.h"

namespace qk {

namespace {

constexpr int kPixelColourMask = 3;
constexpr int kPcColours = 16;
constexpr int kTextColour = 3;

using Wide = __int128;  // products of two coordinate differences of any int values

// The smallest and largest step i in [0, steps] at which start + direction * i lies in
// [0, limit); empty when first > last.
struct StepRange {
  std::int64_t first = 0;
  std::int64_t last = -1;
};

StepRange stepsInside(std::int64_t start, int direction, std::int64_t steps, std::int64_t limit) {
  StepRange range{0, steps};
  if (direction == 0) {
    if (start < 0 || start >= limit) range.last = -1;
    return range;
  }
  // For direction +1: 0 <= start + i < limit; for -1: 0 <= start - i < limit.
  const std::int64_t low = direction > 0 ? -start : start - (limit - 1);
  const std::int64_t high = direction > 0 ? limit - 1 - start : start;
  range.first = std::max<std::int64_t>(range.first, low);
  range.last = std::min<std::int64_t>(range.last, high);
  return range;
}

int signOf(std::int64_t value) { return (value > 0) - (value < 0); }

}  // namespace

PixelPosition textPositionOrigin(int row, int column) {
  return PixelPosition{(column - 1) * kGraphicsCellPixels, (row - 1) * kGraphicsCellPixels};
}

GraphicsScreen::GraphicsScreen() { text_.fill(' '); }

void GraphicsScreen::clear() {
  pixels_.fill(0);
  text_.fill(' ');
  printed_.fill(false);
}

void GraphicsScreen::setBackground(int colour) {
  background_ = ((colour % kPcColours) + kPcColours) % kPcColours;
}

void GraphicsScreen::setPalette(int palette) { palette_ = (palette % 2 == 0) ? 0 : 1; }

bool GraphicsScreen::onScreen(std::int64_t x, std::int64_t y) {
  return x >= 0 && x < kGraphicsWidth && y >= 0 && y < kGraphicsHeight;
}

void GraphicsScreen::point(int x, int y, int colour) {
  if (!onScreen(x, y)) return;
  pixels_[static_cast<std::size_t>(y) * kGraphicsWidth + static_cast<std::size_t>(x)] =
      static_cast<std::uint8_t>(colour & kPixelColourMask);
}

// Point i of the line lies i steps along the longer axis from the start; its offset on the
// shorter axis is i * shorter / longer rounded half up in size, which is the point Bresenham's
// error stepping reaches. Computing it from i lets the loop visit only the steps whose
// longer-axis coordinate is on the screen, however far off the ends are.
void GraphicsScreen::line(int x1, int y1, int x2, int y2, int colour) {
  const std::int64_t dx = static_cast<std::int64_t>(x2) - x1;
  const std::int64_t dy = static_cast<std::int64_t>(y2) - y1;
  const bool alongX = std::llabs(dx) >= std::llabs(dy);
  const std::int64_t steps = alongX ? std::llabs(dx) : std::llabs(dy);
  const std::int64_t shorter = alongX ? std::llabs(dy) : std::llabs(dx);
  const int majorDirection = signOf(alongX ? dx : dy);
  const int minorDirection = signOf(alongX ? dy : dx);
  const std::int64_t majorStart = alongX ? x1 : y1;
  const std::int64_t minorStart = alongX ? y1 : x1;

  const StepRange range = stepsInside(majorStart, majorDirection, steps,
                                      alongX ? kGraphicsWidth : kGraphicsHeight);
  for (std::int64_t i = range.first; i <= range.last; ++i) {
    const std::int64_t offset =
        steps == 0 ? 0
                   : static_cast<std::int64_t>((Wide{2} * i * shorter + steps) / (Wide{2} * steps));
    const std::int64_t major = majorStart + majorDirection * i;
    const std::int64_t minor = minorStart + minorDirection * offset;
    const std::int64_t x = alongX ? major : minor;
    const std::int64_t y = alongX ? minor : major;
    if (onScreen(x, y)) point(static_cast<int>(x), static_cast<int>(y), colour);
  }
}

int GraphicsScreen::pixel(int x, int y) const {
  if (!onScreen(x, y)) return kOffScreen;
  return pixels_[static_cast<std::size_t>(y) * kGraphicsWidth + static_cast<std::size_t>(x)];
}

void GraphicsScreen::print(int row, int column, std::string_view text) {
  if (row < 1 || row > kGraphicsTextRows) return;
  for (const char c : text) {
    if (column > kGraphicsTextColumns) break;
    if (column >= 1) {
      const auto code = static_cast<unsigned char>(c);
      const auto cell = static_cast<std::size_t>((row - 1) * kGraphicsTextColumns + column - 1);
      text_[cell] = code;
      printed_[cell] = true;
      const PixelPosition origin = textPositionOrigin(row, column);
      const GlyphRows& rows = fontGlyph(code);
      for (int dy = 0; dy < kGraphicsCellPixels; ++dy) {
        for (int dx = 0; dx < kGraphicsCellPixels; ++dx) {
          const bool set = ((rows[static_cast<std::size_t>(dy)] >> (7 - dx)) & 1) != 0;
          point(origin.x + dx, origin.y + dy, set ? kTextColour : 0);
        }
      }
    }
    ++column;
  }
}

unsigned char GraphicsScreen::character(int row, int column) const {
  if (row < 1 || row > kGraphicsTextRows || column < 1 || column > kGraphicsTextColumns) return ' ';
  return text_[static_cast<std::size_t>((row - 1) * kGraphicsTextColumns + column - 1)];
}

bool GraphicsScreen::textPrinted(int row, int column) const {
  if (row < 1 || row > kGraphicsTextRows || column < 1 || column > kGraphicsTextColumns) return false;
  return printed_[static_cast<std::size_t>((row - 1) * kGraphicsTextColumns + column - 1)];
}

}  // namespace qk
