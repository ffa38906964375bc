// A terminal emulator for tests: libvterm reads what a program sent to its screen, so that the
// output is checked by a terminal we did not write. Tests read back characters, colours,
// attributes, the cursor and the modes, and get the terminal's own answers (to the device
// attributes query, for example) to type back as a real terminal would.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace qk {

class EmulatedTerminal {
 public:
  struct Glyph {
    char32_t character = U' ';  // a cell never written is a blank
    int foreground = -1;        // palette index; -1: the terminal's default
    int background = -1;
    // The colours as the terminal shows them, 0xRRGGBB (a palette index looked up in the
    // terminal's palette); -1: the terminal's default.
    int foregroundRgb = -1;
    int backgroundRgb = -1;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
  };

  EmulatedTerminal(int rows, int columns);
  ~EmulatedTerminal();
  EmulatedTerminal(const EmulatedTerminal&) = delete;
  EmulatedTerminal& operator=(const EmulatedTerminal&) = delete;

  // Takes bytes as the program wrote them; a sequence split across calls is assembled.
  void feed(std::string_view bytes);

  // Row and column count from 1.
  Glyph at(int row, int column) const;
  std::string rowText(int row) const;  // UTF-8, blanks included

  int cursorRow() const;
  int cursorColumn() const;
  bool cursorVisible() const { return cursorVisible_; }
  bool alternateScreen() const { return alternateScreen_; }
  int bells() const { return bells_; }

  // Control codes and sequences the terminal did not act on, one text each ("CSI ?2004h").
  const std::vector<std::string>& unrecognised() const { return unrecognised_; }

  // What the terminal answered since the last call (bytes a real terminal sends back as if
  // typed).
  std::string takeAnswers();

 private:
  struct Callbacks;

  int columns_;
  VTerm* vterm_ = nullptr;
  VTermScreen* screen_ = nullptr;
  bool cursorVisible_ = true;
  bool alternateScreen_ = false;
  int bells_ = 0;
  std::vector<std::string> unrecognised_;
  std::string answers_;
};

}  // namespace qk
