/*
 * Checks the disk prompts, the fatal error report and the handover to another program by running
 * them against a fake machine. Each screen test queues its keys first, runs a body on the
 * fixture's program, then reads the screens kept at each key wait, where wait 0 is the first
 * prompt and wait 1 the screen after one key. Screens read without a wait show what is left at the
 * end. The two text functions are checked by plain tables without a machine.
 */
#include "common/screen/disk_prompts.h"
#include "common/screen/fatal_report.h"
#include "common/screen/messages.h"
#include "common/screen/program_switch.h"

#include <gtest/gtest.h>

#include "tests/program_fixture.h"

namespace qk {
namespace {

using testing::ProgramFixture;

TEST(DisketteInstruction, NamesTheDataDriveInEachProgramsForm) {
  struct Case {
    ProgramKind kind;
    const char* path;
    const char* instruction;
  };
  // The path picks the drive: a leading letter is named, as B: gives drive B, while an empty path
  // or one without a letter, such as \MOTHER\, gives the system drive. The program kind picks the
  // rest: only the menu and stock select rows say "or latch", and only the price update rows keep
  // the word DATA for the system drive.
  const Case cases[] = {
      {ProgramKind::kMasterMenu, "B:", "Insert the correct DATA diskette in drive B and close the door or latch."},
      {ProgramKind::kMasterMenu, "\\MOTHER\\", "Insert the correct diskette in the system drive and close the door or latch."},
      {ProgramKind::kStockSelect, "", "Insert the correct diskette in the system drive and close the door or latch."},
      {ProgramKind::kDataEntry, "A:\\Q\\", "Insert the correct DATA diskette in drive A and close the door."},
      {ProgramKind::kDataEntry, "", "Insert the correct diskette in the system drive and close the door."},
      {ProgramKind::kPriceUpdate, "C:\\MUTFUNDS\\", "Insert KARVELON DATA diskette in drive C and close the door."},
      {ProgramKind::kPriceUpdate, "", "Insert KARVELON DATA diskette in the system drive and close the door."},
  };
  for (const Case& c : cases) EXPECT_EQ(disketteInstruction(c.kind, c.path), c.instruction) << c.path;
}

TEST(AskForDiskette, ClearsFromRow22AndReadsEnterOrEsc) {
  ProgramFixture f(ProgramKind::kStockSelect);
  // The first prompt consumes q as a wrong key and then Esc; Enter is left for the second prompt.
  f.machine.console.type("q").esc().enter();
  // Both answers start as the opposite of what is expected, so a prompt that never returned would
  // fail the checks.
  DiskAnswer first = DiskAnswer::kRetry;
  DiskAnswer second = DiskAnswer::kGiveUp;
  f.run([&](Program& p) {
    p.settings.storeDataPath("B:\\STOCKS\\");
    p.screen.locate(22, 1);
    p.screen.print("old text");
    first = askForDiskette(p);
    second = askForDisketteAtRow24(p);
  });
  EXPECT_EQ(first, DiskAnswer::kGiveUp);
  EXPECT_EQ(second, DiskAnswer::kRetry);
  const TextScreen& prompt = f.wait(0);
  // Row 22 held "old text" before the call, so a blank here proves the clearing.
  EXPECT_EQ(f.rowAt(prompt, 22), "");
  EXPECT_EQ(f.rowAt(prompt, 23), "Insert the correct DATA diskette in drive B and close the door or latch.");
  EXPECT_EQ(f.rowAt(prompt, 24), "Press Enter to continue, or Esc to cancel.");
  EXPECT_EQ(f.rowAt(f.wait(1), 25), "Wrong key pressed, try again.");
  // The prompt rows are blank again once the question is answered.
  EXPECT_EQ(f.row(23), "");
  EXPECT_EQ(f.row(24), "");
}

TEST(DiskErrorText, OneMessagePerTrappedCode) {
  struct Case {
    int code;
    const char* text;
  };
  // Codes 53 and 25 have no text of their own, so a caller must be ready for an empty result.
  const Case cases[] = {{71, "Disk drive not ready."},
                        {61, "Data disk is full!"},
                        {67, "Diskette directory is full!"},
                        {70, "Disk write protected-don't use original!"},
                        {76, "Invalid disk drive / can't find sub-dir."},
                        {53, ""},
                        {25, ""}};
  for (const Case& c : cases) EXPECT_EQ(diskErrorText(c.code), c.text) << c.code;
}

TEST(FatalReport, FillsRows19To24AndOnlyEscLeaves) {
  ProgramFixture f;
  f.machine.console.enter().esc();
  EXPECT_FALSE(f.run([](Program& p) {
    // A mark in the last cell of row 24 shows how far the report's blanking reaches.
    p.screen.locate(24, 80);
    p.screen.print("#");
    reportFatalError(p, 71, 1234);
  }));
  const TextScreen& report = f.wait(0);
  // Full 80-column rows are compared here, so the trailing blanks count too.
  EXPECT_EQ(report.rowText(19), std::string(80, ' '));
  EXPECT_EQ(report.rowText(20),
            "PROGRAM QKMMENU2.54 ENDED ABNORMALLY DUE TO RUN TIME ERROR  71  AT LINE  1234.  ");
  EXPECT_EQ(report.rowText(21),
            "IF YOU HAVE A PRINTER, TAKE A SCREEN DUMP BY PRESSING THE SHIFT AND PRTSC KEYS  ");
  EXPECT_EQ(report.rowText(22),
            "SIMULTANEOUSLY.  THEN PRESS THE ESC KEY TO GO BACK TO DOS.  NOTIFY THE AUTHOR.  ");
  EXPECT_EQ(report.rowText(23), std::string(80, ' '));
  // Blanking stops at column 79, which leaves the mark in place.
  EXPECT_EQ(report.rowText(24), std::string(79, ' ') + "#");
  // The cursor rests just behind the last full stop of row 22, which stands in column 78.
  EXPECT_EQ(report.cursorRow(), 22);
  EXPECT_EQ(report.cursorColumn(), 79);
  // Enter was a wrong key; the message stays while the report waits.
  EXPECT_EQ(f.rowAt(f.wait(1), 25), "Wrong key pressed, try again.");
  ASSERT_TRUE(f.end);
  EXPECT_EQ(f.end->exitCode, 2);
  EXPECT_NE(f.end->message.find("ERROR  71  AT LINE  1234."), std::string::npos);
  EXPECT_NE(f.machine.readFile("QKERRORS.LOG").find("QKMMENU2.54"), std::string::npos);
  // quitToDos: a cleared white-on-black screen.
  EXPECT_EQ(f.row(20), "");
}

TEST(StartProgram, MissingFileAndDriveNotReadyOfferRetryAndDos) {
  struct Case {
    int code;
    const char* message;
  };
  for (const Case c : {Case{53, "File QKADDEL2.EXE missing from prog.disk"}, Case{71, "Disk drive not ready."}}) {
    ProgramFixture f;
    // The fault hits the first start only; Enter then makes a second attempt that succeeds, hence
    // two attempts and a started program.
    f.machine.faults.add({FileOperation::kStartProgram, c.code});
    f.machine.console.enter();
    EXPECT_FALSE(f.run([](Program& p) { startProgram(p, "QKADDEL2"); }));
    EXPECT_EQ(f.machine.programs.attempts().size(), 2u) << c.code;
    EXPECT_EQ(f.machine.programs.started(), "QKADDEL2") << c.code;
    const TextScreen& prompt = f.wait(0);
    EXPECT_EQ(f.rowAt(prompt, 22), "") << c.code;
    EXPECT_EQ(f.rowAt(prompt, 23), "Make sure you have inserted the correct diskette.") << c.code;
    EXPECT_EQ(f.rowAt(prompt, 24), "Press Enter to continue, or Esc to return to DOS.") << c.code;
    EXPECT_EQ(f.rowAt(prompt, 25), c.message) << c.code;
    // The loading line was blank during the prompt, so seeing it now shows the retry drew it
    // again.
    EXPECT_EQ(f.row(22), "One moment please, loading program ...") << c.code;
  }
  ProgramFixture g;
  // Here the program is really absent instead of a fault being injected, and Esc leaves with exit
  // code 0 and nothing started.
  g.machine.programs.uninstall("QKPORTA2");
  g.machine.console.esc();
  EXPECT_FALSE(g.run([](Program& p) { startProgram(p, "QKPORTA2"); }));
  EXPECT_EQ(g.rowAt(g.wait(0), 25), "File QKPORTA2.EXE missing from prog.disk");
  EXPECT_EQ(g.machine.programs.started(), "");
  EXPECT_EQ(g.end->exitCode, 0);
  EXPECT_EQ(g.row(25), "");
}

}  // namespace
}  // namespace qk
