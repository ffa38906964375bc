#include "platform/symbol_cells.h"

#include <chafa.h>

#include <algorithm>
#include <cstring>

namespace qk {
namespace {

// libchafa works on cells of 8x8 pixels.
constexpr int kChafaCellPixels = 8;

// Sextants, for the parts of the cells: solid, so bars stay bars, and fine enough that a thin
// line keeps to within a third of a cell of where it is. Every cell of two colours is one of
// them exactly. (Space and the full block are the sextants of one colour.)
constexpr auto kSymbolTags = static_cast<ChafaSymbolTags>(
    CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_SOLID | CHAFA_SYMBOL_TAG_SEXTANT);
// The part (0-5) of libchafa's 8x8 cell that its pixel (x, y) belongs to in the sextants:
// pixel columns 0-3 and 4-7, rows 0-2, 3-4 and 5-7.
constexpr int kParts = 6;
constexpr int partOf(int x, int y) { return (y < 3 ? 0 : y < 5 ? 2 : 4) + (x < 4 ? 0 : 1); }

// At most this many cells go to libchafa in one row of a canvas.
constexpr int kChafaColumns = 64;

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

ChafaCanvasConfig* newConfig(SymbolCanvas::Colours colours, const ChafaSymbolMap* symbols) {
  ChafaCanvasConfig* config = chafa_canvas_config_new();
  chafa_canvas_config_set_cell_geometry(config, kChafaCellPixels, kChafaCellPixels);
  chafa_canvas_config_set_canvas_mode(config, chafaMode(colours));
  chafa_canvas_config_set_pixel_mode(config, CHAFA_PIXEL_MODE_SYMBOLS);
  chafa_canvas_config_set_symbol_map(config, symbols);
  chafa_canvas_config_set_color_space(config, CHAFA_COLOR_SPACE_RGB);
  // Each side of a symbol takes the colour of most of its pixels, never a mixture: the
  // chart's colours stay the chart's colours, in 16 or 256 colours too.
  chafa_canvas_config_set_color_extractor(config, CHAFA_COLOR_EXTRACTOR_MEDIAN);
  chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
  // No contrast or saturation boost: the colours are shown as they are.
  chafa_canvas_config_set_preprocessing_enabled(config, FALSE);
  chafa_canvas_config_set_work_factor(config, 1.0F);
  return config;
}

// The cell (x, y) of `canvas`, a blank where the symbol shows one colour.
SymbolCell cellAt(ChafaCanvas* canvas, int x, int y) {
  SymbolCell cell;
  cell.character = static_cast<char32_t>(chafa_canvas_get_char_at(canvas, x, y));
  chafa_canvas_get_raw_colors_at(canvas, x, y, &cell.foreground, &cell.background);
  if (cell.character == U'\u2588') cell.background = cell.foreground;
  if (cell.character == U'\u2588' || cell.character == U' ' || cell.foreground == cell.background) {
    cell.character = U' ';
    cell.foreground = SymbolCell::kAnyColour;
  }
  return cell;
}

// The sextants as the parts they fill (1 top left, 2 top right, 4 and 8 the middle row, 16
// and 32 the bottom row): U+1FB00 onwards in that order, without the left and right halves,
// which are U+258C and U+2590. -1 for another character.
constexpr char32_t kFirstSextant = U'\U0001FB00';
constexpr int kLeftHalf = 21;
constexpr int kRightHalf = 42;
constexpr int kWhole = 63;

int sextantParts(char32_t character) {
  if (character == U'\u258C') return kLeftHalf;
  if (character == U'\u2590') return kRightHalf;
  if (character < kFirstSextant || character > kFirstSextant + 59) return -1;
  int parts = static_cast<int>(character - kFirstSextant) + 1;
  if (parts >= kLeftHalf) ++parts;
  if (parts >= kRightHalf) ++parts;
  return parts;
}

char32_t sextantOf(int parts) {
  if (parts == kLeftHalf) return U'\u258C';
  if (parts == kRightHalf) return U'\u2590';
  return kFirstSextant +
         static_cast<char32_t>(parts - 1 - (parts > kLeftHalf) - (parts > kRightHalf));
}

// The same cell with the paper colour behind the symbol where libchafa put it in front, so
// that neighbouring cells mostly share their background and fewer colour changes are sent.
SymbolCell withPaperBehind(const SymbolCell& cell, int paper) {
  const int parts = sextantParts(cell.character);
  if (cell.foreground != paper || parts <= 0 || parts >= kWhole) return cell;
  return {sextantOf(kWhole & ~parts), cell.background, cell.foreground};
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

int colourOfPart(std::uint16_t parts, int part) { return (parts >> (2 * part)) & 3; }

}  // namespace

struct SymbolCells::Chafa {
  ChafaSymbolMap* symbols = nullptr;
  ChafaCanvasConfig* config = nullptr;
  std::vector<std::uint32_t> pixels;  // what goes to libchafa, RGBA

  ~Chafa() {
    if (config != nullptr) chafa_canvas_config_unref(config);
    if (symbols != nullptr) chafa_symbol_map_unref(symbols);
  }
};

SymbolCells::SymbolCells(const SymbolCanvas& canvas)
    : canvas_{std::max(canvas.columns, 1), std::max(canvas.rows, 1), canvas.colours},
      chafa_(std::make_unique<Chafa>()) {
  // The few cells drawn at a time are quicker in this thread than handed to others, and a
  // busy machine does not delay them.
  chafa_set_n_threads(1);
  chafa_->symbols = chafa_symbol_map_new();
  chafa_symbol_map_add_by_tags(chafa_->symbols, kSymbolTags);
  chafa_->config = newConfig(canvas_.colours, chafa_->symbols);

  const int width = canvas_.columns * kChafaCellPixels;
  const int height = canvas_.rows * kChafaCellPixels;
  for (int x = 0; x < width; ++x) {
    const auto counts = static_cast<std::size_t>(
        (x / kChafaCellPixels * kParts + partOf(x % kChafaCellPixels, 0)) * 4);
    pixelColumns_.push_back({static_cast<std::size_t>(x * kGraphicsWidth / width), counts});
  }
  for (int y = 0; y < height; ++y) sourceY_.push_back(y * kGraphicsHeight / height);
  const auto cells =
      static_cast<std::size_t>(canvas_.columns) * static_cast<std::size_t>(canvas_.rows);
  parts_.resize(cells);
  counts_.resize(static_cast<std::size_t>(canvas_.columns * kParts * 4));
  cells_.resize(cells);
}

SymbolCells::~SymbolCells() = default;

void SymbolCells::takeColours(const GraphicsScreen& screen) {
  const std::array<RgbColour, 4> colours = shownColours(screen);
  if (colours == colours_ && isKnown_.any()) return;
  colours_ = colours;
  isKnown_.reset();
}

void SymbolCells::findParts(const GraphicsScreen& screen) {
  const auto columns = static_cast<std::size_t>(canvas_.columns);
  std::array<int, kGraphicsWidth> line{};
  for (std::size_t cellY = 0; cellY < static_cast<std::size_t>(canvas_.rows); ++cellY) {
    // How many pixels of each colour each part of each cell of this row has.
    std::fill(counts_.begin(), counts_.end(), 0);
    for (int y = 0; y < kChafaCellPixels; ++y) {
      const int sourceY = sourceY_[cellY * kChafaCellPixels + static_cast<std::size_t>(y)];
      for (int x = 0; x < kGraphicsWidth; ++x)
        line[static_cast<std::size_t>(x)] = screen.pixel(x, sourceY);
      const std::size_t partRow = static_cast<std::size_t>(partOf(0, y)) * 4;
      for (const PixelColumn& column : pixelColumns_)
        ++counts_[column.counts + partRow + static_cast<std::size_t>(line[column.sourceX])];
    }
    for (std::size_t cellX = 0; cellX < columns; ++cellX) {
      Parts parts = 0;
      for (std::size_t part = 0; part < kParts; ++part) {
        const int* counts = counts_.data() + (cellX * kParts + part) * 4;
        parts = static_cast<Parts>(parts | inkOf({counts[0], counts[1], counts[2], counts[3]})
                                               << (2 * part));
      }
      parts_[cellY * columns + cellX] = parts;
    }
  }
}

// Has libchafa draw the cells of `missing`, side by side in a canvas of their own: it picks
// each cell's symbol and colours from that cell's pixels alone, so a cell comes out as it
// would anywhere in the picture.
void SymbolCells::drawWithChafa(const std::vector<Parts>& missing) {
  const int count = static_cast<int>(missing.size());
  const int columns = std::min(count, kChafaColumns);
  const int rows = (count + columns - 1) / columns;
  const int width = columns * kChafaCellPixels;
  std::vector<std::uint32_t>& pixels = chafa_->pixels;
  pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(rows * kChafaCellPixels),
                rgba(colours_[0]));  // the cells after the last
  for (int i = 0; i < count; ++i) {
    const int left = (i % columns) * kChafaCellPixels;
    const int top = (i / columns) * kChafaCellPixels;
    for (int y = 0; y < kChafaCellPixels; ++y) {
      for (int x = 0; x < kChafaCellPixels; ++x) {
        const int colour = colourOfPart(missing[static_cast<std::size_t>(i)], partOf(x, y));
        pixels[static_cast<std::size_t>((top + y) * width + left + x)] =
            rgba(colours_[static_cast<std::size_t>(colour)]);
      }
    }
  }
  chafa_canvas_config_set_geometry(chafa_->config, columns, rows);
  ChafaCanvas* canvas = chafa_canvas_new(chafa_->config);
  chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED,
                               reinterpret_cast<const guint8*>(pixels.data()), width,
                               rows * kChafaCellPixels, width * 4);
  for (int i = 0; i < count; ++i) {
    const Parts parts = missing[static_cast<std::size_t>(i)];
    known_[parts] = cellAt(canvas, i % columns, i / columns);
    isKnown_.set(parts);
  }
  chafa_canvas_unref(canvas);
  // The cell of colour 0 alone is among the first drawn.
  const int paper = known_[0].background;
  for (const Parts parts : missing) known_[parts] = withPaperBehind(known_[parts], paper);
}

const std::vector<SymbolCell>& SymbolCells::draw(const GraphicsScreen& screen) {
  takeColours(screen);
  findParts(screen);
  std::vector<Parts> missing;
  std::bitset<kPartsCount> asked;
  for (const Parts parts : parts_) {
    if (!isKnown_[parts] && !asked[parts]) {
      asked.set(parts);
      missing.push_back(parts);
    }
  }
  // The cells of one colour each, for the pens of the text.
  for (Parts uniform : {Parts{0x000}, Parts{0x555}, Parts{0xAAA}, Parts{0xFFF}}) {
    if (!isKnown_[uniform] && !asked[uniform]) {
      asked.set(uniform);
      missing.push_back(uniform);
    }
  }
  if (!missing.empty()) drawWithChafa(missing);
  for (std::size_t i = 0; i < parts_.size(); ++i) cells_[i] = known_[parts_[i]];
  return cells_;
}

std::array<int, 4> SymbolCells::colourPens() const {
  // libchafa's own choice of colour for a cell of one colour, so that text and symbols of
  // one colour match.
  return {known_[0x000].background, known_[0x555].background, known_[0xAAA].background,
          known_[0xFFF].background};
}

}  // namespace qk
