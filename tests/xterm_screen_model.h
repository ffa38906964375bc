// A small terminal for tests: reads back what a program sent to its screen. It knows the part
// of xterm's control sequences that ncurses uses for TERM=xterm-256color, xterm and vt100;
// a sequence it does not know is recorded in `unsupported()`, so a test notices instead of
// reading a wrong screen.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"

namespace qk {

// Turns a stream of terminal output into a grid of glyphs that tests can inspect. `feed` collects
// the bytes, `step` takes one character or sequence at a time from the front, and the handlers
// change the cursor, the pen, the scroll margins or the cells. Rows and columns count from 1
// everywhere outside the index arithmetic, and the cells lie row after row in one vector.
class ScreenModel {
 public:
  struct Glyph {
    // Colours 0 to 7 are the basic ones and 8 to 15 their bright forms; an indexed colour keeps
    // its own number.
    char32_t character = U' ';
    int foreground = -1;  // -1: the terminal's default
    int background = -1;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
  };

  ScreenModel(int rows, int columns)
      : rows_(rows), columns_(columns), cells_(rows * columns), bottom_(rows) {}

  // A sequence may be split between calls: after "ESC [ 3" nothing is applied until a later call
  // brings, say, "1 m".
  void feed(std::string_view bytes) {
    pending_.append(bytes);
    std::size_t used = 0;
    while (used < pending_.size()) {
      const std::size_t length = step(std::string_view(pending_).substr(used));
      if (length == 0) break;  // incomplete: wait for more bytes
      used += length;
    }
    // Erased once after the loop, because `step` works on views into this buffer.
    pending_.erase(0, used);
  }

  // The position is not checked, so it must lie on the screen. With 80 columns, row 2, column 3 is
  // index 82.
  const Glyph& at(int row, int column) const { return cells_[(row - 1) * columns_ + column - 1]; }
  std::string rowText(int row) const {
    std::string text;
    for (int column = 1; column <= columns_; ++column)
      cp437::appendUtf8(text, at(row, column).character);
    return text;
  }

  int cursorRow() const { return row_; }
  int cursorColumn() const { return column_; }
  bool cursorVisible() const { return cursorVisible_; }
  bool alternateScreen() const { return alternateScreen_; }
  int bells() const { return bells_; }
  const std::vector<std::string>& unsupported() const { return unsupported_; }

 private:
  Glyph& cell(int row, int column) { return cells_[(row - 1) * columns_ + column - 1]; }
  // Only the background comes from the pen; the foreground and the attributes of an erased cell go
  // back to their defaults.
  Glyph blank() const {
    Glyph glyph;
    glyph.background = pen_.background;  // erasing paints the current background
    return glyph;
  }

  // Handles the sequence or character at the front; returns its length, 0 when incomplete.
  std::size_t step(std::string_view bytes) {
    const unsigned char first = static_cast<unsigned char>(bytes[0]);
    if (first == 0x1B) return escape(bytes);
    if (first < 0x20 || first == 0x7F) {
      control(first);
      return 1;
    }
    const cp437::Utf8Character utf8 = cp437::decodeUtf8(bytes);
    if (utf8.status == cp437::Utf8Character::Status::kIncomplete) return 0;
    // Malformed input shows as the replacement character and uses up the length the decoder
    // reports.
    put(utf8.status == cp437::Utf8Character::Status::kComplete ? utf8.character : U'\uFFFD');
    return utf8.length;
  }

  void control(unsigned char byte) {
    switch (byte) {
      case '\r': moveTo(row_, 1); break;
      case '\n':
      case '\v':
      case '\f': index(); break;
      case '\b': moveTo(row_, std::max(1, column_ - 1)); break;
      // Tab stops are 8 columns apart: columns 1 to 8 go to 9, column 9 goes to 17. Past the last
      // stop the cursor stays at the right edge.
      case '\t': moveTo(row_, std::min(columns_, (column_ - 1) / 8 * 8 + 9)); break;
      case '\a': ++bells_; break;
      case 0x0E: unsupported_.push_back("shift out"); break;
      default: break;
    }
  }

  std::size_t escape(std::string_view bytes) {
    if (bytes.size() < 2) return 0;
    switch (bytes[1]) {
      case '[': return csi(bytes);
      case '(':  // the character set of G0: only ASCII is expected
        if (bytes.size() < 3) return 0;
        // Another character set is recorded but still consumed, so that its letter does not appear
        // as text.
        if (bytes[2] != 'B') unsupported_.push_back(std::string(bytes.substr(0, 3)));
        return 3;
      case ')':  // the character set of G1, which is never shifted in
        return bytes.size() < 3 ? 0 : 3;
      // The pending wrap is not saved; restoring goes through `moveTo`, which clears it. Without
      // an earlier save, the restore goes to row 1, column 1 with the default pen.
      case '7': saved_ = {row_, column_, pen_}; return 2;
      case '8':
        moveTo(saved_.row, saved_.column);
        pen_ = saved_.pen;
        return 2;
      case 'D': index(); return 2;
      case 'M': reverseIndex(); return 2;
      case 'E': moveTo(row_, 1); index(); return 2;
      case '=':
      case '>': return 2;
      default: unsupported_.push_back(std::string(bytes.substr(0, 2))); return 2;
    }
  }

  // Parameter and intermediate bytes run from 0x20 to 0x3F, and the first byte outside that range
  // is the final one that names the command. For "ESC [ 1 ; 3 1 m" the scan stops at index 6 and 7
  // bytes are used.
  std::size_t csi(std::string_view bytes) {
    std::size_t i = 2;
    while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) >= 0x20 &&
           static_cast<unsigned char>(bytes[i]) <= 0x3F)
      ++i;
    if (i >= bytes.size()) return 0;
    const std::string parameters(bytes.substr(2, i - 2));
    const char final = bytes[i];
    if (!parameters.empty() && parameters[0] == '?') {
      privateMode(parameters.substr(1), final);
    } else {
      command(numbers(parameters), final, std::string(bytes.substr(0, i + 1)));
    }
    return i + 1;
  }

  // The list starts with one 0, so callers can read the first element even without parameters: ""
  // gives {0}, "1;31" gives {1, 31} and ";5" gives {0, 5}. Characters other than digits and
  // semicolons are skipped.
  static std::vector<int> numbers(const std::string& parameters) {
    std::vector<int> out(1, 0);
    for (const char c : parameters) {
      if (c == ';')
        out.push_back(0);
      else if (c >= '0' && c <= '9')
        out.back() = out.back() * 10 + (c - '0');
    }
    return out;
  }

  // Modes other than these two pass without a record. Entering the alternate screen blanks the
  // cells; leaving it keeps them as they are.
  void privateMode(const std::string& parameters, char final) {
    const bool set = final == 'h';
    for (const int mode : numbers(parameters)) {
      if (mode == 25) cursorVisible_ = set;
      if (mode == 1049) {
        alternateScreen_ = set;
        if (set) std::fill(cells_.begin(), cells_.end(), Glyph{});
      }
    }
  }

  void command(const std::vector<int>& n, char final, const std::string& text) {
    // A missing or zero count means 1. The erase commands take n[0] itself, since 0 is a mode of
    // its own there.
    const int count = std::max(1, n[0]);
    switch (final) {
      case 'm': sgr(n); break;
      case 'H':
      case 'f': moveTo(std::max(1, n[0]), n.size() > 1 ? std::max(1, n[1]) : 1); break;
      case 'd': moveTo(count, column_); break;
      case 'G':
      case '`': moveTo(row_, count); break;
      case 'A': moveTo(std::max(1, row_ - count), column_); break;
      case 'B': moveTo(row_ + count, column_); break;
      case 'C': moveTo(row_, column_ + count); break;
      case 'D': moveTo(row_, column_ - count); break;
      case 'J': eraseInDisplay(n[0]); break;
      case 'K': eraseInLine(n[0]); break;
      case 'X':
        for (int c = column_; c < column_ + count && c <= columns_; ++c) cell(row_, c) = blank();
        break;
      case 'b':
        // Repeats through `put`, so wrapping, insert mode and the current pen apply as for typed
        // text.
        for (int k = 0; k < count; ++k) put(last_);
        break;
      case 'r':
        top_ = std::max(1, n[0]);
        // A missing or zero bottom margin means the last row. Setting margins also sends the
        // cursor home.
        bottom_ = n.size() > 1 && n[1] > 0 ? std::min(rows_, n[1]) : rows_;
        moveTo(1, 1);
        break;
      case 'L': insertLines(count); break;
      case 'M': deleteLines(count); break;
      case '@': insertCharacters(count); break;
      case 'P': deleteCharacters(count); break;
      case 'S':
        for (int k = 0; k < count; ++k) scrollUp(top_, bottom_);
        break;
      case 'T':
        for (int k = 0; k < count; ++k) scrollDown(top_, bottom_);
        break;
      case 'h':
      case 'l':
        if (n[0] == 4) insertMode_ = final == 'h';
        break;
      case 't':  // window title stack
      case 'c':  // our own device-attributes query
        break;
      default: unsupported_.push_back(text); break;
    }
  }

  // Works from left to right on the same pen, so "0;1;31" first resets it, then sets bold and
  // foreground 1.
  void sgr(const std::vector<int>& n) {
    for (std::size_t i = 0; i < n.size(); ++i) {
      const int p = n[i];
      if (p == 0) pen_ = Pen{};
      else if (p == 1) pen_.bold = true;
      else if (p == 5) pen_.blink = true;
      else if (p == 7) pen_.reverse = true;
      else if (p == 22) pen_.bold = false;
      else if (p == 25) pen_.blink = false;
      else if (p == 27) pen_.reverse = false;
      else if (p >= 30 && p <= 37) pen_.foreground = p - 30;
      else if (p == 39) pen_.foreground = -1;
      else if (p >= 40 && p <= 47) pen_.background = p - 40;
      else if (p == 49) pen_.background = -1;
      else if (p >= 90 && p <= 97) pen_.foreground = p - 90 + 8;
      else if (p >= 100 && p <= 107) pen_.background = p - 100 + 8;
      else if ((p == 38 || p == 48) && i + 2 < n.size() && n[i + 1] == 5) {
        (p == 38 ? pen_.foreground : pen_.background) = n[i + 2];
        // Skips the two parameters already used; otherwise the 5 in "38;5;n" would be read again
        // as blink.
        i += 2;
      } else {
        unsupported_.push_back("SGR " + std::to_string(p));
      }
    }
  }

  // Limits the cursor to the screen, not to the scroll margins, so callers may pass positions
  // beyond the edge. Any explicit move cancels a pending wrap.
  void moveTo(int row, int column) {
    row_ = std::clamp(row, 1, rows_);
    column_ = std::clamp(column, 1, columns_);
    wrapPending_ = false;
  }

  void put(char32_t character) {
    // The wrap is delayed: a character in the last column leaves the cursor there, and only the
    // next one moves to the following row. Filling the bottom right cell therefore does not scroll
    // the screen. The wrap comes before the insertion so that the new row is the one shifted.
    if (wrapPending_) {
      moveTo(row_, 1);
      index();
    }
    if (insertMode_) insertCharacters(1);
    Glyph& glyph = cell(row_, column_);
    glyph = Glyph{character, pen_.foreground, pen_.background, pen_.bold, pen_.blink,
                  pen_.reverse};
    last_ = character;
    if (column_ == columns_)
      wrapPending_ = true;
    else
      ++column_;
  }

  void index() {
    wrapPending_ = false;
    // Scrolls only on the bottom margin itself. Below the margins the cursor moves down as far as
    // the last row and then stays.
    if (row_ == bottom_)
      scrollUp(top_, bottom_);
    else if (row_ < rows_)
      ++row_;
  }

  void reverseIndex() {
    wrapPending_ = false;
    if (row_ == top_)
      scrollDown(top_, bottom_);
    else if (row_ > 1)
      --row_;
  }

  void scrollUp(int top, int bottom) {
    // Copies from the top down so that each row is read before it is overwritten; `scrollDown`
    // runs the other way for the same reason.
    for (int r = top; r < bottom; ++r)
      for (int c = 1; c <= columns_; ++c) cell(r, c) = cell(r + 1, c);
    for (int c = 1; c <= columns_; ++c) cell(bottom, c) = blank();
  }

  void scrollDown(int top, int bottom) {
    for (int r = bottom; r > top; --r)
      for (int c = 1; c <= columns_; ++c) cell(r, c) = cell(r - 1, c);
    for (int c = 1; c <= columns_; ++c) cell(top, c) = blank();
  }

  void insertLines(int count) {
    // Outside the margins the command does nothing. Inside, the cursor row acts as the top margin,
    // so rows above it stay put.
    if (row_ < top_ || row_ > bottom_) return;
    for (int k = 0; k < count; ++k) scrollDown(row_, bottom_);
  }

  void deleteLines(int count) {
    if (row_ < top_ || row_ > bottom_) return;
    for (int k = 0; k < count; ++k) scrollUp(row_, bottom_);
  }

  void insertCharacters(int count) {
    for (int k = 0; k < count; ++k) {
      // Runs from right to left so that no cell is overwritten before it is copied; the last cell
      // of the row is lost.
      for (int c = columns_; c > column_; --c) cell(row_, c) = cell(row_, c - 1);
      cell(row_, column_) = blank();
    }
  }

  void deleteCharacters(int count) {
    for (int k = 0; k < count; ++k) {
      for (int c = column_; c < columns_; ++c) cell(row_, c) = cell(row_, c + 1);
      cell(row_, columns_) = blank();
    }
  }

  void eraseInDisplay(int mode) {
    // The range is half open and includes the cursor cell in modes 0 and 1. At row 2, column 3 of
    // 80 columns, mode 0 starts at index 82 and mode 1 ends before 83; other modes take the whole
    // screen.
    const int from = mode == 0 ? (row_ - 1) * columns_ + column_ - 1 : 0;
    const int to = mode == 1 ? (row_ - 1) * columns_ + column_ : rows_ * columns_;
    for (int i = from; i < to; ++i) cells_[i] = blank();
  }

  void eraseInLine(int mode) {
    const int from = mode == 0 ? column_ : 1;
    const int to = mode == 1 ? column_ : columns_;
    for (int c = from; c <= to; ++c) cell(row_, c) = blank();
  }

  struct Pen {
    int foreground = -1;
    int background = -1;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
  };
  struct Saved {
    int row = 1;
    int column = 1;
    Pen pen;
  };

  int rows_;
  int columns_;
  std::vector<Glyph> cells_;
  // The unfinished tail of the input, kept for the next `feed`.
  std::string pending_;
  int row_ = 1;
  int column_ = 1;
  // Set while the cursor rests on a last column that has just been written.
  bool wrapPending_ = false;
  // The scroll margins, both inclusive.
  int top_ = 1;
  int bottom_;
  Pen pen_;
  Saved saved_;
  char32_t last_ = U' ';
  bool insertMode_ = false;
  bool cursorVisible_ = true;
  bool alternateScreen_ = false;
  int bells_ = 0;
  std::vector<std::string> unsupported_;
};

}  // namespace qk
