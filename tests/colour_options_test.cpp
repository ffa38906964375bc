/*
 * Runs the text and then the graphics colour scheme screen on a fake console, and checks what they
 * store and what they show. The keys are scripted before the routine starts, because the run reads
 * them as it goes. Afterwards wait(n) gives the screen as it stood when key n, counted from 0, was
 * read.
 */
#include "menu/colour_options.h"

#include <gtest/gtest.h>

#include "tests/program_fixture.h"

namespace qk {
namespace {

using testing::ProgramFixture;

struct Outcome {
  char text;
  char graphics;
};

// The record is replaced inside the run, so both screens start from text scheme 3 and graphics
// scheme 2, and a result of 3 and 2 means no change.
Outcome choose(ProgramFixture& f) {
  f.run([](Program& p) {
    p.settings = SettingsRecord(testing::settingsBytes('@', "", 'V', '3', '2'));
    menu::chooseColourSchemes(p);
  });
  return {f.program().settings.textScheme(), f.program().settings.graphicsScheme()};
}

TEST(ColourOptions, ChoicesAndCancels) {
  struct Case {
    const char* name;
    std::function<void(FakeConsole&)> keys;
    Outcome expected;
  };
  // Enter alone keeps a scheme. Esc on the second screen also drops what the first one accepted: 5
  // then Esc ends at 3 and 2, not 5 and 2.
  const Case cases[] = {
      {"enter alone twice", [](FakeConsole& c) { c.enter().enter(); }, {'3', '2'}},
      {"5 then esc", [](FakeConsole& c) { c.type("5").enter().esc(); }, {'3', '2'}},
      {"9 then enter alone", [](FakeConsole& c) { c.type("9").enter().enter(); }, {'9', '2'}},
      {"enter alone then 4", [](FakeConsole& c) { c.enter().type("4").enter(); }, {'3', '4'}},
      {"esc on the text screen", [](FakeConsole& c) { c.esc(); }, {'3', '2'}},
  };
  for (const Case& c : cases) {
    ProgramFixture f;
    c.keys(f.machine.console);
    const Outcome got = choose(f);
    EXPECT_EQ(got.text, c.expected.text) << c.name;
    EXPECT_EQ(got.graphics, c.expected.graphics) << c.name;
  }
}

TEST(ColourOptions, RefusalsOfBothScreens) {
  ProgramFixture f;
  // A refused entry stays in the block, so the next one starts with a backspace for each old
  // character. Each key takes one wait: 1, 0 and Enter are waits 0 to 2, which puts the first
  // message on wait 3.
  f.machine.console.type("10").enter().type("\b\b-1").enter().type("\b\b1.5").enter();
  f.machine.console.type("\b\b\b1").enter().type("7").enter().type("\b4").enter();
  EXPECT_EQ(choose(f).graphics, '4');
  EXPECT_EQ(f.rowAt(f.wait(3), 25), "Too big or too small");
  EXPECT_EQ(f.rowAt(f.wait(8), 25), "Too big or too small");
  EXPECT_EQ(f.rowAt(f.wait(14), 25), "Whole number only");
  // The text scheme is settled at wait 18, so 7 and Enter are waits 19 and 20 on the graphics
  // screen, which refuses a number that is in the text screen's range.
  EXPECT_EQ(f.rowAt(f.wait(21), 25), "Too big or too small");
  EXPECT_EQ(f.program().settings.textScheme(), '1');
}

TEST(ColourOptions, TextScreenShowsEachSchemeInItsColours) {
  ProgramFixture f;
  f.machine.console.esc();
  choose(f);
  const TextScreen& s = f.wait(0);
  EXPECT_EQ(s.text(2, 15, 51), "T E X T   C O L O R   D I S P L A Y   O P T I O N S");
  EXPECT_EQ(s.cell(1, 80).background(), 7);
  EXPECT_EQ(s.cell(3, 1).background(), 7);
  EXPECT_EQ(s.text(8, 41, 40), "       3 = blue on white                ");
  EXPECT_EQ(s.cell(7, 41).background(), 7);
  EXPECT_EQ(s.cell(8, 48).foreground(), 1);
  EXPECT_EQ(s.cell(14, 1).background(), 3);
  EXPECT_EQ(s.cell(18, 80).foreground(), 2);
  EXPECT_EQ(f.rowAt(s, 21), "Select a color scheme for text display (enter a number from 0 to 9):");
  EXPECT_EQ(f.rowAt(s, 22), "The currently selected color scheme is number 3.   For best results,");
  EXPECT_EQ(f.rowAt(s, 23), "use 0 or 1 on a monochrome monitor.  Odd nos. are for reverse video.");
  EXPECT_EQ(f.rowAt(s, 24), "Press Enter alone to leave the color scheme as is, or Esc to cancel.");
  EXPECT_EQ(s.cursorRow(), 21);
  // The prompt fills columns 1 to 68; the block starts at 69 and the cursor stands one column
  // inside it.
  EXPECT_EQ(s.cursorColumn(), 70);
  EXPECT_EQ(s.cell(21, 69).background(), 7);  // the block in 0 on 7
}

TEST(ColourOptions, GraphicsScreenShowsThePalettes) {
  ProgramFixture f;
  f.machine.console.enter().esc();
  choose(f);
  const TextScreen& s = f.wait(1);
  EXPECT_EQ(s.text(2, 6, 59), "G R A P H I C S   C O L O R   D I S P L A Y   O P T I O N S");
  EXPECT_EQ(f.rowAt(s, 5), std::string(10, ' ') + "0 = white on black (for monochrome-only monitor)");
  EXPECT_EQ(f.rowAt(s, 8), std::string(10, ' ') + "1 = palette 1 (cyan, magenta and white) on black");
  // Ten blanks put the scheme number in column 11, so "cyan" starts at 26 and "magenta" at 32.
  EXPECT_EQ(s.cell(8, 26).foreground(), 3);  // "cyan, "
  EXPECT_EQ(s.cell(8, 32).foreground(), 5);  // "magenta"
  EXPECT_EQ(f.rowAt(s, 11), std::string(10, ' ') + "2 = palette 0  (green, red and brown)   on black");
  EXPECT_EQ(s.cell(11, 11).foreground(), 6);
  EXPECT_EQ(s.cell(13, 1).background(), 1);
  EXPECT_EQ(s.cell(18, 80).background(), 1);
  EXPECT_EQ(s.cell(17, 11).background(), 1);
  EXPECT_EQ(f.rowAt(s, 22), "The currently selected color scheme is number 2.   For best results,");
  EXPECT_EQ(f.rowAt(s, 24), "Press Enter by itself to leave color scheme as is, or Esc to cancel.");
}

}  // namespace
}  // namespace qk
