#include "platform/terminal_graphics_display.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <sstream>
#include <thread>
#include <string>

#include "platform/graphics_png.h"
#include "platform/kitty_picture.h"
#include "tests/sixel_fixture.h"
#include "tests/support/emulated_terminal.h"
#include "tests/support/pseudo_terminal.h"

namespace qk {
namespace {

using namespace std::chrono_literals;
using Form = TerminalGraphicsDisplay::Form;

// What a terminal answers to the graphics queries (the kitty query, the cell size, the device
// attributes), in that order.
constexpr const char* kSixelAnswers = "\x1b[6;16;8t\x1b[?62;4;22c";
constexpr const char* kKittyAnswers = "\x1b_Gi=31;OK\x1b\\\x1b[6;16;8t\x1b[?62;22c";
constexpr const char* kKittyAndSixelAnswers = "\x1b_Gi=31;OK\x1b\\\x1b[6;16;8t\x1b[?62;4c";
constexpr const char* kKittyErrorAnswers = "\x1b_Gi=31;EINVAL:bad\x1b\\\x1b[?62;22c";
constexpr const char* kNoAnswers = "";

// A console and its graphics display on a pseudo-terminal whose answers to the queries are
// typed in advance; a terminal emulator shows the text that arrives (it knows no pixels).
struct Rig {
  explicit Rig(std::string answers, int rows = 25, int columns = 80,
               std::string term = "xterm-256color")
      : pty(rows, columns), terminal(rows, columns) {
    std::string error;
    console = TerminalConsole::create({pty.programFd(), pty.programOutput(), term}, error);
    EXPECT_TRUE(console != nullptr) << error;
    if (console) display = std::make_unique<TerminalGraphicsDisplay>(*console);
    pty.type(answers);
    take();
  }

  // Everything sent since the last take, fed to the emulator (whose own answers are dropped:
  // this terminal answers as scripted).
  std::string take() {
    std::string bytes;
    EXPECT_TRUE(pty.readAllWritten(bytes)) << "the output did not arrive";
    terminal.feed(bytes);
    terminal.takeAnswers();
    return bytes;
  }

  // Resizes the terminal and lets the console notice it, as the key loop does while waiting;
  // returns what was sent then.
  std::string resized(int rows, int columns) {
    pty.resize(rows, columns);
    std::this_thread::sleep_for(20ms);  // the signal arrives
    console->show(TextScreen{});
    return take();
  }

  PseudoTerminal pty;
  EmulatedTerminal terminal;
  std::unique_ptr<TerminalConsole> console;
  std::unique_ptr<TerminalGraphicsDisplay> display;
};

// Every cell of the emulator's screen as text: character, colours and attributes.
std::string cellsOf(const EmulatedTerminal& terminal, int rows, int columns) {
  std::ostringstream out;
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= columns; ++column) {
      const EmulatedTerminal::Glyph g = terminal.at(row, column);
      out << static_cast<unsigned>(g.character) << '/' << g.foreground << '/' << g.background
          << (g.bold ? "b" : "") << (g.blink ? "k" : "") << (g.reverse ? "r" : "") << ' ';
    }
    out << '\n';
  }
  out << "cursor " << terminal.cursorVisible() << ' ' << terminal.cursorRow() << ','
      << terminal.cursorColumn();
  return out.str();
}

TextScreen menuText() {
  TextScreen screen;
  screen.setColour(14, 1);
  screen.locate(1, 1);
  screen.print("  DATA ENTRY SCREEN");
  screen.setColour(7, 0);
  screen.locate(12, 30);
  screen.print("Press appropriate key");
  screen.setColour(15, 4);
  screen.locate(25, 1);
  screen.print("Row 25");
  screen.locate(20, 5);
  screen.setCursorVisible(true);
  return screen;
}

std::string cursorTo(int row, int column) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

// The base64 text of a kitty transmission's chunks, joined.
std::string kittyPayload(const std::string& bytes) {
  std::string payload;
  for (std::size_t at = bytes.find("\x1b_G"); at != std::string::npos;
       at = bytes.find("\x1b_G", at + 1)) {
    const std::size_t semicolon = bytes.find(';', at);
    const std::size_t end = bytes.find("\x1b\\", at);
    if (semicolon < end) payload += bytes.substr(semicolon + 1, end - semicolon - 1);
  }
  return payload;
}

TEST(TerminalGraphicsDisplay, TheTerminalsAnswersChooseTheForm) {
  const struct {
    const char* what;
    const char* answers;
    Form form;
  } cases[] = {
      {"sixel listed", kSixelAnswers, Form::kSixel},
      {"kitty answered", kKittyAnswers, Form::kKitty},
      {"both: kitty's colours are exact", kKittyAndSixelAnswers, Form::kKitty},
      {"kitty refused", kKittyErrorAnswers, Form::kSymbols},
      {"no answer at all", kNoAnswers, Form::kSymbols},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Rig rig(c.answers);
    ASSERT_TRUE(rig.console);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(rig.display->canShowPixels(), c.form == Form::kSixel || c.form == Form::kKitty);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 100ms);
    EXPECT_EQ(rig.display->form(), c.form);
    // Asked once: the queries went out at the first question only.
    const std::string sent = rig.take();
    EXPECT_NE(sent.find("\x1b[16t\x1b[c"), std::string::npos);
    rig.display->canShowPixels();
    EXPECT_EQ(rig.take(), "");
  }
}

TEST(TerminalGraphicsDisplay, SixelPictureIsScaledToFitAndCentred) {
  const struct {
    int rows;
    int columns;
    TerminalGraphicsDisplay::Placement placement;  // for 8x16-pixel cells
  } cases[] = {
      {25, 80, {2, 1, 1, true}},    // 640x400: exactly twice the screen
      {30, 100, {2, 3, 11, false}},  // 800x480
      {25, 100, {2, 1, 11, true}},   // 800x400: drawn from the top left all the same
      {50, 160, {4, 1, 1, true}},    // 1280x800
      {24, 80, {1, 6, 21, false}},   // 640x384: too low for twice
      {26, 80, {2, 1, 1, false}},    // 640x416: a text row to spare below
      {10, 30, {1, 1, 1, true}},     // smaller than the screen: at least once, from the top left
  };
  GraphicsScreen screen = everyColourScreen();
  screen.setBackground(1);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows));
    Rig rig(kSixelAnswers, c.rows, c.columns);
    ASSERT_TRUE(rig.console);
    ASSERT_TRUE(rig.display->enterGraphicsMode().ok());
    EXPECT_EQ(rig.display->placement(), c.placement);
    ASSERT_TRUE(rig.display->show(screen).ok());
    const std::string sent = rig.take();
    const std::size_t picture = sent.find("\x1bP");
    ASSERT_NE(picture, std::string::npos);
    // A picture reaching the last row would scroll the terminal when drawn at the cursor.
    const std::string place = c.placement.reachesLastRow
                                  ? std::string("\x1b[?80h")
                                  : cursorTo(c.placement.row, c.placement.column);
    EXPECT_EQ(sent.rfind(place, picture), picture - place.size()) << "placed before the picture";
    if (c.placement.reachesLastRow) {
      const std::size_t end = sent.find("\x1b\\", picture);
      EXPECT_EQ(sent.find("\x1b[?80l", picture), end + 2) << "display mode ends after it";
    }
    EXPECT_EQ(sixelDifferences(decodeSixel(sent.substr(picture)), screen, c.placement.scale),
              "");
    EXPECT_FALSE(rig.terminal.cursorVisible());
  }
}

TEST(TerminalGraphicsDisplay, KittyPictureIsThePngAtTheCentringCell) {
  Rig rig(kKittyAnswers, 30, 100);
  ASSERT_TRUE(rig.console);
  GraphicsScreen screen = everyColourScreen();
  ASSERT_TRUE(rig.display->enterGraphicsMode().ok());
  ASSERT_TRUE(rig.display->show(screen).ok());
  const std::string sent = rig.take();
  std::string png;
  ASSERT_TRUE(encodeGraphicsPng(screen, 2, png).ok());
  const std::size_t picture = sent.find("\x1b_Ga=T,f=100,i=1729,");
  ASSERT_NE(picture, std::string::npos);
  EXPECT_EQ(sent.rfind(cursorTo(3, 11), picture), picture - cursorTo(3, 11).size());
  EXPECT_EQ(kittyPayload(sent.substr(picture)), base64(png));
  EXPECT_FALSE(rig.terminal.cursorVisible());

  // The same picture again replaces the image; nothing is deleted.
  screen.point(1, 1, 2);
  ASSERT_TRUE(rig.display->show(screen).ok());
  const std::string again = rig.take();
  EXPECT_EQ(again.find("a=d"), std::string::npos);
  ASSERT_TRUE(encodeGraphicsPng(screen, 2, png).ok());
  EXPECT_EQ(kittyPayload(again), base64(png));
}

TEST(TerminalGraphicsDisplay, SilentTerminalGetsSymbolsWithTheTextAsCharacters) {
  Rig rig(kNoAnswers);
  ASSERT_TRUE(rig.console);
  GraphicsScreen screen;
  screen.setBackground(1);
  screen.line(0, 100, 319, 100, 2);
  screen.print(1, 1, "PRICE CHART");
  ASSERT_TRUE(rig.display->enterGraphicsMode().ok());
  ASSERT_TRUE(rig.display->show(screen).ok());
  const std::string sent = rig.take();
  EXPECT_EQ(sent.find("\x1bP"), std::string::npos);
  EXPECT_EQ(sent.find("\x1b_Ga=T"), std::string::npos);
  std::string firstRow = rig.terminal.rowText(1);
  std::erase(firstRow, ' ');
  EXPECT_EQ(firstRow, "PRICECHART");
  EXPECT_NE(rig.terminal.rowText(13), std::string(80, ' ')) << "the line is drawn in symbols";
  EXPECT_FALSE(rig.terminal.cursorVisible());
}

TEST(TerminalGraphicsDisplay, TerminalWithoutPixelsOrColoursRefusesGraphicsMode) {
  Rig rig(kNoAnswers, 25, 80, "vt100");
  ASSERT_TRUE(rig.console);
  const TextScreen text = menuText();
  rig.console->show(text);
  rig.take();
  EXPECT_FALSE(rig.display->canShowPixels());
  EXPECT_EQ(rig.display->enterGraphicsMode().code(), error::kDeviceFault);
  EXPECT_EQ(rig.display->show(GraphicsScreen{}).code(), error::kDeviceFault);
  EXPECT_FALSE(rig.console->inGraphicsMode());
  EXPECT_EQ(rig.take(), "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\\x1b[16t\x1b[c");  // only asked
}

TEST(TerminalGraphicsDisplay, LateAnswerCountsFromTheNextQuestion) {
  Rig rig(kNoAnswers);
  ASSERT_TRUE(rig.console);
  EXPECT_FALSE(rig.display->canShowPixels());
  rig.pty.type(kSixelAnswers);
  std::this_thread::sleep_for(20ms);  // the answer is there to read
  EXPECT_TRUE(rig.display->canShowPixels());
  EXPECT_EQ(rig.display->form(), Form::kSixel);
}

TEST(TerminalGraphicsDisplay, LeavingRemovesThePixelsAndRestoresTheTextScreenExactly) {
  const struct {
    const char* what;
    const char* answers;
    const char* removal;  // what takes the pixels away
  } cases[] = {
      {"sixel", kSixelAnswers, "\x1b[2J"},
      {"kitty", kKittyAnswers, "\x1b_Ga=d,d=I,i=1729,q=2\x1b\\"},
      {"symbols", kNoAnswers, "\x1b[2J"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Rig rig(c.answers);
    ASSERT_TRUE(rig.console);
    const TextScreen text = menuText();
    rig.console->show(text);
    rig.take();
    const std::string before = cellsOf(rig.terminal, 25, 80);

    ASSERT_TRUE(rig.display->enterGraphicsMode().ok());
    ASSERT_TRUE(rig.display->show(everyColourScreen()).ok());
    rig.console->show(text);  // in graphics mode the text screen is not sent
    rig.take();
    EXPECT_NE(cellsOf(rig.terminal, 25, 80), before);

    rig.display->leaveGraphicsMode();
    EXPECT_NE(rig.take().find(c.removal), std::string::npos);
    rig.console->show(text);
    rig.take();
    EXPECT_EQ(cellsOf(rig.terminal, 25, 80), before);
    EXPECT_EQ(rig.display->show(everyColourScreen()).code(), error::kDeviceFault);
  }
}

TEST(TerminalGraphicsDisplay, ResizeSendsTheLastPictureAgainAtTheNewScale) {
  Rig rig(kSixelAnswers);
  ASSERT_TRUE(rig.console);
  const GraphicsScreen screen = everyColourScreen();
  ASSERT_TRUE(rig.display->enterGraphicsMode().ok());
  ASSERT_TRUE(rig.display->show(screen).ok());
  rig.take();

  const std::string sent = rig.resized(50, 160);
  EXPECT_NE(sent.find("\x1b[2J"), std::string::npos) << "the old picture is cleared";
  EXPECT_EQ(sixelDifferences(decodeSixel(sent), screen, 4), "");
}

// The symbol form needs 80x25 cells: on a smaller terminal its rows would wrap into each other.
TEST(TerminalGraphicsDisplay, SymbolFormOnASmallTerminalAsksForRoomUntilEnlarged) {
  Rig rig(kNoAnswers);
  ASSERT_TRUE(rig.console);
  GraphicsScreen screen;
  screen.line(0, 100, 319, 100, 2);
  screen.print(1, 1, "PRICE CHART");
  ASSERT_TRUE(rig.display->enterGraphicsMode().ok());
  ASSERT_TRUE(rig.display->show(screen).ok());
  rig.take();

  EmulatedTerminal small(20, 60);
  small.feed(rig.resized(20, 60));
  EXPECT_EQ(small.rowText(10).find("PRICE"), std::string::npos);
  std::string message = small.rowText(10);
  std::erase(message, ' ');
  EXPECT_EQ(message, "Pleaseenlargetheterminalto80x25(now60x20)");
  // A chart drawn meanwhile (a key still on its way) is kept for later, not sent.
  screen.print(1, 1, "NEW CHART  ");
  ASSERT_TRUE(rig.display->show(screen).ok());
  small.feed(rig.take());
  message = small.rowText(10);
  std::erase(message, ' ');
  EXPECT_EQ(message, "Pleaseenlargetheterminalto80x25(now60x20)");
  rig.pty.type("9");  // typed while the chart cannot be seen: dropped
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(rig.console->pollKey(), std::nullopt);
  EXPECT_TRUE(rig.pty.waitUntilInputRead(2000));

  rig.resized(25, 80);
  std::string firstRow = rig.terminal.rowText(1);
  std::erase(firstRow, ' ');
  EXPECT_EQ(firstRow, "NEWCHART");
  EXPECT_NE(rig.terminal.rowText(13), std::string(80, ' ')) << "the line is drawn again";
  EXPECT_EQ(rig.terminal.rowText(12).find("enlarge"), std::string::npos);
}

TEST(TerminalGraphicsDisplay, HandingTheTerminalBackLeavesGraphicsModeFirst) {
  const struct {
    const char* what;
    void (*handBack)(TerminalConsole&);
    const char* afterRemoval;  // what must come after the pixels are gone
  } ways[] = {
      {"at the end", [](TerminalConsole& c) { c.restore(); }, "\x1b[?1049l"},
      {"at a hand-over", [](TerminalConsole& c) { c.suspend(); }, "\x1b[?25h"},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.what);
    Rig rig(kKittyAnswers);
    ASSERT_TRUE(rig.console);
    ASSERT_TRUE(rig.display->enterGraphicsMode().ok());
    ASSERT_TRUE(rig.display->show(everyColourScreen()).ok());
    rig.take();
    way.handBack(*rig.console);
    const std::string sent = rig.take();
    const std::size_t removal = sent.find("\x1b_Ga=d,d=I,i=1729");
    ASSERT_NE(removal, std::string::npos);
    EXPECT_GT(sent.find(way.afterRemoval), removal);
    EXPECT_FALSE(rig.console->inGraphicsMode());
  }
}

}  // namespace
}  // namespace qk
