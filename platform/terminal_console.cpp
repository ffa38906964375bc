#include "platform/terminal_console.h"

#define NCURSES_NOMACROS
#include <ncursesw/curses.h>

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/cp437.h"
#include "platform/terminal_signals.h"

namespace qk {
namespace {

// How the screen's attribute bytes are drawn on this terminal.
struct Palette {
  bool colours = false;        // colour pairs for every PC foreground/background
  bool brightColours = false;  // colours 8-15 exist; else high intensity is drawn bold
  // A pair to spare: pair 0 is left to the terminal's own colours, which ncurses returns to
  // after every update (fewer bytes than a return to explicit white on black) and which the
  // area beyond 80x25 shows.
  bool defaultPairFree = false;
};

struct CellStyle {
  attr_t attributes = A_NORMAL;
  short pair = 0;
};

// The curses colour of each PC colour 0-7: the PC counts blue as 1 and red as 4, curses the
// other way round.
constexpr std::array<short, 8> kCursesColourOfPc = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,
                                                    COLOR_CYAN,  COLOR_RED,     COLOR_MAGENTA,
                                                    COLOR_YELLOW, COLOR_WHITE};

Palette paletteOfTerminal() {
  Palette palette;
  if (!has_colors() || start_color() == ERR) return palette;
  palette.colours = COLORS >= 8 && COLOR_PAIRS >= 64;
  palette.brightColours = palette.colours && COLORS >= 16 && COLOR_PAIRS >= 128;
  palette.defaultPairFree = palette.colours && COLOR_PAIRS > (palette.brightColours ? 128 : 64) &&
                            use_default_colors() == OK;
  return palette;
}

// The pair of a curses foreground and background. Grey on black, the PC's normal text, gets
// the lowest number: pair 0 when no pair is free for the terminal's own colours, since curses
// fixes pair 0 as white on black then. 64 pairs (128 with colours 8-15) are enough.
short pairNumber(int foreground, int background, const Palette& palette) {
  const int number = (foreground ^ COLOR_WHITE) * 8 + background;
  return static_cast<short>(palette.defaultPairFree ? number + 1 : number);
}

void definePairs(const Palette& palette) {
  if (!palette.colours) return;
  const int foregrounds = palette.brightColours ? 16 : 8;
  for (int foreground = 0; foreground < foregrounds; ++foreground) {
    for (int background = 0; background < 8; ++background) {
      const short pair = pairNumber(foreground, background, palette);
      if (pair != 0)
        init_pair(pair, static_cast<short>(foreground), static_cast<short>(background));
    }
  }
}

CellStyle styleOf(std::uint8_t attribute, const Palette& palette) {
  const Cell cell{' ', attribute};
  const int foreground = cell.foreground();
  const int background = cell.background();
  const bool intense = foreground >= 8;
  CellStyle style;
  if (cell.blinking()) style.attributes |= A_BLINK;
  if (!palette.colours) {
    if (intense) style.attributes |= A_BOLD;
    if (background != 0) style.attributes |= A_REVERSE;
    return style;
  }
  int cursesForeground = kCursesColourOfPc[foreground & 7];
  if (intense && palette.brightColours) cursesForeground += 8;
  if (intense && !palette.brightColours) style.attributes |= A_BOLD;
  style.pair = pairNumber(cursesForeground, kCursesColourOfPc[background], palette);
  return style;
}

// A terminal capability without its padding ("$<5>").
std::string capability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  std::string text;
  for (const char* p = value; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      if (end != nullptr) {
        p = end;
        continue;
      }
    }
    text.push_back(*p);
  }
  return text;
}

bool terminalSize(int fd, int& rows, int& columns) {
  winsize size{};
  if (fd < 0 || ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0)
    return false;
  rows = size.ws_row;
  columns = size.ws_col;
  return true;
}

// ncursesw draws wide characters only in a UTF-8 locale; the suite's terminal is a UTF-8 one
// whatever the environment says.
void useUtf8Characters() {
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

cchar_t cursesCell(const Cell& cell, const std::array<CellStyle, 256>& styles) {
  const CellStyle& style = styles[cell.attribute];
  // The PC shows code 0 as a blank.
  const char32_t glyph = cell.character == 0 ? U' ' : cp437::toUnicode(cell.character);
  const wchar_t text[2] = {static_cast<wchar_t>(glyph), L'\0'};
  cchar_t out{};
  setcchar(&out, text, style.attributes, style.pair, nullptr);
  return out;
}

std::vector<std::string> tooSmallMessage(int rows, int columns) {
  const std::string size = std::to_string(columns) + "x" + std::to_string(rows);
  const std::string whole = "Please enlarge the terminal to 80x25 (now " + size + ")";
  if (static_cast<int>(whole.size()) <= columns) return {whole};
  return {"Please enlarge the terminal", "to 80x25 (now " + size + ")"};
}

TerminalConsole* gLiveConsole = nullptr;

void restoreLiveConsole() {
  if (gLiveConsole != nullptr) gLiveConsole->restore();
}

void registerLiveConsole(TerminalConsole* console) {
  static const bool registered = std::atexit(restoreLiveConsole) == 0;
  (void)registered;
  gLiveConsole = console;
}

}  // namespace

// What the console holds of the OS and of ncurses.
struct TerminalConsole::Native {
  TerminalSignals signals;
  SCREEN* screen = nullptr;
  std::FILE* cursesInput = nullptr;  // ncurses wants a stream; it never reads from it
  std::FILE* ownedOutput = nullptr;
  int ownedFd = -1;
  bool inputIsTerminal = false;
  termios shellInput{};
  termios rawInput{};
  std::array<CellStyle, 256> styles{};
};

namespace {

void enterRawInput(int fd, termios& raw, bool isTerminal) {
  if (!isTerminal || tcgetattr(fd, &raw) != 0) return;
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR |
                                        ICRNL | IXON);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag = (raw.c_cflag & ~static_cast<tcflag_t>(CSIZE | PARENB)) | CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(fd, TCSANOW, &raw);
}

}  // namespace

TerminalConsole::TerminalConsole(const TerminalSetup& setup)
    : setup_(setup), native_(std::make_unique<Native>()) {
  if (setup_.output == nullptr) setup_.output = stdout;
}

std::unique_ptr<TerminalConsole> TerminalConsole::create(const TerminalSetup& setup,
                                                         std::string& error) {
  std::unique_ptr<TerminalConsole> console(new TerminalConsole(setup));
  if (!console->start(error)) return nullptr;
  return console;
}

std::unique_ptr<TerminalConsole> TerminalConsole::openControllingTerminal(std::string& error) {
  const int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO))
      return create(TerminalSetup{STDIN_FILENO, stdout, {}}, error);
    error = "not started from a terminal";
    return nullptr;
  }
  const int outputFd = fcntl(fd, F_DUPFD_CLOEXEC, 0);
  std::FILE* output = outputFd >= 0 ? fdopen(outputFd, "w") : nullptr;
  if (output == nullptr) {
    error = std::string("cannot write to the terminal: ") + std::strerror(errno);
    if (outputFd >= 0) close(outputFd);
    close(fd);
    return nullptr;
  }
  std::unique_ptr<TerminalConsole> console(new TerminalConsole(TerminalSetup{fd, output, {}}));
  console->native_->ownedFd = fd;
  console->native_->ownedOutput = output;
  if (!console->start(error)) return nullptr;
  return console;
}

bool TerminalConsole::start(std::string& error) {
  Native& native = *native_;
  if (!native.signals.ok()) {
    error = "the terminal is already in use by this program";
    return false;
  }
  useUtf8Characters();
  native.inputIsTerminal = tcgetattr(setup_.inputFd, &native.shellInput) == 0;
  const int inputCopy = fcntl(setup_.inputFd, F_DUPFD_CLOEXEC, 0);
  native.cursesInput = inputCopy >= 0 ? fdopen(inputCopy, "r") : nullptr;
  if (native.cursesInput == nullptr) {
    error = std::string("cannot read the terminal: ") + std::strerror(errno);
    if (inputCopy >= 0) close(inputCopy);
    return false;
  }
  const char* type = setup_.term.empty() ? nullptr : setup_.term.c_str();
  native.screen = newterm(type, setup_.output, native.cursesInput);
  if (native.screen == nullptr) {
    const char* name = type != nullptr ? type : std::getenv("TERM");
    error = std::string("cannot use the terminal type \"") + (name != nullptr ? name : "") + "\"";
    return false;
  }
  typeahead(-1);  // never cut a refresh short to look at the input
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  idlok(stdscr, TRUE);  // lets ncurses scroll rows that moved instead of redrawing them
  scrollok(stdscr, FALSE);
  leaveok(stdscr, TRUE);
  enterRawInput(setup_.inputFd, native.rawInput, native.inputIsTerminal);
  def_prog_mode();

  const Palette palette = paletteOfTerminal();
  definePairs(palette);
  for (int attribute = 0; attribute < 256; ++attribute)
    native.styles[attribute] = styleOf(static_cast<std::uint8_t>(attribute), palette);

  armCrashRestore();
  readSize();

  // Ask for the device attributes; the answer is taken out of the input wherever it comes.
  std::fflush(setup_.output);
  [[maybe_unused]] const ssize_t written = write(fileno(setup_.output), "\033[c", 3);
  registerLiveConsole(this);
  return true;
}

// What a crash writes to put the terminal back for the shell: attributes and colours reset,
// cursor shown, alternate screen left; and the modes the shell had.
void TerminalConsole::armCrashRestore() {
  Native& native = *native_;
  const std::string resetBytes =
      capability("sgr0") + capability("op") + capability("cnorm") + capability("rmcup");
  native.signals.armCrashRestore(fileno(setup_.output), resetBytes, setup_.inputFd,
                                 native.inputIsTerminal ? &native.shellInput : nullptr);
}

TerminalConsole::~TerminalConsole() {
  restore();
  if (gLiveConsole == this) gLiveConsole = nullptr;
  Native& native = *native_;
  if (native.screen != nullptr) delscreen(native.screen);
  if (native.cursesInput != nullptr) std::fclose(native.cursesInput);
  if (native.ownedOutput != nullptr) std::fclose(native.ownedOutput);
  if (native.ownedFd >= 0) close(native.ownedFd);
}

void TerminalConsole::readSize() {
  int rows = LINES;
  int columns = COLS;
  if (!terminalSize(fileno(setup_.output), rows, columns))
    terminalSize(setup_.inputFd, rows, columns);
  if (rows != LINES || columns != COLS) resizeterm(rows, columns);
  rows_ = rows;
  columns_ = columns;
  tooSmall_ = rows < TextScreen::kRows || columns < TextScreen::kColumns;
}

void TerminalConsole::forgetShownState() {
  cellsValid_ = false;
  messageShown_ = false;
  cursorVisible_.reset();
  refreshNeeded_ = true;
  werase(stdscr);
  clearok(curscr, TRUE);
}

void TerminalConsole::applyResize() {
  if (!native_->signals.takeResize()) return;
  readSize();
  forgetShownState();
}

void TerminalConsole::show(const TextScreen& screen) {
  if (mode_ != Mode::kProgram) return;
  applyResize();
  if (tooSmall_) {
    showTooSmallMessage();
    return;
  }
  const bool cellsChanged = drawChangedCells(screen);
  const bool cursorChanged = placeCursor(screen);
  if (!cellsChanged && !cursorChanged && !refreshNeeded_) return;
  wnoutrefresh(stdscr);
  doupdate();
  refreshNeeded_ = false;
}

bool TerminalConsole::drawChangedCells(const TextScreen& screen) {
  constexpr int kColumns = TextScreen::kColumns;
  bool changed = false;
  std::array<cchar_t, kColumns> run;
  for (int row = 0; row < TextScreen::kRows; ++row) {
    // TextScreen keeps its cells row by row: a row is 80 cells in a row in memory.
    const Cell* cells = &screen.cell(row + 1, 1);
    Cell* shown = &shownCells_[row * kColumns];
    if (cellsValid_ && std::equal(cells, cells + kColumns, shown)) continue;
    int column = 0;
    while (column < kColumns) {
      if (cellsValid_ && shown[column] == cells[column]) {
        ++column;
        continue;
      }
      const int start = column;
      int length = 0;
      for (; column < kColumns && !(cellsValid_ && shown[column] == cells[column]); ++column) {
        shown[column] = cells[column];
        run[length++] = cursesCell(cells[column], native_->styles);
      }
      mvwadd_wchnstr(stdscr, row, start, run.data(), length);
      changed = true;
    }
  }
  cellsValid_ = true;
  return changed;
}

bool TerminalConsole::placeCursor(const TextScreen& screen) {
  const bool visible = screen.cursorVisible();
  const int row = screen.cursorRow() - 1;
  const int column = screen.cursorColumn() - 1;
  bool changed = false;
  if (cursorVisible_ != visible) {
    curs_set(visible ? 1 : 0);
    // An invisible cursor may stay wherever drawing left it: no bytes to bring it back.
    leaveok(stdscr, visible ? FALSE : TRUE);
    cursorVisible_ = visible;
    changed = true;
  }
  if (visible) {
    changed = changed || row != cursorRow_ || column != cursorColumn_;
    wmove(stdscr, row, column);  // drawing moved the window's cursor: always put it back
  }
  cursorRow_ = row;
  cursorColumn_ = column;
  return changed;
}

void TerminalConsole::showTooSmallMessage() {
  if (messageShown_) return;
  werase(stdscr);
  const std::vector<std::string> lines = tooSmallMessage(rows_, columns_);
  const int top = std::max(0, (rows_ - static_cast<int>(lines.size())) / 2);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int length = static_cast<int>(lines[i].size());
    const int column = std::max(0, (columns_ - length) / 2);
    mvwaddnstr(stdscr, top + static_cast<int>(i), column, lines[i].c_str(), columns_ - column);
  }
  curs_set(0);
  leaveok(stdscr, TRUE);
  cursorVisible_ = false;
  wnoutrefresh(stdscr);
  doupdate();
  messageShown_ = true;
  cellsValid_ = false;
}

bool TerminalConsole::ending() const { return gone_ || native_->signals.endRequested(); }

int TerminalConsole::escapeWaitLeftMs() const {
  if (!decoder_.hasPending()) return -1;
  const auto waited =
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lastInput_).count();
  return static_cast<int>(std::max<long long>(0, kEscapeTimeoutMs - waited));
}

void TerminalConsole::readInput() {
  std::array<char, 4096> buffer{};
  const ssize_t count = read(setup_.inputFd, buffer.data(), buffer.size());
  if (count > 0) {
    decoder_.feed(std::string_view(buffer.data(), static_cast<std::size_t>(count)));
    lastInput_ = Clock::now();
    return;
  }
  // End of file, or EIO: the terminal has gone away.
  if (count == 0 || (errno != EINTR && errno != EAGAIN)) gone_ = true;
}

void TerminalConsole::waitForInput(int timeoutMs) {
  std::array<pollfd, 2> fds = {pollfd{setup_.inputFd, POLLIN, 0},
                               pollfd{native_->signals.wakeFd(), POLLIN, 0}};
  if (poll(fds.data(), fds.size(), timeoutMs) <= 0) return;  // time-out or EINTR
  if (fds[1].revents != 0) native_->signals.drainWakeups();
  if ((fds[0].revents & POLLIN) != 0)
    readInput();
  else if ((fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0)
    gone_ = true;
}

KeyEvent TerminalConsole::readKey(const TextScreen& screen) {
  for (;;) {
    if (mode_ != Mode::kProgram || ending()) return KeyEvent{KeyEvent::Kind::kTerminate, {}};
    show(screen);
    if (tooSmall_) {
      decoder_.dropKeys();
    } else if (const std::optional<Key> key = decoder_.next()) {
      return KeyEvent{KeyEvent::Kind::kKey, *key};
    }
    const int waitMs = escapeWaitLeftMs();
    if (waitMs == 0) {
      decoder_.flushPendingEscape();
      continue;
    }
    waitForInput(waitMs);
  }
}

std::optional<Key> TerminalConsole::pollKey() {
  if (mode_ != Mode::kProgram || ending()) return std::nullopt;
  applyResize();
  waitForInput(0);
  if (escapeWaitLeftMs() == 0) decoder_.flushPendingEscape();
  if (tooSmall_) {
    decoder_.dropKeys();
    return std::nullopt;
  }
  return decoder_.next();
}

bool TerminalConsole::awaitDeviceAttributes(int timeoutMs) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!decoder_.deviceAttributesSeen() && mode_ == Mode::kProgram && !ending()) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) break;
    waitForInput(static_cast<int>(left));
  }
  return decoder_.deviceAttributesSeen();
}

void TerminalConsole::beep() {
  if (mode_ == Mode::kProgram) ::beep();
}

bool TerminalConsole::colourGraphicsPresent() {
  if (mode_ != Mode::kProgram) return false;
  applyResize();
  return has_colors() && !tooSmall_;
}

void TerminalConsole::suspend() {
  if (mode_ != Mode::kProgram) return;
  curs_set(1);
  reset_shell_mode();
  Native& native = *native_;
  if (native.inputIsTerminal) tcsetattr(setup_.inputFd, TCSANOW, &native.shellInput);
  native.signals.disarmCrashRestore();
  std::fflush(setup_.output);
  mode_ = Mode::kSuspended;
}

void TerminalConsole::resume(const TextScreen& screen) {
  if (mode_ == Mode::kProgram || native_->screen == nullptr) return;
  Native& native = *native_;
  reset_prog_mode();
  if (native.inputIsTerminal) tcsetattr(setup_.inputFd, TCSANOW, &native.rawInput);
  armCrashRestore();
  mode_ = Mode::kProgram;
  readSize();
  forgetShownState();
  show(screen);
}

void TerminalConsole::restore() {
  Native& native = *native_;
  if (mode_ == Mode::kRestored || native.screen == nullptr) return;
  endwin();
  if (native.inputIsTerminal) tcsetattr(setup_.inputFd, TCSANOW, &native.shellInput);
  native.signals.disarmCrashRestore();
  std::fflush(setup_.output);
  mode_ = Mode::kRestored;
}

}  // namespace qk
