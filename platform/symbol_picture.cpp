#include "platform/symbol_picture.h"

#include <algorithm>
#include <vector>

#include "platform/cp437.h"
#include "platform/symbol_cells.h"

namespace qk {
namespace {

// The colour of the attributes that the terminal has now; kUnknown before the first is set.
constexpr int kUnknownColour = -2;

// The canvas cells [first, end) that show text columns [first, end) (from 0): each text
// position takes its share of the canvas width, two cells of an 80-column canvas.
struct CellSpan {
  int first = 0;
  int end = 0;
};
CellSpan spanOf(int firstPosition, int endPosition, int cells, int positions) {
  return {cells * firstPosition / positions, cells * endPosition / positions};
}

void appendNumber(std::string& out, int value) { out += std::to_string(value); }

// The SGR parameters that set a foreground (or background) colour.
void appendColour(std::string& out, SymbolCanvas::Colours colours, bool foreground, int colour) {
  switch (colours) {
    case SymbolCanvas::Colours::k16:
      if (colour < 8) {
        appendNumber(out, (foreground ? 30 : 40) + colour);
      } else {
        appendNumber(out, (foreground ? 90 : 100) + colour - 8);
      }
      return;
    case SymbolCanvas::Colours::k256:
      out += foreground ? "38;5;" : "48;5;";
      appendNumber(out, colour);
      return;
    case SymbolCanvas::Colours::kDirect:
      out += foreground ? "38;2;" : "48;2;";
      appendNumber(out, (colour >> 16) & 0xFF);
      out += ';';
      appendNumber(out, (colour >> 8) & 0xFF);
      out += ';';
      appendNumber(out, colour & 0xFF);
      return;
  }
}

}  // namespace

struct SymbolPicture::State {
  explicit State(const SymbolCanvas& canvas) : cells(canvas) {}

  SymbolCells cells;
  std::vector<SymbolCell> shown;  // what the terminal shows; empty when not known
  std::vector<SymbolCell> next;
  int foreground = kUnknownColour;
  int background = kUnknownColour;
};

SymbolPicture::SymbolPicture(SymbolCanvas canvas)
    : canvas_{std::max(canvas.columns, 1), std::max(canvas.rows, 1), canvas.colours},
      state_(std::make_unique<State>(canvas_)) {}

SymbolPicture::~SymbolPicture() = default;

void SymbolPicture::forget() { state_->shown.clear(); }

namespace {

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
      SymbolCell* line = cells.data() + static_cast<std::ptrdiff_t>(rows.first) * canvas.columns;
      for (int position = column; position < end && span.first + position - column < span.end;
           ++position) {
        const char32_t character = cp437::toUnicode(screen.character(row, position));
        if (character == U'\0' || character == U' ') continue;
        line[span.first + position - column] = SymbolCell{character, pens[3], pens[0]};
      }
      column = end;
    }
  }
}

}  // namespace

std::string SymbolPicture::update(const GraphicsScreen& screen) {
  State& state = *state_;
  state.next = state.cells.draw(screen);
  layText(screen, canvas_, state.cells.colourPens(), state.next);

  std::string out;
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
      if (!placed) {
        out += "\x1b[";
        appendNumber(out, y + 1);
        out += ';';
        appendNumber(out, x + 1);
        out += 'H';
        placed = true;
      }
      const bool newForeground =
          cell.foreground != SymbolCell::kAnyColour && cell.foreground != state.foreground;
      const bool newBackground = cell.background != state.background;
      if (newForeground || newBackground) {
        out += "\x1b[";
        if (newForeground) appendColour(out, canvas_.colours, true, cell.foreground);
        if (newForeground && newBackground) out += ';';
        if (newBackground) appendColour(out, canvas_.colours, false, cell.background);
        out += 'm';
        if (newForeground) state.foreground = cell.foreground;
        state.background = cell.background;
      }
      cp437::appendUtf8(out, cell.character);
    }
  }
  if (!out.empty()) {
    out += "\x1b[0m";
    state.foreground = kUnknownColour;
    state.background = kUnknownColour;
  }
  std::swap(state.shown, state.next);
  return out;
}

}  // namespace qk
