// The key loop every screen runs: the key bindings' lookup and checks, and the loop's order of
// drawing, waiting and dispatching.
#include "common/screen/key_loop.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "tests/program_fixture.h"

namespace qk {
namespace {

using testing::ProgramFixture;

// A screen that records what the loop asks of it.
struct Journal {
  // Every step appends its token and one blank, so a single string comparison checks both which
  // steps ran and their order.
  std::string steps;
};

// The letter is a template argument, so each key gets a plain function of its own that fits the
// binding table and still logs which one ran. The returned -1 shows up in the next redraw's token
// as "r-1".
template <char name>
int command(Program&, Journal& j) {
  j.steps += std::string(1, name) + " ";
  return -1;
}
// Returns 1, unlike a command's -1, so the journal shows whose code the following redraw received.
int browseStep(Program&, Journal& j, BrowseKey key) {
  j.steps += "b" + std::to_string(static_cast<int>(key)) + " ";
  return 1;
}

using Bindings = KeyBindings<Journal, int>;

// Which binding a key reaches: the command's name, "b" and the browse key's number, or "-".
std::string reached(const Bindings& keys, const Key& key) {
  // A lookup that finds nothing gives an action that tests false; it must be tested before it is
  // run.
  const auto action = keys.lookUp(key);
  if (!action) return "-";
  Journal j;
  ProgramFixture f;
  action.run(f.program(), j);
  // Drops the blank after the token: "b0 " becomes "b0".
  return j.steps.substr(0, j.steps.size() - 1);
}

TEST(KeyBindings, KeysReachTheirCommandsInBothCasesAndTheBrowseKeysByScanCodeOrDigit) {
  // The tables are constexpr, so a clash in one of them would stop the build. 'q' is entered in
  // lower case here and 'H' in upper case, yet both letters answer to either case.
  constexpr Bindings kMenu{{{'H', command<'H'>}, {'q', command<'Q'>}, {'M', command<'M'>}}};
  constexpr Bindings kList{{{'W', command<'W'>}, {'E', command<'E'>}}, kAllBrowseKeys, browseStep};
  // '4' can be a command here because the line browse keys leave out Left, whose digit it is; in
  // kList the same digit browses.
  constexpr Bindings kLines{{{'X', command<'X'>}, {'4', command<'4'>}}, kLineBrowseKeys, browseStep};
  constexpr Bindings kChart{{{'1', command<'1'>}, {'0', command<'0'>}, {'+', command<'+'>}, {'P', command<'P'>}}};
  struct Case {
    const Bindings* keys;
    Key key;
    const char* reaches;
  };
  // The refused keys matter as much as the others: 'K' + 1 is 76, the gap between the scan codes
  // of Left (75) and Right (77), and a default Key reaches nothing.
  const Case cases[] = {
      {&kMenu, Key::character('h'), "H"},
      {&kMenu, Key::character('H'), "H"},
      {&kMenu, Key::character('Q'), "Q"},
      {&kMenu, Key::character('m'), "M"},
      {&kMenu, Key::character('5'), "-"},
      {&kMenu, Key::extended(scan::kUp), "-"},
      {&kMenu, Key::extended(scan::kF1), "-"},
      {&kMenu, Key::character(3), "-"},
      {&kMenu, Key::character(200), "-"},
      {&kList, Key::character('4'), "b0"},
      {&kList, Key::extended(scan::kLeft), "b0"},
      {&kList, Key::character('1'), "b7"},
      {&kList, Key::extended(scan::kEnd), "b7"},
      {&kList, Key::extended(scan::kPageUp), "b4"},
      {&kList, Key::character('9'), "b4"},
      {&kList, Key::character('w'), "W"},
      {&kList, Key::character('E'), "E"},
      {&kList, Key::character('5'), "-"},
      {&kList, Key::extended('K' + 1), "-"},
      {&kList, Key{}, "-"},
      {&kLines, Key::extended(scan::kDown), "b3"},
      {&kLines, Key::character('2'), "b3"},
      {&kLines, Key::extended(scan::kLeft), "-"},
      {&kLines, Key::character('4'), "4"},
      {&kLines, Key::character('6'), "-"},
      {&kLines, Key::character('x'), "X"},
      {&kChart, Key::character('1'), "1"},
      {&kChart, Key::character('0'), "0"},
      {&kChart, Key::character('+'), "+"},
      {&kChart, Key::character('p'), "P"},
      {&kChart, Key::character('2'), "-"},
      {&kChart, Key::extended(scan::kLeft), "-"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(reached(*c.keys, c.key), c.reaches) << int(c.key.first) << " " << int(c.key.second);
  }
}

TEST(KeyBindings, AFaultyTableIsRefusedWhenBuilt) {
  // Lookup ignores case, so 'W' and 'w' would claim the same key.
  EXPECT_THROW(Bindings({{'W', command<'W'>}, {'w', command<'X'>}}), std::logic_error);
  EXPECT_THROW(Bindings({{'A', command<'A'>}, {'A', command<'A'>}}), std::logic_error);
  // '8' is the digit of Up, which the line browse keys already take.
  EXPECT_THROW(Bindings({{'8', command<'8'>}}, kLineBrowseKeys, browseStep), std::logic_error);
  EXPECT_THROW(Bindings({{'\x1b', command<'E'>}}), std::logic_error);
  EXPECT_THROW(Bindings({}, {BrowseKey::kUp, BrowseKey::kUp}, browseStep), std::logic_error);
  EXPECT_NO_THROW(Bindings({{'4', command<'4'>}, {'A', command<'A'>}}, kLineBrowseKeys, browseStep));
}

// Leaves the loop, as Q does.
int leave(Program&, Journal& j) {
  // Logged before the throw, since nothing after it runs. The int return type is there only to fit
  // the binding table.
  j.steps += "B ";
  throw ProgramEnd{RunResult{}};
}
void redrawStep(Program&, Journal& j, int code) { j.steps += "r" + std::to_string(code) + " "; }
void beforeKeyStep(Program&, Journal& j) { j.steps += "k "; }

constexpr Bindings kJournalKeys{{{'A', command<'A'>}, {'B', leave}}, {BrowseKey::kLeft, BrowseKey::kRight}, browseStep};
constexpr KeyLoopScreen<Journal, int> kJournalScreen{kJournalKeys, redrawStep, beforeKeyStep};

TEST(KeyLoop, DrawsWaitsAndDispatchesInTurn) {
  ProgramFixture f;
  // Five keys make five waits, numbered 0 to 4. Right and "6" are the same browse key and both log
  // "b1".
  f.machine.console.type("a").pressExtended(scan::kRight).type("z").type("6").type("B");
  Journal journal;
  // The loop is left by the ProgramEnd that 'B' throws, so run reports false.
  EXPECT_FALSE(f.run([&](Program& p) { runKeyLoop(p, journal, kJournalScreen, 2); }));
  // The first redraw is the one asked for at start; "z" is a wrong key and a new wait without a
  // redraw; each command's or browse operation's code is what the next redraw gets.
  EXPECT_EQ(journal.steps, "r2 k A r-1 k b1 r1 k b1 r1 k B ");
  // "z" is taken at wait 2, so its message is first seen at wait 3.
  EXPECT_EQ(f.rowAt(f.wait(3), 25), "Wrong key pressed, try again.");
  // Neither screen step moves the cursor, so this position is the loop's own doing, also after the
  // wrong key, where no redraw comes between.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(f.wait(i).cursorRow(), 24) << i;
    EXPECT_EQ(f.wait(i).cursorColumn(), 45) << i;
    EXPECT_TRUE(f.wait(i).cursorVisible()) << i;
  }
}

}  // namespace
}  // namespace qk
