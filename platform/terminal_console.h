// The console of the real machine: shows the 80x25 text screen on a terminal through ncursesw
// and reads the keyboard from the terminal's bytes.
//
// Setting it up for the real terminal (host code):
//
//   std::string error;
//   std::unique_ptr<TerminalConsole> console = TerminalConsole::openControllingTerminal(error);
//   if (!console) { /* write `error` to standard error, exit 1 */ }
//
// which opens /dev/tty (close-on-exec), or uses standard input and output when there is no
// /dev/tty but both are terminals. `create` takes any input descriptor and output stream
// instead (a pseudo-terminal in tests and benchmarks). Creating the console puts the terminal
// in program mode at once: the alternate screen, raw input (Ctrl+C is the key 3, no echo) and
// the signal handlers (below). One console at a time per process.
//
// The terminal's graphics abilities (the kitty graphics query, the cell size in pixels, the
// device attributes) are asked only when a caller needs them (`awaitDeviceAttributes`), and the
// answers are consumed wherever they arrive in the input. An answer still on its way when the
// terminal is handed back (`suspend`, `restore`) is waited for, at most `kAnswerWaitMs`, so that
// it never reaches the shell or the next program as typed text; keys typed in that time are read
// with it and kept by this console only.
//
// Graphics mode: while a GraphicsModeOwner holds it (`enterGraphicsMode`), show() sends nothing
// and the owner draws on the terminal itself with `writeRaw`. A resize is then the owner's to
// handle (`terminalResized`, from within show or readKey), and the small-terminal message is
// shown only for an owner that draws on the text cells. Handing the terminal back (`suspend`, `restore`) first asks the owner to take its
// picture away (`leaveForTextMode`). Once graphics mode is left, the next show repaints every
// cell.
//
// What host code then calls:
// - pass it as `Platform::console`; programs call show/readKey/pollKey/beep through Console;
// - `suspend()` right before execv of the next program, and `resume(screen)` when the execv
//   failed (the screen is repainted; then show the error);
// - `restore()` when the program ends, before anything is written to standard error. The
//   destructor, an exit() and the fatal signals restore it too if that was missed.
//
// Signals: SIGTERM, SIGHUP and SIGINT make the next (or the current) `readKey` return
// KeyEvent::Kind::kTerminate, and so does the terminal going away (end of file or an error
// reading it). SIGWINCH is a resize: a terminal smaller than 80x25 shows "Please enlarge the
// terminal to 80x25 (now WxH)" until it is large enough again (keys typed meanwhile are
// dropped), then the screen is repainted; a larger one shows the screen at the top left.
// SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT and SIGQUIT restore the terminal, then crash as
// they would have.
//
// Output: only the cells that changed since the last show are handed to ncurses, which sends
// the difference (using the terminal's scrolling region where rows moved). The output stream
// must have a file descriptor: ncurses writes to it directly, so a memory stream gets nothing;
// use a pipe or a pseudo-terminal. The size is read from the output's terminal, else from the
// input's, else ncurses' idea of it.
#pragma once

#include <array>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/key_decoder.h"

namespace qk {

// What draws on the terminal in place of the text screen (the graphics display).
class GraphicsModeOwner {
 public:
  virtual ~GraphicsModeOwner() = default;
  // The terminal's size changed; its new size is already read.
  virtual void terminalResized() = 0;
  // The terminal is being handed back: remove every pixel and call leaveGraphicsMode().
  virtual void leaveForTextMode() = 0;
  // Whether the picture is drawn on the 80x25 cells (the symbol form): on a smaller terminal
  // the console then shows the small-terminal message in its place and drops the keys typed
  // meanwhile, as in text mode, and terminalResized comes once the terminal is large enough.
  virtual bool drawsOnTextCells() const = 0;
};

struct TerminalSetup {
  int inputFd = 0;               // keys are read from here; it is not closed
  std::FILE* output = nullptr;   // the screen is written here (stdout when null); not closed
  std::string term;              // the terminal type; empty: $TERM
};

class TerminalConsole final : public Console {
 public:
  // How long the rest of an escape sequence may take to arrive after its ESC.
  static constexpr int kEscapeTimeoutMs = 50;
  // How long handing the terminal back waits for a device-attributes answer not yet arrived.
  static constexpr int kAnswerWaitMs = 100;

  // Sets up the terminal of `setup`; nullptr with `error` set when that fails (unknown
  // terminal type, another console alive).
  static std::unique_ptr<TerminalConsole> create(const TerminalSetup& setup, std::string& error);
  // The terminal the program was started from (see above); nullptr with `error` set when it
  // was not started from one.
  static std::unique_ptr<TerminalConsole> openControllingTerminal(std::string& error);

  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  void show(const TextScreen& screen) override;
  std::optional<Key> pollKey() override;
  KeyEvent readKey(const TextScreen& screen) override;
  void beep() override;
  bool colourGraphicsPresent() override;
  // suspend: the terminal's modes as the shell had them, cursor shown, still on the alternate
  // screen. resume: program mode again and everything repainted. Both do nothing in the wrong
  // state. While suspended or restored, show does nothing and readKey ends the program.
  void suspend() override;
  void resume(const TextScreen& screen) override;
  // Leaves the alternate screen with cursor, colours and modes as the shell had them. Once
  // only; later calls do nothing.
  void restore() override;
  // After SIGTERM, SIGHUP or SIGINT the program has `milliseconds` to end by itself; then the
  // process ends with the terminal restored (see TerminalSignals::limitTimeToEnd).
  void limitTimeToEnd(int milliseconds);

  // Whether the terminal's device-attributes answer, as far as it has arrived, lists sixel
  // graphics. False before `awaitDeviceAttributes` asked for it.
  bool sixelSupported() const { return decoder_.sixelListed(); }
  // Whether the terminal answered the kitty graphics query with OK.
  bool kittyGraphicsSupported() const { return decoder_.kittyGraphicsOk(); }
  // Asks the terminal (the first time only) for its kitty graphics support, its cell size in
  // pixels and then its device attributes, and reads input until the device-attributes answer
  // has arrived or `timeoutMs` passed (keys read meanwhile are kept); true when it has arrived.
  // A terminal answers in order, so by then every answer it gives has come. While suspended or
  // restored it asks nothing and only says whether the answer had arrived.
  bool awaitDeviceAttributes(int timeoutMs);

  // The size of a character cell in pixels: from the terminal's size (TIOCGWINSZ) when it gives
  // pixels, else from its answer to the cell size query; nullopt when neither is known.
  std::optional<KeyDecoder::CellPixels> cellPixels() const;

  // Graphics mode (see above). Entering hides the cursor and sends the text screen no more;
  // entering again changes the owner. Leaving does nothing when not in graphics mode.
  void enterGraphicsMode(GraphicsModeOwner& owner);
  void leaveGraphicsMode();
  bool inGraphicsMode() const { return graphicsOwner_ != nullptr; }
  // Whether the small-terminal message stands in place of what is shown: the terminal is
  // smaller than 80x25 and shows the text screen or a picture drawn on the text cells.
  bool waitingForRoom() const;
  // Writes `bytes` to the terminal as they are, after what ncurses has sent; only in program
  // mode (false otherwise, or when the terminal cannot be written).
  bool writeRaw(std::string_view bytes);

  // The terminal's current size in rows and columns.
  int terminalRows() const { return rows_; }
  int terminalColumns() const { return columns_; }
  // How many colours the terminal type has (ncurses' COLORS); 0 without colours.
  int colourCount() const;
  // The terminal's size in pixels as TIOCGWINSZ gives it; 0 when it does not.
  int terminalPixelWidth() const { return pixelWidth_; }
  int terminalPixelHeight() const { return pixelHeight_; }

 private:
  struct Native;
  enum class Mode { kProgram, kSuspended, kRestored };
  using Clock = std::chrono::steady_clock;

  explicit TerminalConsole(const TerminalSetup& setup);
  bool start(std::string& error);
  void armCrashRestore();
  void applyResize();
  void readSize();
  void showTooSmallMessage();
  bool drawChangedCells(const TextScreen& screen);
  bool placeCursor(const TextScreen& screen);
  void forgetShownState();
  bool ending() const;
  // Waits up to `timeoutMs` (-1: no limit) for input or a signal and takes in what came.
  void waitForInput(int timeoutMs);
  void readInput();
  // Milliseconds left before a held incomplete sequence is given up; -1 when none is held.
  int escapeWaitLeftMs() const;
  // Reads input until the device-attributes answer has arrived, `timeoutMs` passed or the
  // terminal went away; also stops at an end request when `stopAtEnd`.
  void readUntilAnswered(int timeoutMs, bool stopAtEnd);
  // Before the terminal is handed back: waits for the answer of a query not yet answered.
  void collectOutstandingAnswer();
  // Before the terminal is handed back: the graphics owner takes its picture away.
  void leaveGraphicsForHandBack();

  TerminalSetup setup_;
  std::unique_ptr<Native> native_;
  KeyDecoder decoder_;
  Clock::time_point lastInput_{};
  Mode mode_ = Mode::kProgram;
  bool gone_ = false;
  bool attributesAsked_ = false;
  int rows_ = 0;
  int columns_ = 0;
  int pixelWidth_ = 0;
  int pixelHeight_ = 0;
  GraphicsModeOwner* graphicsOwner_ = nullptr;
  bool tooSmall_ = false;
  bool messageShown_ = false;
  bool cellsValid_ = false;  // false: every cell is sent again
  bool refreshNeeded_ = true;
  std::array<Cell, TextScreen::kRows * TextScreen::kColumns> shownCells_{};
  std::optional<bool> cursorVisible_;  // as last sent; empty: unknown
  int cursorRow_ = 0;
  int cursorColumn_ = 0;
};

}  // namespace qk
