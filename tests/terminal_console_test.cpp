/*
 * Runs a TerminalConsole against a pseudo-terminal and a terminal emulator and compares what the
 * emulator shows with the TextScreen that was handed over. Rig ties them together: take() carries
 * the console's output into the emulator and types the emulator's answers back, so a test calls
 * show() or take() before it looks at the emulator. Input runs the other way, as bytes typed into
 * the pseudo-terminal that come out of readKey() or pollKey(). Tests that must control when an
 * answer, a resize or a crash happens read the pseudo-terminal directly instead. Process-wide
 * effects such as signals and exits are checked too, the exits in a forked child.
 */
#include "platform/terminal_console.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/cp437.h"
#include "platform/fake/scratch_folder.h"
#include "tests/support/emulated_terminal.h"
#include "tests/support/pseudo_terminal.h"

namespace qk {

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace qk
// itself and not in the unnamed one below. The casts keep bytes above 127 positive: 0x82 prints as
// 130, also where char is signed.
static void PrintTo(const Key& key, std::ostream* out) {
  *out << "Key{" << int(static_cast<unsigned char>(key.first)) << ", "
       << int(static_cast<unsigned char>(key.second)) << "}";
}

namespace {

using namespace std::chrono_literals;

// The terminal colour a PC colour is expected in: the terminal counts red as 1 and blue as 4.
constexpr std::array<int, 8> kTerminalColourOfPc = {0, 4, 2, 6, 1, 5, 3, 7};

// The look of one cell in the terminal's own terms: a Unicode character and terminal colour
// numbers, no longer PC codes.
struct ExpectedLook {
  char32_t character;
  int foreground;
  int background;
  bool bold;
  bool blink;
};

// A colour of 8 or more is expected as a bright colour where the terminal has sixteen, else as the
// basic colour in bold. PC colour 12 has the low bits 4, which the table turns into 1: with
// sixteen colours that gives 1 + 8 = 9, without them 1 and bold.
ExpectedLook expectedLook(const Cell& cell, bool sixteenColours) {
  const int foreground = cell.foreground();
  const bool intense = foreground >= 8;
  // Code 0 counts as a blank. The background indexes the table unmasked, so it must lie in 0 to 7.
  return ExpectedLook{
      cell.character == 0 ? U' ' : cp437::toUnicode(cell.character),
      kTerminalColourOfPc[foreground & 7] + (intense && sixteenColours ? 8 : 0),
      kTerminalColourOfPc[cell.background()],
      intense && !sixteenColours,
      cell.blinking(),
  };
}

// The no-break space counts as well, because PC code 255 becomes U+00A0.
bool isBlank(char32_t character) { return character == U' ' || character == U'\u00A0'; }

// Every difference between what the terminal shows at the top left and the screen; empty when
// they agree. A blank's foreground, boldness and blinking cannot be seen and are not compared.
std::string differences(const EmulatedTerminal& terminal, const TextScreen& screen,
                        bool sixteenColours) {
  std::ostringstream out;
  int count = 0;
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    for (int column = 1; column <= TextScreen::kColumns; ++column) {
      const ExpectedLook want = expectedLook(screen.cell(row, column), sixteenColours);
      const EmulatedTerminal::Glyph got = terminal.at(row, column);
      // Colours are expected to be sent as colours, so a cell in reverse video is a difference
      // even when it would look right. This makes the function unfit for monochrome terminals.
      bool same = got.character == want.character && got.background == want.background &&
                  !got.reverse;
      if (!isBlank(want.character))
        same = same && got.foreground == want.foreground && got.bold == want.bold &&
               got.blink == want.blink;
      // Cells that agree stop at the first test and are not counted. The first five that differ
      // are described, later ones only add to the count.
      if (!same && ++count <= 5)
        out << "(" << row << "," << column << ") wants U+" << std::hex << int(want.character)
            << " fg " << std::dec << want.foreground << " bg " << want.background << " bold "
            << want.bold << " blink " << want.blink << "; shows U+" << std::hex
            << int(got.character) << " fg " << std::dec << got.foreground << " bg "
            << got.background << " bold " << got.bold << " blink " << got.blink << "\n";
    }
  }
  // The number is the total, with the five described cells in it: 7 differing cells give five
  // lines and "... 7 cells differ".
  if (count > 5) out << "... " << count << " cells differ\n";
  return out.str();
}

// What the terminal did not act on, apart from the title stack that xterm's entry into the
// alternate screen saves and its exit restores (no screen shows a title).
std::vector<std::string> unrecognisedOnScreen(const EmulatedTerminal& terminal) {
  std::vector<std::string> sequences = terminal.unrecognised();
  // The whole text is compared, so the same command with other parameters is still reported.
  std::erase_if(sequences, [](const std::string& text) {
    return text == "CSI 22;0;0t" || text == "CSI 23;0;0t";
  });
  return sequences;
}

// A screen with every PC code and every attribute byte somewhere on it.
TextScreen everyCodeAndColour() {
  TextScreen screen;
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    for (int column = 1; column <= TextScreen::kColumns; ++column) {
      const int index = (row - 1) * TextScreen::kColumns + column - 1;
      // As 7 and 32 have no common factor, 32 cells in a row go through the foregrounds 0 to 31,
      // and the background moves on after them: cell 33 gets 231 % 32 = 7 on 1. After 32 * 8 = 256
      // cells all pairs have occurred. The codes repeat after 256 cells too, so a code keeps the
      // same colours wherever it appears.
      screen.setColour((index * 7) % 32, (index / 32) % 8);
      if (row == TextScreen::kRows && column == TextScreen::kColumns) break;  // no scrolling
      screen.locate(row, column);
      // The string is built with a length because the code can be 0, which would end a C string at
      // once.
      screen.print(std::string(1, static_cast<char>(index % 256)));
    }
  }
  return screen;
}

// A console on a pseudo-terminal, with a terminal emulator fed from everything it writes; what
// the emulator answers is typed back, as a real terminal does.
struct Rig {
  // A constructor cannot use the ASSERT macros, so a failed create() is only recorded here and the
  // console stays null. That is why tests check rig.console before they use it.
  explicit Rig(std::string term = "xterm-256color", int rows = 25, int columns = 80)
      : pty(rows, columns), terminal(rows, columns) {
    std::string error;
    console = TerminalConsole::create({pty.programFd(), pty.programOutput(), term}, error);
    EXPECT_TRUE(console != nullptr) << error;
    // Taken at once, so that a test's first take() or show() returns nothing of the start-up
    // sequences.
    startOutput = take();
  }

  // Shows the screen and feeds the emulator what was sent; returns it.
  std::string show(const TextScreen& screen) {
    console->show(screen);
    return take();
  }

  // Everything the console has sent since the last take, fed to the emulator. A marker
  // written after it to the same terminal tells when all of it has arrived.
  std::string take() {
    // The marker is not part of the result: tests compare the take() of a silent console with an
    // empty string.
    std::string bytes;
    EXPECT_TRUE(pty.readAllWritten(bytes)) << "the output did not arrive";
    terminal.feed(bytes);
    // The emulator has answers only after it was fed the questions. Typed back, they wait in the
    // console's input among the keys.
    pty.type(terminal.takeAnswers());
    return bytes;
  }

  // readKey, given up (by hanging up the terminal) when nothing comes within five seconds.
  KeyEvent readKey(const TextScreen& screen) {
    // Runs on a thread of its own, because a blocked readKey could not be timed from the thread
    // that calls it.
    std::future<KeyEvent> event =
        std::async(std::launch::async, [&] { return console->readKey(screen); });
    // The hang-up makes readKey return with a terminate event. Without it get() below would block
    // for ever, and so would the destructor of a future from std::async.
    if (event.wait_for(5s) == std::future_status::timeout) {
      ADD_FAILURE() << "readKey did not return within 5 s";
      pty.hangUp();
    }
    return event.get();
  }

  // Members are destroyed in reverse order, so the console goes while the pseudo-terminal whose
  // descriptors it uses is still open.
  PseudoTerminal pty;
  EmulatedTerminal terminal;
  std::unique_ptr<TerminalConsole> console;
  std::string startOutput;
};

Key extended(char scanCode) { return Key::extended(scanCode); }

TEST(TerminalConsole, ShowsEveryCodeAndColourAsTheScreenHasThem) {
  // The two types cover both ways to show intensity: bright colours on the first, bold on the
  // second.
  for (const auto& [term, sixteenColours] :
       {std::pair{"xterm-256color", true}, std::pair{"xterm", false}}) {
    SCOPED_TRACE(term);
    Rig rig(term);
    ASSERT_TRUE(rig.console);
    const TextScreen screen = everyCodeAndColour();
    rig.show(screen);
    EXPECT_EQ(differences(rig.terminal, screen, sixteenColours), "");
    EXPECT_TRUE(rig.terminal.alternateScreen());
    EXPECT_FALSE(rig.terminal.cursorVisible());
    EXPECT_EQ(unrecognisedOnScreen(rig.terminal), std::vector<std::string>{});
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
  // The order matters, since a change starts from the screen the one before it left. The windows
  // cover whole rows, which a terminal can scroll by itself with a row region, and columns 3 to 60
  // alone, where scrolling whole rows would spoil the cells beside the window.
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
  // One console and one emulator serve the whole list, so a cell the console wrongly believes to
  // be up to date stays wrong and shows in a later comparison as well.
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    change.apply(screen);
    rig.show(screen);
    EXPECT_EQ(differences(rig.terminal, screen, true), "");
  }
  EXPECT_EQ(unrecognisedOnScreen(rig.terminal), std::vector<std::string>{});
}

TEST(TerminalConsole, SendsOnlyWhatChanged) {
  Rig rig;
  ASSERT_TRUE(rig.console);
  TextScreen screen = everyCodeAndColour();
  rig.show(screen);
  EXPECT_EQ(rig.show(screen), "");  // nothing changed, nothing sent

  // The cell is number 11 * 80 + 39 = 919 and held code 919 % 256 = 151 in colours 1 on 4, so both
  // its character and its colours change.
  screen.setColour(7, 0);
  screen.locate(12, 40);
  screen.print("Q");
  const std::string sent = rig.show(screen);
  EXPECT_NE(sent.find('Q'), std::string::npos);
  // Forty bytes leave room for a cursor move, the colours and the letter, but not for sending the
  // row of 80 characters again.
  EXPECT_LT(sent.size(), 40u) << testing::PrintToString(sent);
  EXPECT_EQ(differences(rig.terminal, screen, true), "");
}

TEST(TerminalConsole, CursorFollowsTheScreen) {
  Rig rig;
  ASSERT_TRUE(rig.console);
  TextScreen screen;
  screen.locate(24, 45);
  screen.setCursorVisible(true);
  rig.show(screen);
  EXPECT_TRUE(rig.terminal.cursorVisible());
  EXPECT_EQ(rig.terminal.cursorRow(), 24);
  EXPECT_EQ(rig.terminal.cursorColumn(), 45);

  screen.locate(3, 7);
  screen.print("abc");
  // Three characters from column 7 leave the cursor at 7 + 3 = 10.
  rig.show(screen);
  EXPECT_EQ(rig.terminal.cursorRow(), 3);
  EXPECT_EQ(rig.terminal.cursorColumn(), 10);

  screen.setCursorVisible(false);
  rig.show(screen);
  EXPECT_FALSE(rig.terminal.cursorVisible());
}

TEST(TerminalConsole, LargerTerminalShowsTheScreenAtTheTopLeft) {
  Rig rig("xterm-256color", 40, 132);
  ASSERT_TRUE(rig.console);
  const TextScreen screen = everyCodeAndColour();
  rig.show(screen);
  EXPECT_EQ(differences(rig.terminal, screen, true), "");
  // Row 30 lies below the 25 rows of the screen and has to be blank over the full width of the
  // terminal, not just over 80 columns.
  EXPECT_EQ(rig.terminal.rowText(30), std::string(132, ' '));
  EXPECT_TRUE(rig.console->colourGraphicsPresent());
}

TEST(TerminalConsole, TypedBytesArriveAsKeysWithoutEcho) {
  Rig rig;
  ASSERT_TRUE(rig.console);
  const TextScreen screen;
  // Shown beforehand, so that the readKey calls below have nothing to send and the last take()
  // would reveal an echo.
  rig.show(screen);
  const PseudoTerminal::Modes modes = rig.pty.programModes();
  EXPECT_FALSE(modes.echo);
  EXPECT_FALSE(modes.lineEditing);
  EXPECT_FALSE(modes.signalKeys);

  // Ten keys in one burst, one to four bytes long. With signal keys off byte 3 is a key and raises
  // no SIGINT, and 0x7F is expected as backspace, 8. The two bytes C3 A9 are é, PC code 0x82; the
  // three bytes E2 82 AC are the euro sign, which has no PC code and gives kForeignCharacterKey.
  // The last sequence is the 5 of the keypad.
  rig.pty.type("a\x03\x7f\r\x1b[A\x1bOP\x1b[6~\xC3\xA9\xE2\x82\xAC\x1bOu");
  const Key expected[] = {Key::character('a'),  Key::character(3),  Key::character(8),
                          Key::character(13),   extended(scan::kUp), extended(scan::kF1),
                          extended(scan::kPageDown), Key::character(0x82),
                          kForeignCharacterKey, Key::character('5')};
  // A call returns one key, so the console has to keep the rest of the burst for the calls after
  // it.
  for (const Key& key : expected) {
    const KeyEvent event = rig.readKey(screen);
    ASSERT_FALSE(event.terminate());
    EXPECT_EQ(event.key, key);
  }
  // A sequence decoded too short would leave its last bytes here as further keys.
  EXPECT_EQ(rig.console->pollKey(), std::nullopt);
  EXPECT_EQ(rig.take(), "");  // no echo, and an unchanged screen is not sent again
}

TEST(TerminalConsole, PollKeyTakesTypeAheadWithoutBlocking) {
  Rig rig;
  ASSERT_TRUE(rig.console);
  EXPECT_EQ(rig.console->pollKey(), std::nullopt);
  rig.pty.type("xy");
  std::vector<Key> keys;
  // Typed bytes may take a moment to arrive and pollKey does not wait for a first byte, so the
  // loop asks again until both keys are there or two seconds have passed.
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
  // Declared after the rig and the screen, so that on an early return the future's destructor
  // waits for the thread while both still exist.
  std::future<KeyEvent> event =
      std::async(std::launch::async, [&] { return rig.console->readKey(screen); });
  rig.pty.type("\x1b[");
  ASSERT_TRUE(rig.pty.waitUntilInputRead(1000));  // the console has the first part alone
  // Long enough to keep the parts in separate reads, yet short, because an Esc that nothing
  // follows soon is a key of its own.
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
  // Esc is already typed, so the time measured is what the console takes to decide that nothing
  // follows it.
  const auto start = std::chrono::steady_clock::now();
  const KeyEvent event = rig.readKey(screen);
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(event.key, Key::character(keycode::kEsc));
  EXPECT_LT(waited, 500ms);
}

// The program polls for Esc between pieces of work (printing): a key typed meanwhile must count
// at the first poll that sees its bytes, whole.
TEST(TerminalConsole, PollKeyTakesALoneEscOrASplitSequenceAtTheFirstPoll) {
  Rig rig;
  ASSERT_TRUE(rig.console);
  rig.pty.type("\x1b");
  // Polling the descriptor tells that the bytes have arrived without taking them, so that pollKey
  // can be called just once and has to succeed.
  pollfd typed{rig.pty.programFd(), POLLIN, 0};
  ASSERT_EQ(::poll(&typed, 1, 2000), 1);
  EXPECT_EQ(rig.console->pollKey(), Key::character(keycode::kEsc));

  rig.pty.type("\x1b[");
  ASSERT_EQ(::poll(&typed, 1, 2000), 1);
  // The B is typed only after pollKey has read the first part, so that one call has to wait for
  // the rest of the sequence and join the two.
  std::future<void> rest = std::async(std::launch::async, [&rig] {
    rig.pty.waitUntilInputRead(1000);
    rig.pty.type("B");
  });
  EXPECT_EQ(rig.console->pollKey(), extended(scan::kDown));
  // Once the thread is done the B has surely been typed, and the poll below would find it if it
  // had been left over.
  rest.wait();
  EXPECT_EQ(rig.console->pollKey(), std::nullopt);
}

TEST(TerminalConsole, AsksTheDeviceAttributesOnlyWhenNeeded) {
  Rig rig;
  ASSERT_TRUE(rig.console);
  TextScreen screen;
  screen.print("Menu text");
  rig.pty.type("a");
  EXPECT_EQ(rig.readKey(screen).key, Key::character('a'));
  // Start-up, the shown screen and the key read are checked together: none of them may ask.
  EXPECT_EQ((rig.startOutput + rig.take()).find("\x1b[c"), std::string::npos);
  EXPECT_FALSE(rig.console->sixelSupported());

  // This call sends the questions. It has to return false: it may not wait, and the answer is
  // typed only by the take() below.
  EXPECT_FALSE(rig.console->awaitDeviceAttributes(0));
  // The graphics queries, the device attributes last; the emulator's answer is typed back.
  EXPECT_EQ(rig.take(), "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\\x1b[16t\x1b[c");
  EXPECT_TRUE(rig.console->awaitDeviceAttributes(2000));
  EXPECT_FALSE(rig.console->sixelSupported());  // libvterm lists no sixel graphics
  EXPECT_TRUE(rig.console->awaitDeviceAttributes(0));
  EXPECT_EQ(rig.take(), "");  // asked once only
}

TEST(TerminalConsole, DeviceAttributesAnswerIsTakenOutOfTheKeys) {
  const struct {
    const char* answer;
    bool sixel;
  } answers[] = {
      {"\x1b[?62;4;22c", true},
      {"\x1b[?65;1;9c", false},
      {"\x1b[?1;2c", false},
      {"\x1b[?4c", false},  // a VT100-class answer: 4 is not sixel there
  };
  for (const auto& answer : answers) {
    SCOPED_TRACE(testing::PrintToString(std::string(answer.answer)));
    // No Rig here, since its emulator would give its own answer in place of the one from the
    // table.
    PseudoTerminal pty(25, 80);
    std::string error;
    const std::unique_ptr<TerminalConsole> console =
        TerminalConsole::create({pty.programFd(), pty.programOutput(), "xterm"}, error);
    ASSERT_TRUE(console) << error;
    EXPECT_FALSE(console->awaitDeviceAttributes(0));
    // Keys are typed on both sides of the answer. Waiting for the answer makes the console read
    // the k first, which it must keep, in order, for readKey.
    pty.type(std::string("k") + answer.answer + "m");
    EXPECT_TRUE(console->awaitDeviceAttributes(2000));
    EXPECT_EQ(console->sixelSupported(), answer.sixel);
    const TextScreen screen;
    EXPECT_EQ(console->readKey(screen).key, Key::character('k'));
    EXPECT_EQ(console->readKey(screen).key, Key::character('m'));
    EXPECT_EQ(console->pollKey(), std::nullopt);
  }
}

// An answer still on its way when the terminal is handed back is read first, or the shell
// (or the next program) would find it as typed text.
TEST(TerminalConsole, LateAnswerIsReadBeforeTheTerminalIsHandedBack) {
  const struct {
    const char* what;
    void (*handBack)(TerminalConsole&);
  } ways[] = {
      {"at the end", [](TerminalConsole& c) { c.restore(); }},
      {"at a hand-over", [](TerminalConsole& c) { c.suspend(); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.what);
    Rig rig;
    ASSERT_TRUE(rig.console);
    EXPECT_FALSE(rig.console->awaitDeviceAttributes(0));
    // Plays a slow terminal: it waits for the last question, lets 30 ms go by and then answers.
    // The main thread is handing the terminal back meanwhile and has to wait for this.
    std::future<void> lateAnswer = std::async(std::launch::async, [&rig] {
      rig.terminal.feed(rig.pty.readUntil("\x1b[c", 2000));
      std::this_thread::sleep_for(30ms);
      rig.pty.type(rig.terminal.takeAnswers());
    });
    way.handBack(*rig.console);
    // Must come before the check of the unread input, which would be empty for the wrong reason if
    // the answer had not been typed yet.
    lateAnswer.get();
    EXPECT_EQ(rig.pty.takeUnreadInput(), "");
    EXPECT_TRUE(rig.console->awaitDeviceAttributes(0));  // taken by the console, not lost
  }
}

// The real program, with a settings file it refuses: it ends at once, and the shell finds
// nothing typed by the terminal.
TEST(TerminalConsole, ProgramThatEndsAtOnceLeavesNoAnswerForTheShell) {
  ScratchFolder folder;
  // The program is copied beside its settings file, so that it works in the scratch folder alone.
  const std::string program = folder.file("QKMMENU2");
  std::filesystem::copy_file(QK_MASTER_MENU_PROGRAM, program);
  std::ofstream(folder.file("QKSETUP2.CTL"), std::ios::binary) << "not a settings record";
  PseudoTerminal pty(25, 80);
  EmulatedTerminal terminal(25, 80);
  // Plays the terminal while the program runs; without answers the program would have none to
  // leave behind.
  const auto answerTheProgram = [&] {
    terminal.feed(pty.readOutput(1));
    pty.type(terminal.takeAnswers());
  };
  EXPECT_EQ(pty.runProgram(program, folder.path(), 10000, answerTheProgram), 1);
  // The program has ended: all it wrote is on its way; on a busy machine the reader may need a
  // moment to take the rest in.
  terminal.feed(pty.readOutput(200));
  // If the program had asked something and ended without waiting, the answer would be typed here
  // with nobody to read it, and the next check would find it.
  pty.type(terminal.takeAnswers());
  EXPECT_EQ(pty.takeUnreadInput(), "");
  EXPECT_FALSE(terminal.alternateScreen());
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
    // A fresh console for every ending, because one that was told to end stays that way.
    Rig rig;
    ASSERT_TRUE(rig.console);
    const TextScreen screen;
    rig.pty.type("a");
    EXPECT_EQ(rig.readKey(screen).key, Key::character('a'));
    // While the program waits for a key...
    std::future<KeyEvent> waiting =
        std::async(std::launch::async, [&] { return rig.console->readKey(screen); });
    // Gives the other thread time to reach its wait. The signal is raised on this thread, so its
    // arrival alone does not interrupt the wait over there; the console has to wake it.
    std::this_thread::sleep_for(20ms);
    ending.cause(rig.pty);
    ASSERT_EQ(waiting.wait_for(5s), std::future_status::ready);
    EXPECT_TRUE(waiting.get().terminate());
    // ...and at every later wait.
    EXPECT_EQ(rig.console->pollKey(), std::nullopt);
    // The cause came once, but the console must remember it and not wait for a key again.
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

  // The message on one line is 48 characters long: it fits into 70 columns but not into 40, where
  // it is split into lines of 27 and 20. The table gives rows first, the message columns first.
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
    // The console is busy in the other thread, so its output is read directly. Reading up to the
    // last line makes sure that the lines before it are included.
    const std::string shown = rig.pty.readUntil(size.lines.back(), 2000);
    for (const std::string& line : size.lines)
      EXPECT_NE(shown.find(line), std::string::npos) << line;
    EXPECT_EQ(shown.find("Screen text"), std::string::npos);
    rig.pty.type("x");  // dropped: typed while the screen cannot be seen
    // The x must be read while the terminal is still too small. Left in the input, it would count
    // as a key after the enlargement.
    ASSERT_TRUE(rig.pty.waitUntilInputRead(2000));
  }
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(waiting.wait_for(0s), std::future_status::timeout);

  rig.pty.resize(25, 80);
  // No show() is called here: readKey, still waiting, has to notice the new size and repaint the
  // screen by itself.
  const std::string repainted = rig.pty.readUntil("Screen text before", 2000);
  EXPECT_NE(repainted.find("Screen text before"), std::string::npos);
  rig.pty.type("y");
  ASSERT_EQ(waiting.wait_for(5s), std::future_status::ready);
  // The first key returned is y, so both x were dropped and not just delayed.
  EXPECT_EQ(waiting.get().key, Key::character('y'));
}

TEST(TerminalConsole, ColourGraphicsNeedColoursAndRoom) {
  // The refused cases fail in one thing each: a row too few, a column too few, or no colours at
  // full size.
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
  // Without colours, 15 on 0 can show only as bold and 0 on 7 only as reverse video. The cells are
  // checked one by one because differences() rejects reverse video.
  screen.setColour(15, 0);
  screen.locate(2, 1);
  screen.print("Bright");
  screen.setColour(0, 7);
  screen.locate(3, 1);
  screen.print("Inverse");
  rig.show(screen);
  EXPECT_TRUE(rig.terminal.at(2, 1).bold);
  EXPECT_FALSE(rig.terminal.at(2, 1).reverse);
  EXPECT_TRUE(rig.terminal.at(3, 1).reverse);
  EXPECT_FALSE(rig.terminal.at(3, 1).bold);
  EXPECT_EQ(rig.terminal.rowText(3).substr(0, 7), "Inverse");
  EXPECT_EQ(unrecognisedOnScreen(rig.terminal), std::vector<std::string>{});
}

TEST(TerminalConsole, BeepRingsTheBell) {
  Rig rig;
  ASSERT_TRUE(rig.console);
  rig.console->beep();
  rig.take();
  EXPECT_EQ(rig.terminal.bells(), 1);
}

TEST(TerminalConsole, HandOverKeepsTheAlternateScreen) {
  Rig rig;
  ASSERT_TRUE(rig.console);
  TextScreen screen;
  screen.locate(10, 10);
  screen.print("Before the hand-over");
  rig.show(screen);

  // Unlike restore(), this gives back the line modes and the cursor but stays on the alternate
  // screen, so the program that takes over starts without a flash of the shell's screen.
  rig.console->suspend();
  rig.take();
  EXPECT_TRUE(rig.terminal.alternateScreen());
  EXPECT_TRUE(rig.terminal.cursorVisible());
  EXPECT_TRUE(rig.pty.programModes().lineEditing);
  EXPECT_TRUE(rig.pty.programModes().echo);
  // While handed over the console may not wait for keys, which belong to the other program, so it
  // returns at once with terminate.
  EXPECT_TRUE(rig.console->readKey(screen).terminate());

  // The hand-over failed: back in program mode with everything repainted.
  rig.console->resume(screen);
  const std::string repaint = rig.take();
  // The screen is the same as before, so a console that still trusted its record of what is shown
  // would send nothing. After a hand-over anything may be on the terminal.
  EXPECT_NE(repaint.find("Before the hand-over"), std::string::npos);
  EXPECT_EQ(differences(rig.terminal, screen, true), "");
  EXPECT_FALSE(rig.terminal.cursorVisible());
  EXPECT_FALSE(rig.pty.programModes().lineEditing);
  EXPECT_FALSE(rig.pty.programModes().echo);
  EXPECT_EQ(unrecognisedOnScreen(rig.terminal), std::vector<std::string>{});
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
  EXPECT_FALSE(rig.terminal.alternateScreen());
  EXPECT_TRUE(rig.terminal.cursorVisible());
  // A new pseudo-terminal starts in the shell's usual modes; they are back.
  const PseudoTerminal::Modes after = rig.pty.programModes();
  EXPECT_TRUE(after.echo);
  EXPECT_TRUE(after.lineEditing);
  EXPECT_TRUE(after.signalKeys);
  EXPECT_EQ(unrecognisedOnScreen(rig.terminal), std::vector<std::string>{});

  // Nothing more reaches the terminal, and a second restore sends nothing.
  rig.console->show(screen);
  rig.console->beep();
  rig.console->restore();
  EXPECT_EQ(rig.take(), "");
}

// The way out without a restore() call: an exit() (through atexit), and a crash.
TEST(TerminalConsoleDeathTest, TerminalIsRestoredOnEveryWayOut) {
  // The fast style forks without starting the test program anew, so the child holds the very
  // console made below.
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
    // Makes sure that program mode was on; otherwise line editing found on at the end would prove
    // nothing.
    ASSERT_FALSE(rig.pty.programModes().lineEditing);
    // exit ends with code 0, which EXPECT_DEATH would not accept as a death; abort ends by a
    // signal and has no exit code to compare.
    if (std::string(way.what) == "exit")
      EXPECT_EXIT(way.end(), testing::ExitedWithCode(0), "");
    else
      EXPECT_DEATH(way.end(), "");
    const std::string sent = rig.pty.readUntil("\x1b[?1049l", 2000);
    EXPECT_NE(sent.find("\x1b[?1049l"), std::string::npos);  // alternate screen left
    EXPECT_NE(sent.find("\x1b[?25h"), std::string::npos);    // cursor shown
    EXPECT_EQ(sent.find("\x1b_G"), std::string::npos);       // no kitty command to a terminal without
    // The modes belong to the terminal and not to a process, so what the child restored can be
    // read here in the parent.
    EXPECT_TRUE(rig.pty.programModes().lineEditing);
    EXPECT_TRUE(rig.pty.programModes().echo);
  }
}

// A crash on a terminal that shows kitty pictures deletes them before the screen is handed back.
TEST(TerminalConsoleDeathTest, CrashDeletesTheKittyPictures) {
  GTEST_FLAG_SET(death_test_style, "fast");
  Rig rig;
  ASSERT_TRUE(rig.console);
  // The answers are typed by hand and ahead of the questions: the OK for picture 31 reports kitty
  // graphics, and the device attributes after it end the wait.
  rig.pty.type("\x1b_Gi=31;OK\x1b\\\x1b[?62;22c");
  ASSERT_TRUE(rig.console->awaitDeviceAttributes(2000));
  ASSERT_TRUE(rig.console->kittyGraphicsSupported());
  // Clears away the questions, so that what is read below comes from the dying child.
  rig.take();
  EXPECT_DEATH(std::abort(), "");
  const std::string sent = rig.pty.readUntil("\x1b[?1049l", 2000);
  // The command deletes all pictures; q=2 asks for no reply, which would otherwise reach the shell
  // as typed text.
  const std::size_t deletion = sent.find("\x1b_Ga=d,d=A,q=2\x1b\\");
  ASSERT_NE(deletion, std::string::npos);
  EXPECT_GT(sent.find("\x1b[?1049l"), deletion);
}

TEST(TerminalConsole, UnknownTerminalTypeIsAnError) {
  PseudoTerminal pty(25, 80);
  std::string error;
  // Created without a Rig, whose constructor counts a null console as a failure. The caller learns
  // of the error from the null pointer and a text that names the type.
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
  // The second console has a terminal of its own and a valid type, so the living first one is the
  // only reason to refuse it.
  EXPECT_EQ(TerminalConsole::create({other.programFd(), other.programOutput(), "xterm"}, error),
            nullptr);
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace qk
