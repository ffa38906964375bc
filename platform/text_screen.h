// The 80x25 text screen the programs draw on: cells of a PC character code and a colour
// attribute, a cursor, and the print/locate/colour/scroll/clear operations of the PC's text
// mode. This is the truth of what the user sees; the terminal back end shows it and tests read
// it back. Rows and columns count from 1.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace qk {

struct Cell {
  std::uint8_t character = ' ';
  // PC attribute byte: bits 0-3 foreground, bits 4-6 background, bit 7 blink.
  std::uint8_t attribute = 0x07;

  int foreground() const { return attribute & 0x0F; }
  int background() const { return (attribute >> 4) & 0x07; }
  bool blinking() const { return (attribute & 0x80) != 0; }
  // The text-mode colour number as the programs set it: 0-15, plus 16 when blinking.
  int colourNumber() const { return foreground() + (blinking() ? 16 : 0); }
  bool operator==(const Cell&) const = default;
};

// Makes the attribute byte for text-mode colour numbers: foreground 0-31 (16 and above
// blink), background 0-7 (higher values are taken modulo 8).
std::uint8_t makeAttribute(int foreground, int background);

class TextScreen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;

  TextScreen();

  // Current colours for what is printed or cleared next.
  void setColour(int foreground, int background);
  std::uint8_t currentAttribute() const { return attribute_; }
  void setAttribute(std::uint8_t attribute) { attribute_ = attribute; }

  // Cursor: row 1-25, column 1-80. Out-of-range values are clamped.
  void locate(int row, int column);
  int cursorRow() const { return row_; }
  int cursorColumn() const;
  void setCursorVisible(bool visible) { cursorVisible_ = visible; }
  bool cursorVisible() const { return cursorVisible_; }

  // Prints PC character codes at the cursor in the current colours. A print that reaches
  // column 80 leaves the cursor waiting to wrap: the next character goes to column 1 of the next
  // row, and a line end at that point advances one row only. Advancing below row 24 scrolls rows
  // 1-24 up by one; row 25 is written only by locating there.
  void print(std::string_view text);
  void printLine(std::string_view text);
  void newLine();

  // Clears the whole screen to blanks in the current colours; the cursor goes to row 1, column 1.
  void clear();

  // Scrolls the rectangle rows top..bottom, columns left..right by one line up (or down),
  // filling the freed line with blanks in the given attribute.
  void scrollUp(int top, int left, int bottom, int right, std::uint8_t fill);
  void scrollDown(int top, int left, int bottom, int right, std::uint8_t fill);

  const Cell& cell(int row, int column) const;
  // The characters of `length` cells from (row, column) on the same row, as PC codes.
  std::string text(int row, int column, int length) const;
  // The whole row as 80 PC codes.
  std::string rowText(int row) const { return text(row, 1, kColumns); }

  // Counts every change to cells or cursor, so a back end can skip a refresh of an unchanged
  // screen.
  std::uint64_t version() const { return version_; }

 private:
  Cell& at(int row, int column);
  void advanceRow();

  std::array<Cell, kRows * kColumns> cells_{};
  std::uint8_t attribute_ = 0x07;
  int row_ = 1;
  int column_ = 1;  // 81 while a wrap is pending
  bool cursorVisible_ = false;
  std::uint64_t version_ = 0;
};

}  // namespace qk
