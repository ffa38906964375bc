// The key loop every screen runs: the key table's lookup and the loop's order of drawing,
// waiting and dispatching.
#include "common/key_loop.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "tests/program_fixture.h"

namespace qk {
namespace {

using testing::ProgramFixture;

TEST(KeyTable, KeysMapToBrowseOperationsAndCommandsInBothCases) {
  constexpr KeyTable kMenu{"", "hHqQsSvVaAwWdDmM"};
  constexpr KeyTable kList{kBrowseScanCodes, "46829371wWrRaAcChHqQxXgGeE"};
  constexpr KeyTable kUpDownOnly{kBrowseScanCodes.substr(0, 4), "4682xX"};
  using Kind = KeyAction::Kind;
  struct Case {
    const KeyTable* table;
    Key key;
    Kind kind;
    int number;
  };
  const Case cases[] = {
      {&kMenu, Key::character('h'), Kind::kCommand, 1},
      {&kMenu, Key::character('H'), Kind::kCommand, 1},
      {&kMenu, Key::character('q'), Kind::kCommand, 2},
      {&kMenu, Key::character('M'), Kind::kCommand, 8},
      {&kMenu, Key::character('5'), Kind::kNone, 0},
      {&kMenu, Key::extended(scan::kUp), Kind::kNone, 0},
      {&kMenu, Key::extended(scan::kF1), Kind::kNone, 0},
      {&kMenu, Key::character(3), Kind::kNone, 0},
      {&kList, Key::character('4'), Kind::kBrowse, 1},
      {&kList, Key::extended(scan::kLeft), Kind::kBrowse, 1},
      {&kList, Key::character('1'), Kind::kBrowse, 8},
      {&kList, Key::extended(scan::kEnd), Kind::kBrowse, 8},
      {&kList, Key::extended(scan::kPageUp), Kind::kBrowse, 5},
      {&kList, Key::character('9'), Kind::kBrowse, 5},
      {&kList, Key::character('w'), Kind::kCommand, 1},
      {&kList, Key::character('R'), Kind::kCommand, 2},
      {&kList, Key::character('E'), Kind::kCommand, 9},
      {&kList, Key::character('5'), Kind::kNone, 0},
      {&kList, Key::extended(scan::kF1), Kind::kNone, 0},
      {&kList, Key::extended('K' + 1), Kind::kNone, 0},
      {&kList, Key{}, Kind::kNone, 0},
      {&kUpDownOnly, Key::extended(scan::kDown), Kind::kBrowse, 4},
      {&kUpDownOnly, Key::extended(scan::kHome), Kind::kNone, 0},
      {&kUpDownOnly, Key::character('X'), Kind::kCommand, 1},
  };
  for (const Case& c : cases) {
    const KeyAction action = actionOf(*c.table, c.key);
    EXPECT_EQ(action.kind, c.kind) << c.table->dispatch << " " << int(c.key.first) << int(c.key.second);
    EXPECT_EQ(action.number, c.number) << c.table->dispatch << " " << int(c.key.first) << int(c.key.second);
  }
}


// A screen that records what the loop asks of it.
struct Journal {
  std::string steps;
};

int browseOne(Program&, Journal& j, int which) {
  j.steps += "b" + std::to_string(which) + " ";
  return 1;
}
int commandA(Program&, Journal& j) {
  j.steps += "A ";
  return -1;
}
// Leaves the loop, as Q does.
int commandB(Program&, Journal& j) {
  j.steps += "B ";
  throw ProgramEnd{RunResult{}};
}
void redrawStep(Program&, Journal& j, int code) { j.steps += "r" + std::to_string(code) + " "; }
void beforeKeyStep(Program&, Journal& j) { j.steps += "k "; }

constexpr std::array<int (*)(Program&, Journal&), 2> kJournalCommands{commandA, commandB};
constexpr KeyLoopScreen<Journal, int> kJournalScreen{
    {kBrowseScanCodes.substr(0, 2), "46aAbB"}, kJournalCommands, browseOne, redrawStep, beforeKeyStep};

TEST(KeyLoop, DrawsWaitsAndDispatchesInTurn) {
  ProgramFixture f;
  f.machine.console.type("a").pressExtended(scan::kRight).type("z").type("6").type("B");
  Journal journal;
  EXPECT_FALSE(f.run([&](Program& p) { runKeyLoop(p, journal, kJournalScreen, 2); }));
  // The first redraw is the one asked for at start; "z" is a wrong key and a new wait without a
  // redraw; each command's or browse operation's code is what the next redraw gets.
  EXPECT_EQ(journal.steps, "r2 k A r-1 k b2 r1 k b2 r1 k B ");
  EXPECT_EQ(f.rowAt(f.wait(3), 25), "Wrong key pressed, try again.");
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(f.wait(i).cursorRow(), 24) << i;
    EXPECT_EQ(f.wait(i).cursorColumn(), 45) << i;
    EXPECT_TRUE(f.wait(i).cursorVisible()) << i;
  }
}

}  // namespace
}  // namespace qk
