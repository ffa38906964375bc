/*
 * Shows help files through showHelp() on a fake console and checks the pages, the prompts and the
 * return value. A page takes rows 1 to 23, the prompt row 24 and messages row 25. Keys are queued
 * before run() with an Esc last, since Enter at the end starts the file over.
 */
#include "common/screen/help_viewer.h"

#include <gtest/gtest.h>

#include "tests/program_fixture.h"

namespace qk {
namespace {

using testing::ProgramFixture;

std::string lines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "Line " + std::to_string(i) + "\r\n";
  return text;
}

constexpr char kNextPage[] = "Press Enter to see next Help screen, or Esc to cancel Help screen display.";
constexpr char kFinished[] = "Finished - press Enter to see Help screens again, or Esc to return to menu.";

TEST(ShowHelp, PagesOf23LinesWithTheRightPromptOnRow24) {
  struct Case {
    int lines;
    std::vector<std::string> prompts;  // row 24 at each wait
    std::vector<std::string> firstRows;
  };
  const Case cases[] = {
      {23, {kFinished}, {"Line 1"}},
      {24, {kNextPage, kFinished}, {"Line 1", "Line 24"}},
      {0, {kFinished}, {""}},
      {47, {kNextPage, kNextPage, kFinished}, {"Line 1", "Line 24", "Line 47"}},
  };
  for (const Case& c : cases) {
    ProgramFixture f;
    f.machine.writeFile("QKMMENU2.HLP", lines(c.lines));
    // Starts at 1 because the last prompt is answered by Esc: three prompts take two Enters.
    for (std::size_t i = 1; i < c.prompts.size(); ++i) f.machine.console.enter();
    f.machine.console.esc();
    bool helpShown = false;
    f.run([&](Program& p) { helpShown = showHelp(p, "QKMMENU2.HLP"); });
    EXPECT_TRUE(helpShown);
    ASSERT_EQ(f.machine.console.waits().size(), c.prompts.size()) << c.lines;
    for (std::size_t i = 0; i < c.prompts.size(); ++i) {
      EXPECT_EQ(f.rowAt(f.wait(static_cast<int>(i)), 24), c.prompts[i]) << c.lines;
      EXPECT_EQ(f.rowAt(f.wait(static_cast<int>(i)), 1), c.firstRows[i]) << c.lines;
    }
  }
}

TEST(ShowHelp, EnterAtTheEndShowsTheFileAgainFromItsFirstLine) {
  ProgramFixture f;
  // The byte 0x1A ends the text, as in DOS files, so Hidden is not shown; lines that end in a bare
  // line feed are split too.
  f.machine.writeFile("QKMMENU2.HLP", "One\nTwo\n\x1aHidden\r\n");
  f.machine.console.enter().esc();
  f.run([](Program& p) { showHelp(p, "QKMMENU2.HLP"); });
  ASSERT_EQ(f.machine.console.waits().size(), 2u);
  EXPECT_EQ(f.rowAt(f.wait(1), 1), "One");
  EXPECT_EQ(f.rowAt(f.wait(1), 2), "Two");
  EXPECT_EQ(f.rowAt(f.wait(1), 3), "");
  // Key names in the highlight colour.
  EXPECT_EQ(f.wait(1).cell(24, 18).colourNumber(), 15);
  EXPECT_EQ(f.wait(1).cell(24, 1).colourNumber(), 7);
}

TEST(ShowHelp, MissingFileLeavesTheScreenAndSaysSo) {
  ProgramFixture f;
  bool helpShown = true;
  f.run([&](Program& p) {
    p.screen.locate(4, 1);
    // Text put on the screen first shows that a missing file is noticed before anything is
    // cleared.
    p.screen.print("MENU");
    helpShown = showHelp(p, "QKMMENU2.HLP");
  });
  EXPECT_FALSE(helpShown);
  EXPECT_EQ(f.row(4), "MENU");
  EXPECT_EQ(f.row(25), "Help screen not available.");
}

TEST(ShowHelp, DriveNotReadyAtAReadRepeatsTheReadOfTheNextLine) {
  ProgramFixture f;
  f.machine.writeFile("QKMMENU2.HLP", lines(3));
  f.machine.faults.add({FileOperation::kReadLine, 71, 2});
  f.machine.console.enter().esc();
  f.run([](Program& p) { showHelp(p, "QKMMENU2.HLP"); });
  EXPECT_EQ(f.rowAt(f.wait(0), 25), "Disk drive not ready.");
  EXPECT_EQ(f.rowAt(f.wait(0), 24), "Press Enter to continue, or Esc to cancel.");
  EXPECT_EQ(f.rowAt(f.wait(1), 2), "Line 2");
  EXPECT_EQ(f.rowAt(f.wait(1), 3), "Line 3");
  EXPECT_EQ(f.rowAt(f.wait(1), 24), kFinished);
}

TEST(ShowHelp, DriveNotReadyAtTheOpenThenEscGivesUpWithoutTheScreen) {
  ProgramFixture f;
  f.machine.writeFile("QKMMENU2.HLP", lines(3));
  f.machine.faults.add({FileOperation::kOpenText, 71});
  f.machine.console.esc();
  // Starts as true so that the false below must come from showHelp.
  bool helpShown = true;
  f.run([&](Program& p) { helpShown = showHelp(p, "QKMMENU2.HLP"); });
  EXPECT_FALSE(helpShown);
}

}  // namespace
}  // namespace qk
