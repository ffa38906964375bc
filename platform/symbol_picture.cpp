#include "platform/symbol_picture.h"

#include <algorithm>
#include <vector>

#include "platform/cp437.h"
#include "platform/symbol_cells.h"

namespace qk {
namespace {

// The canvas cells [first, end) that show text positions [first, end) (from 0): each position
// takes its share of the canvas, two columns by one row of an 80x25 canvas.
struct CellSpan {
  int first = 0;
  int end = 0;
};
CellSpan spanOf(int firstPosition, int endPosition, int cells, int positions) {
  return {cells * firstPosition / positions, cells * endPosition / positions};
}

// Lays the screen's text over `cells`: each run of printed positions on a text row is written
// as one word from the first cell of its first position, the rest of the run's cells blank, in
// colour 3 on colour 0 as the screen paints text. The other canvas rows of a text row (on a
// canvas taller than 25 rows) are blank under the text too.
void layText(const GraphicsScreen& screen, const SymbolCanvas& canvas,
             const std::array<int, 4>& pens, std::vector<SymbolCell>& cells) {
  const SymbolCell blank{U' ', SymbolCell::kAnyColour, pens[0]};
  for (int row = 1; row <= kGraphicsTextRows; ++row) {
    const CellSpan rows = spanOf(row - 1, row, canvas.rows, kGraphicsTextRows);
    if (rows.first == rows.end) continue;
    for (int column = 1; column <= kGraphicsTextColumns;) {
      if (!screen.textPrinted(row, column)) {
        ++column;
        continue;
      }
      int end = column;
      while (end <= kGraphicsTextColumns && screen.textPrinted(row, end)) ++end;
      const CellSpan span = spanOf(column - 1, end - 1, canvas.columns, kGraphicsTextColumns);
      for (int y = rows.first; y < rows.end; ++y) {
        SymbolCell* line = cells.data() + static_cast<std::ptrdiff_t>(y) * canvas.columns;
        std::fill(line + span.first, line + span.end, blank);
      }
      SymbolCell* word =
          cells.data() + static_cast<std::ptrdiff_t>(rows.first) * canvas.columns + span.first;
      const int length = std::min(end - column, span.end - span.first);
      for (int i = 0; i < length; ++i) {
        const char32_t character = cp437::toUnicode(screen.character(row, column + i));
        if (character != U'\0' && character != U' ') word[i] = {character, pens[3], pens[0]};
      }
      column = end;
    }
  }
}

// Writes cells as terminal output: cursor positions, the colours that change, the characters.
class CellWriter {
 public:
  CellWriter(SymbolCanvas::Colours colours, std::string& out) : colours_(colours), out_(out) {}

  // Row and column from 0.
  void moveTo(int row, int column) {
    out_ += "\x1b[" + std::to_string(row + 1) + ';' + std::to_string(column + 1) + 'H';
  }

  void write(const SymbolCell& cell) {
    const bool newForeground =
        cell.foreground != SymbolCell::kAnyColour && cell.foreground != foreground_;
    const bool newBackground = cell.background != background_;
    if (newForeground || newBackground) {
      out_ += "\x1b[";
      if (newForeground) appendColour(true, cell.foreground);
      if (newForeground && newBackground) out_ += ';';
      if (newBackground) appendColour(false, cell.background);
      out_ += 'm';
      if (newForeground) foreground_ = cell.foreground;
      background_ = cell.background;
    }
    cp437::appendUtf8(out_, cell.character);
  }

  // Resets the attributes when anything was written.
  void finish() {
    if (!out_.empty()) out_ += "\x1b[0m";
  }

 private:
  // The SGR parameters that set a foreground (or background) colour.
  void appendColour(bool foreground, int colour) {
    switch (colours_) {
      case SymbolCanvas::Colours::k16:
        if (colour < 8) {
          out_ += std::to_string((foreground ? 30 : 40) + colour);
        } else {
          out_ += std::to_string((foreground ? 90 : 100) + colour - 8);
        }
        return;
      case SymbolCanvas::Colours::k256:
        out_ += (foreground ? "38;5;" : "48;5;") + std::to_string(colour);
        return;
      case SymbolCanvas::Colours::kDirect:
        out_ += (foreground ? "38;2;" : "48;2;") + std::to_string((colour >> 16) & 0xFF) + ';' +
                std::to_string((colour >> 8) & 0xFF) + ';' + std::to_string(colour & 0xFF);
        return;
    }
  }

  // The colours the terminal has now; none before the first cell.
  static constexpr int kUnknown = -2;

  SymbolCanvas::Colours colours_;
  std::string& out_;
  int foreground_ = kUnknown;
  int background_ = kUnknown;
};

}  // namespace

struct SymbolPicture::State {
  explicit State(const SymbolCanvas& canvas) : cells(canvas) {}

  SymbolCells cells;
  std::vector<SymbolCell> shown;  // what the terminal shows; empty when not known
  std::vector<SymbolCell> next;
};

SymbolPicture::SymbolPicture(SymbolCanvas canvas)
    : canvas_{std::max(canvas.columns, 1), std::max(canvas.rows, 1), canvas.colours},
      state_(std::make_unique<State>(canvas_)) {}

SymbolPicture::~SymbolPicture() = default;

void SymbolPicture::forget() { state_->shown.clear(); }

std::string SymbolPicture::update(const GraphicsScreen& screen) {
  State& state = *state_;
  state.next = state.cells.draw(screen);
  layText(screen, canvas_, state.cells.colourPens(), state.next);

  std::string out;
  CellWriter writer(canvas_.colours, out);
  const bool known = state.shown.size() == state.next.size();
  for (int y = 0; y < canvas_.rows; ++y) {
    bool placed = false;  // the cursor stands on the cell to write next
    for (int x = 0; x < canvas_.columns; ++x) {
      const std::size_t index = static_cast<std::size_t>(y * canvas_.columns + x);
      const SymbolCell& cell = state.next[index];
      if (known && state.shown[index] == cell) {
        placed = false;
        continue;
      }
      if (!placed) writer.moveTo(y, x);
      placed = true;
      writer.write(cell);
    }
  }
  writer.finish();
  std::swap(state.shown, state.next);
  return out;
}

}  // namespace qk
