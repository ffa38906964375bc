/*
 * Keeps the screen as one flat array of cells, row after row, with a cursor and a current
 * attribute that the drawing operations share. Wraps and line ends both go through advanceRow,
 * which scrolls when the rows run out. Operations that write cells or place the cursor raise
 * version_; a change of colour alone does not.
 */
#include "platform/text_screen.h"

#include <algorithm>

namespace qk {

// Foreground 20 on background 1 is colour 4 with blink: 0x04, 0x10 and 0x80 combine to 0x94.
std::uint8_t makeAttribute(int foreground, int background) {
  const int fg = foreground & 0x0F;
  const bool blink = (foreground & 0x10) != 0;
  const int bg = background & 0x07;
  return static_cast<std::uint8_t>(fg | (bg << 4) | (blink ? 0x80 : 0));
}

TextScreen::TextScreen() { cells_.fill(Cell{}); }

void TextScreen::setColour(int foreground, int background) {
  attribute_ = makeAttribute(foreground, background);
}

void TextScreen::locate(int row, int column) {
  row_ = std::clamp(row, 1, kRows);
  column_ = std::clamp(column, 1, kColumns);
  ++version_;
}

int TextScreen::cursorColumn() const { return std::min(column_, kColumns); }

Cell& TextScreen::at(int row, int column) { return cells_[(row - 1) * kColumns + (column - 1)]; }

const Cell& TextScreen::cell(int row, int column) const {
  row = std::clamp(row, 1, kRows);
  column = std::clamp(column, 1, kColumns);
  return cells_[(row - 1) * kColumns + (column - 1)];
}

void TextScreen::advanceRow() {
  if (row_ >= kRows - 1) {
    // Rows 1-24 scroll; row 25 stays where it is. A line end on row 25 lands on row 24.
    scrollUp(1, 1, kRows - 1, kColumns, attribute_);
    row_ = kRows - 1;
  } else {
    ++row_;
  }
  column_ = 1;
}

void TextScreen::print(std::string_view text) {
  for (const char c : text) {
    // The wrap is checked before a character is stored, not after, so 80 characters from column 1
    // leave column_ at 81 and a newLine then moves down one row, not two.
    if (column_ > kColumns) advanceRow();
    at(row_, column_) = Cell{static_cast<std::uint8_t>(c), attribute_};
    ++column_;
  }
  ++version_;
}

void TextScreen::newLine() {
  advanceRow();
  ++version_;
}

void TextScreen::printLine(std::string_view text) {
  print(text);
  newLine();
}

void TextScreen::clear() {
  cells_.fill(Cell{' ', attribute_});
  row_ = 1;
  column_ = 1;
  ++version_;
}

void TextScreen::scrollUp(int top, int left, int bottom, int right, std::uint8_t fill) {
  top = std::clamp(top, 1, kRows);
  bottom = std::clamp(bottom, top, kRows);
  left = std::clamp(left, 1, kColumns);
  right = std::clamp(right, left, kColumns);
  // Rows are copied from the top down so that each is read before it is overwritten; scrollDown
  // runs the other way for the same reason.
  for (int r = top; r < bottom; ++r)
    for (int c = left; c <= right; ++c) at(r, c) = at(r + 1, c);
  for (int c = left; c <= right; ++c) at(bottom, c) = Cell{' ', fill};
  ++version_;
}

void TextScreen::scrollDown(int top, int left, int bottom, int right, std::uint8_t fill) {
  top = std::clamp(top, 1, kRows);
  bottom = std::clamp(bottom, top, kRows);
  left = std::clamp(left, 1, kColumns);
  right = std::clamp(right, left, kColumns);
  for (int r = bottom; r > top; --r)
    for (int c = left; c <= right; ++c) at(r, c) = at(r - 1, c);
  for (int c = left; c <= right; ++c) at(top, c) = Cell{' ', fill};
  ++version_;
}

std::string TextScreen::text(int row, int column, int length) const {
  std::string out;
  // Stops at column 80 without padding: 10 cells from column 78 give 3 characters.
  for (int c = column; c < column + length && c <= kColumns; ++c)
    out.push_back(static_cast<char>(cell(row, c).character));
  return out;
}

}  // namespace qk
