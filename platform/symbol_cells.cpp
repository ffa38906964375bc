#include "platform/symbol_cells.h"

#include <chafa.h>

#include <algorithm>
#include <cstring>

#include "platform/graphics_colours.h"

namespace qk {
namespace {

// libchafa works on cells of 8x8 pixels; the picture is handed over at exactly that size,
// enlarged by repeating pixels, so that its own scaler does not blur the one-pixel lines.
constexpr int kChafaCellPixels = 8;

// Sextants: each cell a grid of two columns by three rows, every part the ink or the paper.
// The picture is first brought to that grid (see inkGrid), so every cell of two colours is
// shown exactly: a thin line becomes the part of the grid it crosses, in its own colour.
constexpr auto kSymbolTags = static_cast<ChafaSymbolTags>(
    CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_SOLID | CHAFA_SYMBOL_TAG_SEXTANT);
// The parts of a cell of libchafa's sextants: its pixel columns 0-3 and 4-7, rows 0-2, 3-4 and
// 5-7.
constexpr std::array<int, 3> kSextantColumnEnds{0, 4, 8};
constexpr std::array<int, 4> kSextantRowEnds{0, 3, 5, 8};

ChafaCanvasMode chafaMode(SymbolCanvas::Colours colours) {
  switch (colours) {
    case SymbolCanvas::Colours::k16:
      return CHAFA_CANVAS_MODE_INDEXED_16;
    case SymbolCanvas::Colours::k256:
      return CHAFA_CANVAS_MODE_INDEXED_256;
    case SymbolCanvas::Colours::kDirect:
      break;
  }
  return CHAFA_CANVAS_MODE_TRUECOLOR;
}

std::uint32_t rgba(RgbColour colour) {
  const std::uint8_t bytes[4] = {colour.red, colour.green, colour.blue, 0xFF};
  std::uint32_t value = 0;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

ChafaCanvas* newCanvas(ChafaCanvasMode mode, const ChafaSymbolMap* symbols, int columns, int rows) {
  ChafaCanvasConfig* config = chafa_canvas_config_new();
  chafa_canvas_config_set_geometry(config, columns, rows);
  chafa_canvas_config_set_cell_geometry(config, kChafaCellPixels, kChafaCellPixels);
  chafa_canvas_config_set_canvas_mode(config, mode);
  chafa_canvas_config_set_pixel_mode(config, CHAFA_PIXEL_MODE_SYMBOLS);
  chafa_canvas_config_set_symbol_map(config, symbols);
  chafa_canvas_config_set_color_space(config, CHAFA_COLOR_SPACE_RGB);
  chafa_canvas_config_set_color_extractor(config, CHAFA_COLOR_EXTRACTOR_MEDIAN);
  chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
  // No contrast or saturation boost: the chart's colours are shown as they are.
  chafa_canvas_config_set_preprocessing_enabled(config, FALSE);
  chafa_canvas_config_set_work_factor(config, 1.0F);
  ChafaCanvas* canvas = chafa_canvas_new(config);
  chafa_canvas_config_unref(config);
  return canvas;
}

// The cell (x, y) of `canvas`, with the foreground of a blank left open.
SymbolCell cellAt(ChafaCanvas* canvas, int x, int y) {
  SymbolCell cell;
  cell.character = static_cast<char32_t>(chafa_canvas_get_char_at(canvas, x, y));
  chafa_canvas_get_raw_colors_at(canvas, x, y, &cell.foreground, &cell.background);
  if (cell.character == U' ') cell.foreground = SymbolCell::kAnyColour;
  if (cell.character == U'\u2588') {  // a full block shows only its foreground
    cell.character = U' ';
    cell.background = cell.foreground;
    cell.foreground = SymbolCell::kAnyColour;
  }
  return cell;
}

// The colour number that a part of a cell shows: the colour drawn on most of its pixels, the
// higher number on a tie; the background (0) only where nothing was drawn, so that a line of
// one pixel neither vanishes nor fades into the background.
int inkOf(const std::array<int, 4>& counts) {
  int ink = 0;
  int most = 0;
  for (int colour = 1; colour < 4; ++colour) {
    const int count = counts[static_cast<std::size_t>(colour)];
    if (count > 0 && count >= most) {
      ink = colour;
      most = count;
    }
  }
  return ink;
}

}  // namespace

struct SymbolCells::Chafa {
  ChafaSymbolMap* symbols = nullptr;
  ChafaCanvas* canvas = nullptr;
  // Four cells of one colour each: what the terminal colours of the screen's colours are.
  ChafaCanvas* swatch = nullptr;
  std::array<RgbColour, 4> swatchColours{};
  bool swatchValid = false;

  ~Chafa() {
    if (swatch != nullptr) chafa_canvas_unref(swatch);
    if (canvas != nullptr) chafa_canvas_unref(canvas);
    if (symbols != nullptr) chafa_symbol_map_unref(symbols);
  }
};

SymbolCells::SymbolCells(const SymbolCanvas& canvas)
    : canvas_{std::max(canvas.columns, 1), std::max(canvas.rows, 1), canvas.colours},
      chafa_(std::make_unique<Chafa>()) {
  chafa_->symbols = chafa_symbol_map_new();
  chafa_symbol_map_add_by_tags(chafa_->symbols, kSymbolTags);
  const ChafaCanvasMode mode = chafaMode(canvas_.colours);
  chafa_->canvas = newCanvas(mode, chafa_->symbols, canvas_.columns, canvas_.rows);
  chafa_->swatch = newCanvas(mode, chafa_->symbols, 4, 1);

  const int width = canvas_.columns * kChafaCellPixels;
  const int height = canvas_.rows * kChafaCellPixels;
  pixels_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int x = 0; x < width; ++x) sourceX_.push_back(x * kGraphicsWidth / width);
  for (int y = 0; y < height; ++y) sourceY_.push_back(y * kGraphicsHeight / height);
  cells_.resize(static_cast<std::size_t>(canvas_.columns) * static_cast<std::size_t>(canvas_.rows));
}

SymbolCells::~SymbolCells() = default;

void SymbolCells::fillPixels(const GraphicsScreen& screen) {
  const std::array<RgbColour, 4> shown = shownColours(screen);
  std::array<std::uint32_t, 4> colours{};
  for (std::size_t i = 0; i < shown.size(); ++i) colours[i] = rgba(shown[i]);
  const int width = canvas_.columns * kChafaCellPixels;
  for (int cellY = 0; cellY < canvas_.rows; ++cellY) {
    for (int cellX = 0; cellX < canvas_.columns; ++cellX) {
      for (std::size_t part = 0; part < 6; ++part) {
        const int left = cellX * kChafaCellPixels + kSextantColumnEnds[part % 2];
        const int right = cellX * kChafaCellPixels + kSextantColumnEnds[part % 2 + 1];
        const int top = cellY * kChafaCellPixels + kSextantRowEnds[part / 2];
        const int bottom = cellY * kChafaCellPixels + kSextantRowEnds[part / 2 + 1];
        std::array<int, 4> counts{};
        for (int y = top; y < bottom; ++y) {
          for (int x = left; x < right; ++x) {
            const int colour = screen.pixel(sourceX_[static_cast<std::size_t>(x)],
                                            sourceY_[static_cast<std::size_t>(y)]);
            ++counts[static_cast<std::size_t>(colour)];
          }
        }
        const std::uint32_t colour = colours[static_cast<std::size_t>(inkOf(counts))];
        for (int y = top; y < bottom; ++y)
          std::fill_n(pixels_.begin() + y * width + left, right - left, colour);
      }
    }
  }
}

const std::vector<SymbolCell>& SymbolCells::draw(const GraphicsScreen& screen) {
  fillPixels(screen);
  const int width = canvas_.columns * kChafaCellPixels;
  chafa_canvas_draw_all_pixels(chafa_->canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED,
                               reinterpret_cast<const guint8*>(pixels_.data()), width,
                               canvas_.rows * kChafaCellPixels, width * 4);
  SymbolCell* out = cells_.data();
  for (int y = 0; y < canvas_.rows; ++y) {
    for (int x = 0; x < canvas_.columns; ++x) *out++ = cellAt(chafa_->canvas, x, y);
  }
  return cells_;
}

const std::array<int, 4>& SymbolCells::colourPens(const GraphicsScreen& screen) {
  const std::array<RgbColour, 4> shown = shownColours(screen);
  if (chafa_->swatchValid && chafa_->swatchColours == shown) return pens_;
  if (canvas_.colours == SymbolCanvas::Colours::kDirect) {
    for (std::size_t i = 0; i < shown.size(); ++i)
      pens_[i] = (shown[i].red << 16) | (shown[i].green << 8) | shown[i].blue;
  } else {
    // libchafa's own choice of palette entry, so that text and symbols of one colour match.
    constexpr int kWidth = 4 * kChafaCellPixels;
    std::array<std::uint32_t, kWidth * kChafaCellPixels> swatch{};
    for (std::size_t i = 0; i < swatch.size(); ++i)
      swatch[i] = rgba(shown[(i % kWidth) / kChafaCellPixels]);
    chafa_canvas_draw_all_pixels(chafa_->swatch, CHAFA_PIXEL_RGBA8_UNASSOCIATED,
                                 reinterpret_cast<const guint8*>(swatch.data()), kWidth,
                                 kChafaCellPixels, kWidth * 4);
    for (int i = 0; i < 4; ++i)
      pens_[static_cast<std::size_t>(i)] = cellAt(chafa_->swatch, i, 0).background;
  }
  chafa_->swatchColours = shown;
  chafa_->swatchValid = true;
  return pens_;
}

}  // namespace qk
