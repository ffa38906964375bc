/*
 * Runs a full-screen text program on a terminal through ncurses and hands the terminal back as the
 * shell had it. Output goes through show, which compares the text screen with the cells shown last
 * and sends the differences. Input bytes wait in poll beside a wake-up descriptor for signals,
 * pass into the decoder and come out as keys from readKey or pollKey. A graphics owner can take
 * over the drawing; once it leaves, the whole text screen is painted afresh. The mode gates nearly
 * all of this: drawing, raw writes and key reading work in program mode, which suspend and restore
 * end and resume brings back.
 */
#include "platform/terminal_console.h"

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

#include "platform/terminal_palette.h"
#include "platform/terminal_signals.h"
#include "platform/terminal_type.h"

namespace qk {
namespace {

// A terminal capability without its padding ("$<5>").
std::string capability(const char* name) {
  // tigetstr gives null for a capability the terminal lacks and (char*)-1 for a name that is no
  // string capability; both become an empty string, so callers can join results without checking.
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  std::string text;
  for (const char* p = value; *p != '\0'; ++p) {
    // Padding is an instruction to tputs, and these bytes are written without it. "\033[m$<2>"
    // becomes "\033[m"; a "$<" without a closing ">" is kept as ordinary text.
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

// A terminal may answer the call and still report 0 rows or columns; that counts as not knowing
// the size, so that the caller can try another source.
bool terminalSize(int fd, winsize& size) {
  return fd >= 0 && ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_row != 0 && size.ws_col != 0;
}

// The kitty graphics query (a 1x1 picture, only asked about), the cell size in pixels, and the
// device attributes last: every terminal answers the last, and answers in order.
constexpr std::string_view kGraphicsQueries =
    "\033_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\033\\"
    "\033[16t"
    "\033[c";

// The kitty graphics command that deletes every picture on the screen.
constexpr const char* kDeleteKittyPictures = "\033_Ga=d,d=A,q=2\033\\";

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        // A terminal that takes nothing for a second is given up, never waited for forever.
        pollfd out{fd, POLLOUT, 0};
        if (poll(&out, 1, 1000) > 0) continue;
      }
      return false;
    }
    // write may take just part of the bytes; the loop goes on with the rest.
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// ncursesw draws wide characters only in a UTF-8 locale; the suite's terminal is a UTF-8 one
// whatever the environment says.
void useUtf8Characters() {
  // A program starts in the "C" locale, so the environment's must be taken over before its
  // character set can be asked for. This has to happen before newterm.
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

std::vector<std::string> tooSmallMessage(int rows, int columns) {
  const std::string size = std::to_string(columns) + "x" + std::to_string(rows);
  const std::string whole = "Please enlarge the terminal to 80x25 (now " + size + ")";
  // At 60x20 the whole text is 48 characters and fits on one line; at 40x20 it does not and is
  // split into lines of 27 and 20.
  if (static_cast<int>(whole.size()) <= columns) return {whole};
  return {"Please enlarge the terminal", "to 80x25 (now " + size + ")"};
}

// The console that the exit handler restores; not owned, and cleared by that console's destructor.
TerminalConsole* gLiveConsole = nullptr;

void restoreLiveConsole() {
  if (gLiveConsole != nullptr) gLiveConsole->restore();
}

void registerLiveConsole(TerminalConsole* console) {
  // The static is initialised once, so however many consoles are started, the exit handler is
  // registered a single time and acts on the latest one.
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
  // The modes found before ncurses changed anything, meaningful when inputIsTerminal is set;
  // rawInput below holds the program's modes for resume.
  termios shellInput{};
  termios rawInput{};
  CellStyles styles{};
};

namespace {

void enterRawInput(int fd, termios& raw, bool isTerminal) {
  if (!isTerminal || tcgetattr(fd, &raw) != 0) return;
  // With these off, Enter arrives as a carriage return distinct from Ctrl-J, Ctrl-S and Ctrl-Q
  // arrive as bytes instead of stopping the output, and the eighth bit that UTF-8 needs is kept.
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR |
                                        ICRNL | IXON);
  // Without ISIG, Ctrl-C is a byte to decode and raises no signal; without ICANON, bytes come
  // before Enter is pressed.
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag = (raw.c_cflag & ~static_cast<tcflag_t>(CSIZE | PARENB)) | CS8;
  // read returns as soon as one byte is there; the time limits are kept by poll in waitForInput.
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
  // When start fails, the destructor releases whatever had been opened by then; restore does
  // nothing while there is no ncurses screen.
  if (!console->start(error)) return nullptr;
  return console;
}

std::unique_ptr<TerminalConsole> TerminalConsole::openControllingTerminal(std::string& error) {
  // /dev/tty reaches the terminal even when standard input or output is redirected. When it cannot
  // be opened, the standard streams serve, provided both are terminals.
  const int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO))
      return create(TerminalSetup{STDIN_FILENO, stdout, {}}, error);
    error = "not started from a terminal";
    return nullptr;
  }
  // The stream gets a descriptor of its own, because fclose closes it; sharing fd would close the
  // same number twice.
  const int outputFd = fcntl(fd, F_DUPFD_CLOEXEC, 0);
  std::FILE* output = outputFd >= 0 ? fdopen(outputFd, "w") : nullptr;
  if (output == nullptr) {
    error = std::string("cannot write to the terminal: ") + std::strerror(errno);
    if (outputFd >= 0) close(outputFd);
    close(fd);
    return nullptr;
  }
  std::unique_ptr<TerminalConsole> console(new TerminalConsole(TerminalSetup{fd, output, {}}));
  // Ownership passes over before start runs, so that a failing start closes both through the
  // destructor.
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
  // Must come before newterm, which changes the terminal's modes: these are the ones the shell
  // gets back.
  native.inputIsTerminal = tcgetattr(setup_.inputFd, &native.shellInput) == 0;
  // Closing the stream later closes this copy and leaves the caller's input descriptor open.
  const int inputCopy = fcntl(setup_.inputFd, F_DUPFD_CLOEXEC, 0);
  native.cursesInput = inputCopy >= 0 ? fdopen(inputCopy, "r") : nullptr;
  if (native.cursesInput == nullptr) {
    error = std::string("cannot read the terminal: ") + std::strerror(errno);
    if (inputCopy >= 0) close(inputCopy);
    return false;
  }
  const char* type = setup_.term.empty() ? nullptr : setup_.term.c_str();
  if (terminalTypeKnown(type, fileno(setup_.output)))
    native.screen = newterm(type, setup_.output, native.cursesInput);
  // Reached for an unknown type and for a newterm that failed. The name reported is the one asked
  // for in the setup, or TERM when the setup named none.
  if (native.screen == nullptr) {
    const char* name = type != nullptr ? type : std::getenv("TERM");
    error = name == nullptr || *name == '\0'
                ? std::string("TERM is not set")
                : std::string("unknown terminal type \"") + name + "\"";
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
  // Runs before def_prog_mode, so that the modes ncurses saves as the program's are taken after
  // this change.
  enterRawInput(setup_.inputFd, native.rawInput, native.inputIsTerminal);
  def_prog_mode();

  native.styles = setUpCellStyles();

  // tigetstr needs the terminal description that newterm loaded, so this cannot come earlier.
  armCrashRestore();
  readSize();
  // Comes last, so the exit handler never meets a console whose start failed.
  registerLiveConsole(this);
  return true;
}

// What a crash writes to put the terminal back for the shell: attributes and colours reset,
// cursor shown, alternate screen left (which takes sixel pixels with it); on a terminal that
// answered the kitty graphics query, its pictures deleted first; and the modes the shell had.
void TerminalConsole::armCrashRestore() {
  Native& native = *native_;
  const std::string kittyPictures = decoder_.kittyGraphicsOk() ? kDeleteKittyPictures : "";
  // Put together in advance, since a signal handler may neither allocate memory nor look up
  // capabilities. One the terminal lacks adds nothing.
  const std::string resetBytes = kittyPictures + capability("sgr0") + capability("op") +
                                 capability("cnorm") + capability("rmcup");
  native.signals.armCrashRestore(fileno(setup_.output), resetBytes, setup_.inputFd,
                                 native.inputIsTerminal ? &native.shellInput : nullptr);
}

TerminalConsole::~TerminalConsole() {
  // Restoring needs the ncurses screen and the open descriptors, so it comes before all of them
  // are released.
  restore();
  // Another console may have registered since; its entry must stay.
  if (gLiveConsole == this) gLiveConsole = nullptr;
  Native& native = *native_;
  if (native.screen != nullptr) delscreen(native.screen);
  if (native.cursesInput != nullptr) std::fclose(native.cursesInput);
  if (native.ownedOutput != nullptr) std::fclose(native.ownedOutput);
  if (native.ownedFd >= 0) close(native.ownedFd);
}

void TerminalConsole::readSize() {
  winsize size{};
  int rows = LINES;
  int columns = COLS;
  // The output terminal is asked first, then the input; if neither knows, the size ncurses holds
  // is used.
  if (terminalSize(fileno(setup_.output), size) || terminalSize(setup_.inputFd, size)) {
    rows = size.ws_row;
    columns = size.ws_col;
  }
  if (rows != LINES || columns != COLS) resizeterm(rows, columns);
  rows_ = rows;
  columns_ = columns;
  pixelWidth_ = size.ws_xpixel;
  pixelHeight_ = size.ws_ypixel;
  tooSmall_ = rows < TextScreen::kRows || columns < TextScreen::kColumns;
}

void TerminalConsole::forgetShownState() {
  // Marks all that is remembered of the terminal as unknown, so that the next show sends all cells
  // and sets the cursor's visibility again.
  cellsValid_ = false;
  messageShown_ = false;
  cursorVisible_.reset();
  refreshNeeded_ = true;
  werase(stdscr);
  // Makes the next doupdate clear the terminal and repaint it, which also covers what was written
  // behind ncurses's back.
  clearok(curscr, TRUE);
}

void TerminalConsole::applyResize() {
  if (!native_->signals.takeResize()) return;
  readSize();
  forgetShownState();
  // An owner without room is not told; the resize that makes room reaches it here.
  if (graphicsOwner_ != nullptr && !waitingForRoom()) graphicsOwner_->terminalResized();
}

bool TerminalConsole::waitingForRoom() const {
  // A small window holds up text and graphics drawn on text cells; an owner that does not draw on
  // cells carries on.
  return tooSmall_ && (graphicsOwner_ == nullptr || graphicsOwner_->drawsOnTextCells());
}

void TerminalConsole::show(const TextScreen& screen) {
  if (mode_ != Mode::kProgram) return;
  applyResize();
  // Checked before the graphics owner, so that cell graphics in a small window give way to the
  // message too.
  if (waitingForRoom()) {
    showTooSmallMessage();
    return;
  }
  if (graphicsOwner_ != nullptr) return;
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
      // Neighbouring changed cells go out as one run: if columns 10, 11 and 40 differ, there are
      // two calls, of 2 cells and 1. With cellsValid_ false the row is a single run of 80.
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
      // This call neither moves the cursor nor wraps, so the bottom right cell can be written like
      // the others.
      mvwadd_wchnstr(stdscr, row, start, run.data(), length);
      changed = true;
    }
  }
  // Set after the last row: any earlier, the remaining rows would be compared with cells that are
  // no longer on the terminal.
  cellsValid_ = true;
  return changed;
}

bool TerminalConsole::placeCursor(const TextScreen& screen) {
  const bool visible = screen.cursorVisible();
  // The text screen counts from 1, ncurses from 0.
  const int row = screen.cursorRow() - 1;
  const int column = screen.cursorColumn() - 1;
  bool changed = false;
  // An empty cursorVisible_ differs from both values, so the state is sent again after
  // forgetShownState.
  if (cursorVisible_ != visible) {
    curs_set(visible ? 1 : 0);
    // An invisible cursor may stay wherever drawing left it: no bytes to bring it back.
    leaveok(stdscr, visible ? FALSE : TRUE);
    cursorVisible_ = visible;
    changed = true;
  }
  if (visible) {
    // Moves of a hidden cursor are no change and cause no refresh.
    changed = changed || row != cursorRow_ || column != cursorColumn_;
    wmove(stdscr, row, column);  // drawing moved the window's cursor: always put it back
  }
  cursorRow_ = row;
  cursorColumn_ = column;
  return changed;
}

void TerminalConsole::showTooSmallMessage() {
  // Stays set until the shown state is forgotten, so repeated calls to show send nothing more.
  if (messageShown_) return;
  werase(stdscr);
  const std::vector<std::string> lines = tooSmallMessage(rows_, columns_);
  // Centres the lines: on 60x20 the one line of 48 starts at row 9, column 6, counted from 0. A
  // window smaller than the text starts at 0 and cuts it off at the right edge.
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
  // The message has overwritten the window, so the remembered cells no longer hold.
  cellsValid_ = false;
}

void TerminalConsole::limitTimeToEnd(int milliseconds) {
  native_->signals.limitTimeToEnd(milliseconds);
}

bool TerminalConsole::ending() const { return gone_ || native_->signals.endRequested(); }

int TerminalConsole::escapeWaitLeftMs() const {
  // The result serves as a poll time-out: -1 waits without limit as no sequence is unfinished, and
  // 0 means the time for the rest is up. With a limit of 50 ms and 30 gone it would be 20.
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
    // Each read starts the escape time afresh, so a sequence arriving in pieces is not cut short.
    lastInput_ = Clock::now();
    return;
  }
  // End of file, or EIO: the terminal has gone away.
  if (count == 0 || (errno != EINTR && errno != EAGAIN)) gone_ = true;
}

void TerminalConsole::waitForInput(int timeoutMs) {
  // The second descriptor lets a signal end the wait, even one without a time limit. Callers are
  // not told why it ended and must check their conditions again.
  std::array<pollfd, 2> fds = {pollfd{setup_.inputFd, POLLIN, 0},
                               pollfd{native_->signals.wakeFd(), POLLIN, 0}};
  if (poll(fds.data(), fds.size(), timeoutMs) <= 0) return;  // time-out or EINTR
  // Left undrained, it would make the next poll return at once.
  if (fds[1].revents != 0) native_->signals.drainWakeups();
  // Readable bytes come before a hang-up, so the last input of a closing terminal is still
  // decoded.
  if ((fds[0].revents & POLLIN) != 0)
    readInput();
  else if ((fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0)
    gone_ = true;
}

KeyEvent TerminalConsole::readKey(const TextScreen& screen) {
  for (;;) {
    if (mode_ != Mode::kProgram || ending()) return KeyEvent{KeyEvent::Kind::kTerminate, {}};
    // Repeated every round, so that a resize which ends the wait is drawn before the next one.
    show(screen);
    if (waitingForRoom()) {
      // Keys typed while the message hides the screen must not act on it later.
      decoder_.dropKeys();
    } else if (const std::optional<Key> key = decoder_.next()) {
      return KeyEvent{KeyEvent::Kind::kKey, *key};
    }
    const int waitMs = escapeWaitLeftMs();
    if (waitMs == 0) {
      // No more bytes came in time, so what is pending is released for the next round to pick up.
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
  // Bytes that end inside a sequence (a lone ESC, half an arrow) get what is left of the escape
  // time for the rest. An Esc typed while the program was busy (a slow printer) then counts at
  // the first poll that sees it, not at a poll after the next piece of work.
  for (int waitMs = escapeWaitLeftMs(); waitMs > 0 && !ending(); waitMs = escapeWaitLeftMs())
    waitForInput(waitMs);
  if (escapeWaitLeftMs() == 0) decoder_.flushPendingEscape();
  if (waitingForRoom()) {
    decoder_.dropKeys();
    return std::nullopt;
  }
  return decoder_.next();
}

bool TerminalConsole::awaitDeviceAttributes(int timeoutMs) {
  if (mode_ != Mode::kProgram) return decoder_.deviceAttributesSeen();
  // The queries go out once; a later call just waits further for the same answers.
  if (!attributesAsked_) {
    // The answers are taken out of the input wherever they come.
    writeRaw(kGraphicsQueries);
    attributesAsked_ = true;
  }
  const bool kittyBefore = decoder_.kittyGraphicsOk();
  readUntilAnswered(timeoutMs, true);
  // The crash bytes were built before the terminal's answer was known; now they must also delete
  // its pictures.
  if (decoder_.kittyGraphicsOk() != kittyBefore) armCrashRestore();
  return decoder_.deviceAttributesSeen();
}

void TerminalConsole::readUntilAnswered(int timeoutMs, bool stopAtEnd) {
  // A fixed deadline, because keys and signals can end single waits early. With a time-out of 0
  // the loop polls once and leaves.
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  // What has come already is taken in even when there is no time to wait.
  while (!decoder_.deviceAttributesSeen() && !gone_ && !(stopAtEnd && ending())) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    waitForInput(static_cast<int>(std::max<long long>(0, left)));
    if (left <= 0) break;
  }
}

void TerminalConsole::collectOutstandingAnswer() {
  // An answer arriving after the hand-back would reach the shell as typed text. A request to end
  // does not cut this wait short, since it also runs while the program is ending.
  if (attributesAsked_ && mode_ == Mode::kProgram) readUntilAnswered(kAnswerWaitMs, false);
}

std::optional<KeyDecoder::CellPixels> TerminalConsole::cellPixels() const {
  // The window's pixels are used when they give each cell at least one: 805x400 on 80x25 makes
  // 10x16, the remainder dropped. Otherwise the terminal's answer to the query counts, if there is
  // one.
  if (pixelWidth_ >= columns_ && pixelHeight_ >= rows_ && columns_ > 0 && rows_ > 0)
    return KeyDecoder::CellPixels{pixelWidth_ / columns_, pixelHeight_ / rows_};
  return decoder_.cellSize();
}

int TerminalConsole::colourCount() const { return has_colors() ? COLORS : 0; }

bool TerminalConsole::writeRaw(std::string_view bytes) {
  if (mode_ != Mode::kProgram) return false;
  // The bytes go straight to the descriptor and would overtake anything still in the stream.
  std::fflush(setup_.output);
  return writeAll(fileno(setup_.output), bytes);
}

void TerminalConsole::enterGraphicsMode(GraphicsModeOwner& owner) {
  if (mode_ != Mode::kProgram) return;
  // The cursor is hidden and ncurses's output finished before the first owner draws; a further
  // owner simply replaces it.
  if (graphicsOwner_ == nullptr) {
    curs_set(0);
    leaveok(stdscr, TRUE);
    cursorVisible_ = false;
    wnoutrefresh(stdscr);
    doupdate();
  }
  // Only the address is kept, so the owner must live until it is replaced or graphics mode is
  // left.
  graphicsOwner_ = &owner;
}

void TerminalConsole::leaveGraphicsMode() {
  if (graphicsOwner_ == nullptr) return;
  graphicsOwner_ = nullptr;
  forgetShownState();
}

void TerminalConsole::leaveGraphicsForHandBack() {
  // The owner is told while the mode is still kProgram, as writeRaw refuses bytes in any other.
  if (graphicsOwner_ != nullptr && mode_ == Mode::kProgram) graphicsOwner_->leaveForTextMode();
  graphicsOwner_ = nullptr;
}

void TerminalConsole::beep() {
  if (mode_ == Mode::kProgram) ::beep();
}

bool TerminalConsole::colourGraphicsPresent() {
  if (mode_ != Mode::kProgram) return false;
  // A resize not yet taken in would make tooSmall_ out of date.
  applyResize();
  return has_colors() && !tooSmall_;
}

void TerminalConsole::suspend() {
  if (mode_ != Mode::kProgram) return;
  // Both steps need program mode, so they come before the mode changes at the end.
  leaveGraphicsForHandBack();
  collectOutstandingAnswer();
  curs_set(1);
  reset_shell_mode();
  Native& native = *native_;
  if (native.inputIsTerminal) tcsetattr(setup_.inputFd, TCSANOW, &native.shellInput);
  // Disarmed after the modes are back, so a crash until then still restores them, and a later one
  // does not write over another program's screen.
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
  // Must precede show, which draws nothing in another mode. The size is read anew because the
  // window may have changed meanwhile.
  mode_ = Mode::kProgram;
  readSize();
  forgetShownState();
  show(screen);
}

void TerminalConsole::restore() {
  Native& native = *native_;
  // The caller, the destructor and the exit handler may all get here; the first call does the work
  // and the others return.
  if (mode_ == Mode::kRestored || native.screen == nullptr) return;
  leaveGraphicsForHandBack();
  collectOutstandingAnswer();
  endwin();
  if (native.inputIsTerminal) tcsetattr(setup_.inputFd, TCSANOW, &native.shellInput);
  native.signals.disarmCrashRestore();
  std::fflush(setup_.output);
  mode_ = Mode::kRestored;
}

}  // namespace qk
