#include "platform/terminal_console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <future>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/cp437.h"
#include "platform/pseudo_terminal.h"

namespace qk {

static void PrintTo(const Key& key, std::ostream* out) {
  *out << "Key{" << int(static_cast<unsigned char>(key.first)) << ", "
       << int(static_cast<unsigned char>(key.second)) << "}";
}

namespace {

using namespace std::chrono_literals;

// A small terminal that reads back what the console sent: the part of xterm's control
// sequences ncurses uses for TERM=xterm-256color and TERM=xterm. A sequence it does not know
// is recorded in `unsupported`, so a test notices instead of reading a wrong screen.
class ScreenModel {
 public:
  struct Glyph {
    char32_t character = U' ';
    int foreground = -1;  // -1: the terminal's default
    int background = -1;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
  };

  ScreenModel(int rows, int columns)
      : rows_(rows), columns_(columns), cells_(rows * columns), bottom_(rows) {}

  void feed(std::string_view bytes) {
    pending_.append(bytes);
    std::size_t used = 0;
    while (used < pending_.size()) {
      const std::size_t length = step(std::string_view(pending_).substr(used));
      if (length == 0) break;  // incomplete: wait for more bytes
      used += length;
    }
    pending_.erase(0, used);
  }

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
      case '\t': moveTo(row_, std::min(columns_, (column_ - 1) / 8 * 8 + 9)); break;
      case '\a': ++bells_; break;
      default: break;
    }
  }

  std::size_t escape(std::string_view bytes) {
    if (bytes.size() < 2) return 0;
    switch (bytes[1]) {
      case '[': return csi(bytes);
      case '(':
        if (bytes.size() < 3) return 0;
        if (bytes[2] != 'B') unsupported_.push_back(std::string(bytes.substr(0, 3)));
        return 3;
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
        for (int k = 0; k < count; ++k) put(last_);
        break;
      case 'r':
        top_ = std::max(1, n[0]);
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
        i += 2;
      } else {
        unsupported_.push_back("SGR " + std::to_string(p));
      }
    }
  }

  void moveTo(int row, int column) {
    row_ = std::clamp(row, 1, rows_);
    column_ = std::clamp(column, 1, columns_);
    wrapPending_ = false;
  }

  void put(char32_t character) {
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
    if (row_ < top_ || row_ > bottom_) return;
    for (int k = 0; k < count; ++k) scrollDown(row_, bottom_);
  }

  void deleteLines(int count) {
    if (row_ < top_ || row_ > bottom_) return;
    for (int k = 0; k < count; ++k) scrollUp(row_, bottom_);
  }

  void insertCharacters(int count) {
    for (int k = 0; k < count; ++k) {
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
  std::string pending_;
  int row_ = 1;
  int column_ = 1;
  bool wrapPending_ = false;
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

// The terminal colour a PC colour is expected in: the terminal counts red as 1 and blue as 4.
constexpr std::array<int, 8> kTerminalColourOfPc = {0, 4, 2, 6, 1, 5, 3, 7};

struct ExpectedLook {
  char32_t character;
  int foreground;
  int background;
  bool bold;
  bool blink;
};

ExpectedLook expectedLook(const Cell& cell, bool sixteenColours) {
  const int foreground = cell.foreground();
  const bool intense = foreground >= 8;
  return ExpectedLook{
      cell.character == 0 ? U' ' : cp437::toUnicode(cell.character),
      kTerminalColourOfPc[foreground & 7] + (intense && sixteenColours ? 8 : 0),
      kTerminalColourOfPc[cell.background()],
      intense && !sixteenColours,
      cell.blinking(),
  };
}

bool isBlank(char32_t character) { return character == U' ' || character == U'\u00A0'; }

// Every difference between what the model shows at the top left and the screen; empty when
// they agree. A blank's foreground, boldness and blinking cannot be seen and are not compared.
std::string differences(const ScreenModel& model, const TextScreen& screen, bool sixteenColours) {
  std::ostringstream out;
  int count = 0;
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    for (int column = 1; column <= TextScreen::kColumns; ++column) {
      const ExpectedLook want = expectedLook(screen.cell(row, column), sixteenColours);
      const ScreenModel::Glyph& got = model.at(row, column);
      bool same = got.character == want.character && got.background == want.background &&
                  !got.reverse;
      if (!isBlank(want.character))
        same = same && got.foreground == want.foreground && got.bold == want.bold &&
               got.blink == want.blink;
      if (!same && ++count <= 5)
        out << "(" << row << "," << column << ") wants U+" << std::hex << int(want.character)
            << " fg " << std::dec << want.foreground << " bg " << want.background << " bold "
            << want.bold << " blink " << want.blink << "; shows U+" << std::hex
            << int(got.character) << " fg " << std::dec << got.foreground << " bg "
            << got.background << " bold " << got.bold << " blink " << got.blink << "\n";
    }
  }
  if (count > 5) out << "... " << count << " cells differ\n";
  return out.str();
}

// A screen with every PC code and every attribute byte somewhere on it.
TextScreen everyCodeAndColour() {
  TextScreen screen;
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    for (int column = 1; column <= TextScreen::kColumns; ++column) {
      const int index = (row - 1) * TextScreen::kColumns + column - 1;
      screen.setColour((index * 7) % 32, (index / 32) % 8);
      if (row == TextScreen::kRows && column == TextScreen::kColumns) break;  // no scrolling
      screen.locate(row, column);
      screen.print(std::string(1, static_cast<char>(index % 256)));
    }
  }
  return screen;
}

// A console on a pseudo-terminal, with a model of the screen fed from everything it writes.
struct Rig {
  explicit Rig(std::string term = "xterm-256color", int rows = 25, int columns = 80)
      : pty(rows, columns), model(rows, columns) {
    std::string error;
    console = TerminalConsole::create({pty.programFd(), pty.programOutput(), term}, error);
    EXPECT_TRUE(console != nullptr) << error;
    startOutput = pty.readOutput(20);
    model.feed(startOutput);
  }

  // Shows the screen and feeds the model what was sent; returns it.
  std::string show(const TextScreen& screen) {
    console->show(screen);
    return take();
  }

  std::string take() {
    std::string bytes = pty.readOutput(20);
    model.feed(bytes);
    return bytes;
  }

  // readKey, given up (by hanging up the terminal) when nothing comes within five seconds.
  KeyEvent readKey(const TextScreen& screen) {
    std::future<KeyEvent> event =
        std::async(std::launch::async, [&] { return console->readKey(screen); });
    if (event.wait_for(5s) == std::future_status::timeout) {
      ADD_FAILURE() << "readKey did not return within 5 s";
      pty.hangUp();
    }
    return event.get();
  }

  PseudoTerminal pty;
  ScreenModel model;
  std::unique_ptr<TerminalConsole> console;
  std::string startOutput;
};

Key extended(char scanCode) { return Key::extended(scanCode); }

TEST(TerminalConsole, ShowsEveryCodeAndColourAsTheScreenHasThem) {
  for (const auto& [term, sixteenColours] :
       {std::pair{"xterm-256color", true}, std::pair{"xterm", false}}) {
    SCOPED_TRACE(term);
    Rig rig(term);
    ASSERT_TRUE(rig.console);
    const TextScreen screen = everyCodeAndColour();
    rig.show(screen);
    EXPECT_EQ(differences(rig.model, screen, sixteenColours), "");
    EXPECT_TRUE(rig.model.alternateScreen());
    EXPECT_FALSE(rig.model.cursorVisible());
    EXPECT_EQ(rig.model.unsupported(), std::vector<std::string>{});
  }
}

TEST(TerminalConsole, ChangesKeepTheTerminalEqualToTheScreen) {
  Rig rig;
  ASSERT_TRUE(rig.console);
  TextScreen screen = everyCodeAndColour();
  rig.show(screen);

  struct Change {
    const char* what;
    void (*apply)(TextScreen&);
  };
  const Change changes[] = {
      {"one cell", [](TextScreen& s) { s.locate(7, 9); s.setColour(12, 1); s.print("#"); }},
      {"a list window scrolls up",
       [](TextScreen& s) {
         s.scrollUp(4, 1, 16, 80, 0x17);
         s.locate(16, 1);
         s.setColour(14, 1);
         s.print("New bottom line of the list");
       }},
      {"a list window scrolls down", [](TextScreen& s) { s.scrollDown(4, 1, 16, 80, 0x07); }},
      {"a narrower window scrolls", [](TextScreen& s) { s.scrollUp(5, 3, 12, 60, 0x70); }},
      {"rows 1-24 scroll with a line end",
       [](TextScreen& s) {
         s.locate(24, 1);
         s.setColour(7, 0);
         s.printLine("Bottom row text");
       }},
      {"clear in blue", [](TextScreen& s) { s.setColour(15, 1); s.clear(); }},
      {"a menu",
       [](TextScreen& s) {
         s.setColour(14, 1);
         s.locate(2, 30);
         s.print("MASTER MENU");
         s.setColour(7, 1);
         for (int row = 5; row <= 15; ++row) {
           s.locate(row, 20);
           s.print("Option line number " + std::to_string(row));
         }
         s.setColour(31, 1);
         s.locate(25, 1);
         s.print("Wrong key pressed, try again.");
       }},
      {"the bottom right cell", [](TextScreen& s) { s.locate(25, 80); s.print("\xDB"); }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    change.apply(screen);
    rig.show(screen);
    EXPECT_EQ(differences(rig.model, screen, true), "");
  }
  EXPECT_EQ(rig.model.unsupported(), std::vector<std::string>{});
}

TEST(TerminalConsole, SendsOnlyWhatChanged) {
  Rig rig;
  ASSERT_TRUE(rig.console);
  TextScreen screen = everyCodeAndColour();
  rig.show(screen);
  EXPECT_EQ(rig.show(screen), "");  // nothing changed, nothing sent

  screen.setColour(7, 0);
  screen.locate(12, 40);
  screen.print("Q");
  const std::string sent = rig.show(screen);
  EXPECT_NE(sent.find('Q'), std::string::npos);
  EXPECT_LT(sent.size(), 40u) << testing::PrintToString(sent);
  EXPECT_EQ(differences(rig.model, screen, true), "");
}

TEST(TerminalConsole, CursorFollowsTheScreen) {
  Rig rig;
  ASSERT_TRUE(rig.console);
  TextScreen screen;
  screen.locate(24, 45);
  screen.setCursorVisible(true);
  rig.show(screen);
  EXPECT_TRUE(rig.model.cursorVisible());
  EXPECT_EQ(rig.model.cursorRow(), 24);
  EXPECT_EQ(rig.model.cursorColumn(), 45);

  screen.locate(3, 7);
  screen.print("abc");
  rig.show(screen);
  EXPECT_EQ(rig.model.cursorRow(), 3);
  EXPECT_EQ(rig.model.cursorColumn(), 10);

  screen.setCursorVisible(false);
  rig.show(screen);
  EXPECT_FALSE(rig.model.cursorVisible());
}

TEST(TerminalConsole, LargerTerminalShowsTheScreenAtTheTopLeft) {
  Rig rig("xterm-256color", 40, 132);
  ASSERT_TRUE(rig.console);
  const TextScreen screen = everyCodeAndColour();
  rig.show(screen);
  EXPECT_EQ(differences(rig.model, screen, true), "");
  EXPECT_EQ(rig.model.rowText(30), std::string(132, ' '));
  EXPECT_TRUE(rig.console->colourGraphicsPresent());
}

TEST(TerminalConsole, TypedBytesArriveAsKeysWithoutEcho) {
  Rig rig;
  ASSERT_TRUE(rig.console);
  const TextScreen screen;
  rig.show(screen);
  const PseudoTerminal::Modes modes = rig.pty.programModes();
  EXPECT_FALSE(modes.echo);
  EXPECT_FALSE(modes.lineEditing);
  EXPECT_FALSE(modes.signalKeys);

  rig.pty.type("a\x03\x7f\r\x1b[A\x1bOP\x1b[6~\xC3\xA9\xE2\x82\xAC\x1bOu");
  const Key expected[] = {Key::character('a'),  Key::character(3),  Key::character(8),
                          Key::character(13),   extended(scan::kUp), extended(scan::kF1),
                          extended(scan::kPageDown), Key::character(0x82),
                          kForeignCharacterKey, Key::character('5')};
  for (const Key& key : expected) {
    const KeyEvent event = rig.readKey(screen);
    ASSERT_FALSE(event.terminate());
    EXPECT_EQ(event.key, key);
  }
  EXPECT_EQ(rig.console->pollKey(), std::nullopt);
  EXPECT_EQ(rig.take(), "");  // no echo, and an unchanged screen is not sent again
}

TEST(TerminalConsole, PollKeyTakesTypeAheadWithoutBlocking) {
  Rig rig;
  ASSERT_TRUE(rig.console);
  EXPECT_EQ(rig.console->pollKey(), std::nullopt);
  rig.pty.type("xy");
  std::vector<Key> keys;
  const auto deadline = std::chrono::steady_clock::now() + 2s;
  while (keys.size() < 2 && std::chrono::steady_clock::now() < deadline) {
    if (const std::optional<Key> key = rig.console->pollKey()) keys.push_back(*key);
  }
  EXPECT_EQ(keys, (std::vector<Key>{Key::character('x'), Key::character('y')}));
}

TEST(TerminalConsole, SequenceSplitAcrossReadsIsOneKey) {
  Rig rig;
  ASSERT_TRUE(rig.console);
  const TextScreen screen;
  std::future<KeyEvent> event =
      std::async(std::launch::async, [&] { return rig.console->readKey(screen); });
  rig.pty.type("\x1b[");
  ASSERT_TRUE(rig.pty.waitUntilInputRead(1000));  // the console has the first part alone
  std::this_thread::sleep_for(5ms);
  rig.pty.type("B");
  ASSERT_EQ(event.wait_for(5s), std::future_status::ready);
  EXPECT_EQ(event.get().key, extended(scan::kDown));
}

TEST(TerminalConsole, LoneEscArrivesWithoutTheOneSecondDelay) {
  Rig rig;
  ASSERT_TRUE(rig.console);
  const TextScreen screen;
  rig.pty.type("\x1b");
  const auto start = std::chrono::steady_clock::now();
  const KeyEvent event = rig.readKey(screen);
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(event.key, Key::character(keycode::kEsc));
  EXPECT_LT(waited, 500ms);
}

TEST(TerminalConsole, DeviceAttributesAreAskedAndTheAnswerConsumed) {
  Rig rig;
  ASSERT_TRUE(rig.console);
  EXPECT_NE(rig.startOutput.find("\x1b[c"), std::string::npos);
  EXPECT_FALSE(rig.console->sixelSupported());
  rig.pty.type("k\x1b[?62;4;22cm");
  const TextScreen screen;
  EXPECT_EQ(rig.readKey(screen).key, Key::character('k'));
  EXPECT_EQ(rig.readKey(screen).key, Key::character('m'));
  EXPECT_TRUE(rig.console->sixelSupported());
}

TEST(TerminalConsole, AwaitsTheDeviceAttributesAnswerKeepingKeys) {
  Rig rig;
  ASSERT_TRUE(rig.console);
  EXPECT_FALSE(rig.console->awaitDeviceAttributes(10));
  rig.pty.type("z\x1b[?65;1;9c");
  EXPECT_TRUE(rig.console->awaitDeviceAttributes(2000));
  EXPECT_FALSE(rig.console->sixelSupported());
  EXPECT_EQ(rig.readKey(TextScreen{}).key, Key::character('z'));
}

TEST(TerminalConsole, EndsOnSignalsAndWhenTheTerminalGoes) {
  const struct {
    const char* what;
    void (*cause)(PseudoTerminal&);
  } endings[] = {
      {"SIGTERM", [](PseudoTerminal&) { std::raise(SIGTERM); }},
      {"SIGHUP", [](PseudoTerminal&) { std::raise(SIGHUP); }},
      {"SIGINT", [](PseudoTerminal&) { std::raise(SIGINT); }},
      {"hang-up", [](PseudoTerminal& pty) { pty.hangUp(); }},
  };
  for (const auto& ending : endings) {
    SCOPED_TRACE(ending.what);
    Rig rig;
    ASSERT_TRUE(rig.console);
    const TextScreen screen;
    rig.pty.type("a");
    EXPECT_EQ(rig.readKey(screen).key, Key::character('a'));
    // While the program waits for a key...
    std::future<KeyEvent> waiting =
        std::async(std::launch::async, [&] { return rig.console->readKey(screen); });
    std::this_thread::sleep_for(20ms);
    ending.cause(rig.pty);
    ASSERT_EQ(waiting.wait_for(5s), std::future_status::ready);
    EXPECT_TRUE(waiting.get().terminate());
    // ...and at every later wait.
    EXPECT_EQ(rig.console->pollKey(), std::nullopt);
    EXPECT_TRUE(rig.readKey(screen).terminate());
  }
}

TEST(TerminalConsole, SmallTerminalShowsAMessageUntilEnlarged) {
  Rig rig;
  ASSERT_TRUE(rig.console);
  TextScreen screen;
  screen.locate(1, 1);
  screen.print("Screen text before");
  rig.show(screen);
  std::future<KeyEvent> waiting =
      std::async(std::launch::async, [&] { return rig.console->readKey(screen); });

  const struct {
    int rows;
    int columns;
    std::vector<std::string> lines;
  } sizes[] = {
      {20, 70, {"Please enlarge the terminal to 80x25 (now 70x20)"}},
      {24, 40, {"Please enlarge the terminal", "to 80x25 (now 40x24)"}},
  };
  for (const auto& size : sizes) {
    rig.pty.resize(size.rows, size.columns);
    const std::string shown = rig.pty.readUntil(size.lines.back(), 2000);
    for (const std::string& line : size.lines)
      EXPECT_NE(shown.find(line), std::string::npos) << line;
    EXPECT_EQ(shown.find("Screen text"), std::string::npos);
    rig.pty.type("x");  // dropped: typed while the screen cannot be seen
    ASSERT_TRUE(rig.pty.waitUntilInputRead(2000));
  }
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(waiting.wait_for(0s), std::future_status::timeout);

  rig.pty.resize(25, 80);
  const std::string repainted = rig.pty.readUntil("Screen text before", 2000);
  EXPECT_NE(repainted.find("Screen text before"), std::string::npos);
  rig.pty.type("y");
  ASSERT_EQ(waiting.wait_for(5s), std::future_status::ready);
  EXPECT_EQ(waiting.get().key, Key::character('y'));
}

TEST(TerminalConsole, ColourGraphicsNeedColoursAndRoom) {
  const struct {
    const char* term;
    int rows;
    int columns;
    bool present;
  } cases[] = {
      {"xterm-256color", 25, 80, true},
      {"xterm", 25, 80, true},
      {"xterm-256color", 24, 80, false},
      {"xterm-256color", 25, 79, false},
      {"vt100", 25, 80, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.term) + " " + std::to_string(c.columns) + "x" +
                 std::to_string(c.rows));
    Rig rig(c.term, c.rows, c.columns);
    ASSERT_TRUE(rig.console);
    EXPECT_EQ(rig.console->colourGraphicsPresent(), c.present);
  }
}

TEST(TerminalConsole, MonochromeTerminalKeepsIntensityAndInverse) {
  Rig rig("vt100");
  ASSERT_TRUE(rig.console);
  TextScreen screen;
  screen.setColour(15, 0);
  screen.locate(2, 1);
  screen.print("Bright");
  screen.setColour(0, 7);
  screen.locate(3, 1);
  screen.print("Inverse");
  rig.show(screen);
  EXPECT_TRUE(rig.model.at(2, 1).bold);
  EXPECT_FALSE(rig.model.at(2, 1).reverse);
  EXPECT_TRUE(rig.model.at(3, 1).reverse);
  EXPECT_FALSE(rig.model.at(3, 1).bold);
  EXPECT_EQ(rig.model.rowText(3).substr(0, 7), "Inverse");
}

TEST(TerminalConsole, BeepRingsTheBell) {
  Rig rig;
  ASSERT_TRUE(rig.console);
  rig.console->beep();
  rig.take();
  EXPECT_EQ(rig.model.bells(), 1);
}

TEST(TerminalConsole, HandOverKeepsTheAlternateScreen) {
  Rig rig;
  ASSERT_TRUE(rig.console);
  TextScreen screen;
  screen.locate(10, 10);
  screen.print("Before the hand-over");
  rig.show(screen);

  rig.console->suspend();
  rig.take();
  EXPECT_TRUE(rig.model.alternateScreen());
  EXPECT_TRUE(rig.model.cursorVisible());
  EXPECT_TRUE(rig.pty.programModes().lineEditing);
  EXPECT_TRUE(rig.pty.programModes().echo);
  EXPECT_TRUE(rig.console->readKey(screen).terminate());

  // The hand-over failed: back in program mode with everything repainted.
  rig.console->resume(screen);
  const std::string repaint = rig.take();
  EXPECT_NE(repaint.find("Before the hand-over"), std::string::npos);
  EXPECT_EQ(differences(rig.model, screen, true), "");
  EXPECT_FALSE(rig.model.cursorVisible());
  EXPECT_FALSE(rig.pty.programModes().lineEditing);
  EXPECT_FALSE(rig.pty.programModes().echo);
}

TEST(TerminalConsole, RestoreGivesTheTerminalBackToTheShell) {
  Rig rig;
  ASSERT_TRUE(rig.console);
  TextScreen screen;
  screen.setColour(14, 1);
  screen.print("Program text");
  rig.show(screen);

  rig.console->restore();
  rig.take();
  EXPECT_FALSE(rig.model.alternateScreen());
  EXPECT_TRUE(rig.model.cursorVisible());
  // A new pseudo-terminal starts in the shell's usual modes; they are back.
  const PseudoTerminal::Modes after = rig.pty.programModes();
  EXPECT_TRUE(after.echo);
  EXPECT_TRUE(after.lineEditing);
  EXPECT_TRUE(after.signalKeys);

  // Nothing more reaches the terminal, and a second restore sends nothing.
  rig.console->show(screen);
  rig.console->beep();
  rig.console->restore();
  EXPECT_EQ(rig.take(), "");
}

// The way out without a restore() call: an exit() (through atexit), and a crash.
TEST(TerminalConsoleDeathTest, TerminalIsRestoredOnEveryWayOut) {
  GTEST_FLAG_SET(death_test_style, "fast");  // the child must share this pseudo-terminal
  const struct {
    const char* what;
    void (*end)();
  } ways[] = {
      {"exit", [] { std::exit(0); }},
      {"abort", [] { std::abort(); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.what);
    Rig rig;
    ASSERT_TRUE(rig.console);
    TextScreen screen;
    screen.print("Program text");
    rig.show(screen);
    ASSERT_FALSE(rig.pty.programModes().lineEditing);
    if (std::string(way.what) == "exit")
      EXPECT_EXIT(way.end(), testing::ExitedWithCode(0), "");
    else
      EXPECT_DEATH(way.end(), "");
    const std::string sent = rig.pty.readUntil("\x1b[?1049l", 2000);
    EXPECT_NE(sent.find("\x1b[?1049l"), std::string::npos);  // alternate screen left
    EXPECT_NE(sent.find("\x1b[?25h"), std::string::npos);    // cursor shown
    EXPECT_TRUE(rig.pty.programModes().lineEditing);
    EXPECT_TRUE(rig.pty.programModes().echo);
  }
}

TEST(TerminalConsole, UnknownTerminalTypeIsAnError) {
  PseudoTerminal pty(25, 80);
  std::string error;
  const std::unique_ptr<TerminalConsole> console =
      TerminalConsole::create({pty.programFd(), pty.programOutput(), "no-such-terminal"}, error);
  EXPECT_EQ(console, nullptr);
  EXPECT_NE(error.find("no-such-terminal"), std::string::npos) << error;
}

TEST(TerminalConsole, OneConsoleAtATime) {
  Rig rig;
  ASSERT_TRUE(rig.console);
  PseudoTerminal other(25, 80);
  std::string error;
  EXPECT_EQ(TerminalConsole::create({other.programFd(), other.programOutput(), "xterm"}, error),
            nullptr);
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace qk
