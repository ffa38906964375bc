/*
 * Runs the master menu on a fake machine and checks the screens it shows, the settings file it
 * leaves and the program it starts. Keys are queued before the run, because the run is over when
 * the entry call returns; the screens are then read back by number. Wait 0 is the screen before
 * the first key, later numbers follow the keys, and -1 is the last. The settings file carries
 * state both ways: its option and path shape the menu, and its command letter is handed to the
 * next program.
 */
#include "menu/master_menu.h"

#include <gtest/gtest.h>

#include "tests/program_fixture.h"

namespace qk {
namespace {

using testing::ProgramFixture;
using testing::settingsBytes;

class MasterMenu : public ::testing::Test {
 protected:
  ProgramFixture f;
  // Overwrites the settings file and then runs the menu to its end, so keys, folders and faults
  // must be set up before this call. A test that needs a damaged settings file cannot use it.
  void start(char letter = '@', std::string_view path = "", char option = 'V', char scheme = '0') {
    f.machine.writeFile("QKSETUP2.CTL", settingsBytes(letter, path, option, scheme));
    f.runEntry(menu::runMasterMenu);
  }
  std::string settingsOnDisk() { return f.machine.readFile("QKSETUP2.CTL"); }
  const TextScreen& menuScreen() { return f.wait(0); }
  std::string rowOf(const TextScreen& s, int row) { return f.rowAt(s, row); }
  void expectInvalidPathDialogue();
};

TEST_F(MasterMenu, DrawsEveryTextAtItsRowAndColumn) {
  start('@', "", 'V');
  const TextScreen& s = menuScreen();
  EXPECT_EQ(rowOf(s, 4), "KARVELON SYSTEM            RELEASE 2.54            MASTER MENU SCREEN");
  EXPECT_EQ(rowOf(s, 5), std::string(75, '-'));
  EXPECT_EQ(rowOf(s, 6), "W = update the current prices only, for all stocks which are tracked WEEKLY");
  EXPECT_EQ(rowOf(s, 7), "");
  EXPECT_EQ(rowOf(s, 8), "D = update the current prices only, for all stocks which are tracked  DAILY");
  EXPECT_EQ(rowOf(s, 10), "A = Add/delete/change a stock, or select a stock for data input or graphics");
  EXPECT_EQ(rowOf(s, 12), "S = Specify the path (disk drive and/or            V = Video display option");
  EXPECT_EQ(rowOf(s, 13), "    sub-directory) for data files.  The            H = Help screen display");
  EXPECT_EQ(rowOf(s, 14), "    path is now the default directory.             Q = Quit, return to DOS");
  EXPECT_EQ(rowOf(s, 15), std::string(75, '-'));
  EXPECT_EQ(rowOf(s, 21), "");
  EXPECT_EQ(rowOf(s, 24), "Press appropriate key for required function:");
  EXPECT_EQ(s.cursorRow(), 24);
  // The prompt is 44 characters long, so the cursor waits right after it.
  EXPECT_EQ(s.cursorColumn(), 45);
  EXPECT_TRUE(s.cursorVisible());
  // Colours of scheme 0: letters and dashes in highlight, text in text, the path in the block.
  EXPECT_EQ(s.cell(6, 1).colourNumber(), 15);
  EXPECT_EQ(s.cell(6, 2).colourNumber(), 7);
  EXPECT_EQ(s.cell(5, 1).colourNumber(), 15);
  // The block covers the path text with one blank on either side: 22 characters make columns 16 to
  // 39.
  EXPECT_EQ(s.cell(14, 16).background(), 7);
  EXPECT_EQ(s.cell(14, 39).background(), 7);
  EXPECT_EQ(s.cell(14, 40).background(), 0);
}

// Option M adds an item and spreads the right-hand list over rows 12, 14 and 16, which moves the
// lower dashes from row 15 to 17. Option X drops the V item, and the two left over start one
// column further right, at 53.
TEST_F(MasterMenu, RightHandItemsFollowTheOptionLetter) {
  start('@', "", 'M');
  const TextScreen& s = menuScreen();
  EXPECT_EQ(s.text(12, 52, 24), "V = Video display option");
  EXPECT_EQ(s.text(14, 52, 23), "H = Help screen display");
  EXPECT_EQ(rowOf(s, 16), "M = Market value analysis for portfolio            Q = Quit, return to DOS");
  EXPECT_EQ(rowOf(s, 17), std::string(75, '-'));

  ProgramFixture plain;
  plain.machine.writeFile("QKSETUP2.CTL", settingsBytes('@', "", 'X'));
  plain.runEntry(menu::runMasterMenu);
  EXPECT_EQ(plain.wait(0).text(12, 53, 23), "H = Help screen display");
  EXPECT_EQ(plain.wait(0).text(14, 53, 23), "Q = Quit, return to DOS");
  EXPECT_EQ(plain.wait(0).text(12, 52, 1), " ");
}

TEST_F(MasterMenu, DriveInThePathShowsTheDisketteNotice) {
  start('@', "C:\\MUTFUNDS\\");
  const TextScreen& s = menuScreen();
  EXPECT_EQ(s.text(14, 16, 14), " C:\\MUTFUNDS\\ ");
  EXPECT_EQ(rowOf(s, 21), "It is OK to switch data diskettes now.  DO NOT switch data diskettes at any");
  EXPECT_EQ(rowOf(s, 22), "other time, unless you are specifically instructed by the program to do so.");
  EXPECT_EQ(rowOf(s, 23), "WARNING: Failure to heed this rule will result in damage to the index file!");
  EXPECT_EQ(s.cell(23, 1).colourNumber(), 15);  // error 31 without the blink bit
  // The highlight covers only the eight characters of the word WARNING and its colon.
  EXPECT_EQ(s.cell(23, 9).colourNumber(), 7);

  // A path with a folder but no drive brings no diskette notice.
  ProgramFixture mother;
  mother.machine.writeFile("QKSETUP2.CTL", settingsBytes('@', "\\MOTHER\\"));
  mother.runEntry(menu::runMasterMenu);
  EXPECT_EQ(mother.rowAt(mother.wait(0), 21), "");
}

TEST_F(MasterMenu, QuitWritesNothingPendingAndClearsTheScreen) {
  f.machine.console.type("q");
  // The run starts with a command letter in the file; byte 14 must be back to '@' after quitting,
  // with no program tried.
  start('A');
  ASSERT_TRUE(f.end);
  EXPECT_EQ(f.end->exitCode, 0);
  EXPECT_EQ(settingsOnDisk()[14], '@');
  EXPECT_EQ(f.machine.programs.attempts().size(), 0u);
  EXPECT_EQ(f.machine.console.lastShown().rowText(4), std::string(80, ' '));
}

TEST_F(MasterMenu, CommandsHandOverTheirLetterToTheirProgram) {
  struct Case {
    const char* key;
    char option;
    char letter;
    const char* program;
  };
  // W and D start the same program, so the stored letter is what tells them apart. It is stored as
  // a capital whichever case was typed. The path names a drive so that the diskette notice is on
  // row 21 first, which gives the check that it was cleared something to find.
  const Case cases[] = {{"a", 'V', 'A', "QKADDEL2"}, {"A", 'V', 'A', "QKADDEL2"},
                        {"w", 'V', 'W', "QKTRANS2"}, {"D", 'V', 'D', "QKTRANS2"},
                        {"m", 'M', 'M', "QKPORTA2"}};
  for (const Case& c : cases) {
    ProgramFixture g;
    g.machine.writeFile("QKSETUP2.CTL", settingsBytes('@', "B:", c.option));
    g.machine.console.type(c.key);
    g.runEntry(menu::runMasterMenu);
    EXPECT_EQ(g.machine.programs.started(), c.program) << c.key;
    EXPECT_EQ(g.machine.readFile("QKSETUP2.CTL"), settingsBytes(c.letter, "B:", c.option)) << c.key;
    EXPECT_EQ(g.rowAt(g.machine.console.lastShown(), 22), "One moment please, loading program ...");
    EXPECT_EQ(g.rowAt(g.machine.console.lastShown(), 21), "") << "the notice is cleared";
  }
}

TEST_F(MasterMenu, OptionalCommandsAndOtherKeysAreWrongKeys) {
  f.machine.console.type("v").type("m").type("5").pressExtended(scan::kUp).pressExtended(scan::kF1);
  // With option X neither V nor M is offered, so both are refused like the digit and the extended
  // keys.
  start('@', "", 'X');
  for (int wait = 1; wait <= 5; ++wait) {
    EXPECT_EQ(rowOf(f.wait(wait), 25), "Wrong key pressed, try again.") << wait;
    EXPECT_EQ(f.wait(wait).cursorColumn(), 45) << wait;
  }
  EXPECT_TRUE(f.machine.programs.attempts().empty());
}

TEST_F(MasterMenu, MissingProgramRetriesOnEnterAndReturnsToDosOnEsc) {
  f.machine.programs.uninstall("QKPORTA2");
  // M makes the first try, Enter the second, and Esc gives up with exit code 0.
  f.machine.console.type("m").enter().esc();
  start('@', "", 'M');
  EXPECT_EQ(f.machine.programs.attempts().size(), 2u);
  EXPECT_EQ(rowOf(f.wait(1), 25), "File QKPORTA2.EXE missing from prog.disk");
  EXPECT_EQ(rowOf(f.wait(1), 23), "Make sure you have inserted the correct diskette.");
  EXPECT_EQ(f.end->exitCode, 0);
  // The settings were written once, before the first try.
  EXPECT_EQ(settingsOnDisk()[14], 'M');
}

TEST_F(MasterMenu, DriveNotReadyAtTheStartOffersTheSamePrompt) {
  // The fault strikes one start only, so the try after Enter succeeds.
  f.machine.faults.add({FileOperation::kStartProgram, 71});
  f.machine.console.type("w").enter();
  start();
  EXPECT_EQ(rowOf(f.wait(1), 25), "Disk drive not ready.");
  EXPECT_EQ(f.machine.programs.started(), "QKTRANS2");
}

TEST_F(MasterMenu, HelpShowsTheFileThenRedrawsOrReportsItMissing) {
  f.machine.writeFile("QKMMENU2.HLP", "Master menu help\r\n");
  f.machine.console.type("h").esc().type("q");
  start();
  EXPECT_EQ(rowOf(f.wait(1), 1), "Master menu help");
  EXPECT_EQ(rowOf(f.wait(2), 4).substr(0, 15), "KARVELON SYSTEM");

  ProgramFixture bonus;
  bonus.machine.writeFile("QKSETUP2.CTL", settingsBytes('@', "", 'M'));
  // With option M this file is present but must not be shown: the menu stays up and reports that
  // help is not available.
  bonus.machine.writeFile("QKMMENU2.HLP", "wrong file\r\n");
  bonus.machine.console.type("H");
  bonus.runEntry(menu::runMasterMenu);
  EXPECT_EQ(bonus.rowAt(bonus.wait(1), 25), "Help screen not available.");
  EXPECT_EQ(bonus.rowAt(bonus.wait(1), 24), "Press appropriate key for required function:");
  EXPECT_EQ(bonus.rowAt(bonus.wait(1), 4).substr(0, 15), "KARVELON SYSTEM");
}

TEST_F(MasterMenu, SpecifyPathWithAnIndexRedrawsFromThePath) {
  std::string index(64 * 4, '\0');  // the header and three entries
  index.replace(0, 4, "QKX2");
  index[8] = 3;  // three securities
  f.machine.makeFolder("STOCKS");
  f.machine.writeFile("STOCKS/INDEXFIL.QKX", index);
  // The path is typed in small letters but shown and stored in capitals. As an index is found
  // there, the command letter stays '@' and no program is started.
  f.machine.console.type("s").type("\\stocks\\").enter().type("q");
  start();
  const TextScreen& after = f.wait(-1);
  EXPECT_EQ(after.text(14, 16, 10), " \\STOCKS\\ ");
  EXPECT_EQ(rowOf(after, 21), "");
  EXPECT_EQ(settingsOnDisk(), settingsBytes('@', "\\STOCKS\\"));
}

TEST_F(MasterMenu, SpecifyPathWithoutAnIndexGoesOnToStockSelect) {
  f.machine.makeFolder("empty");
  f.machine.console.type("s").type("\\EMPTY\\").enter();
  start();
  EXPECT_EQ(f.machine.programs.started(), "QKADDEL2");
  EXPECT_EQ(settingsOnDisk(), settingsBytes('A', "\\EMPTY\\"));
  // The menu must not create the index itself. Both spellings are checked, since the folder was
  // made in small letters and the path stored in capitals.
  EXPECT_FALSE(f.machine.fileExists("empty/INDEXFIL.QKX"));
  EXPECT_FALSE(f.machine.fileExists("EMPTY/INDEXFIL.QKX"));
}

TEST_F(MasterMenu, SpecifyPathThenEscLeavesThePathAndClearsTheDialogue) {
  // The half-typed drive is dropped on Esc, and the stored path stays.
  f.machine.console.type("s").type("B:").esc().type("q");
  start('@', "\\MOTHER\\");
  const TextScreen& after = f.wait(-1);
  for (int row = 21; row <= 23; ++row) EXPECT_EQ(rowOf(after, row), "") << row;
  EXPECT_EQ(rowOf(after, 24), "Press appropriate key for required function:");
  EXPECT_EQ(settingsOnDisk(), settingsBytes('@', "\\MOTHER\\"));
}

TEST_F(MasterMenu, InvalidStoredPathLeadsStraightToTheDialogue) {
  std::string settings = settingsBytes();
  // Byte 15 gives the path length as 57 less the code: '9' (57) is an empty path, and '-' (45) is
  // one of 12 characters.
  settings[15] = '-';  // a path of 12 characters that starts with a blank
  f.machine.writeFile("QKSETUP2.CTL", settings);
  expectInvalidPathDialogue();
}

TEST_F(MasterMenu, PathStartCode56IsInvalidWhateverStandsThere) {
  std::string settings = settingsBytes();
  settings[15] = '8';  // code 56: a path of one character
  // Fills the one place the path covers, so that a blank there cannot be the reason for the
  // refusal.
  settings[55] = 'X';
  f.machine.writeFile("QKSETUP2.CTL", settings);
  expectInvalidPathDialogue();
}

// The caller writes the damaged settings first. The entry is run directly, because start() would
// replace them.
void MasterMenu::expectInvalidPathDialogue() {
  f.machine.console.esc().enter().type("q");
  f.runEntry(menu::runMasterMenu);
  EXPECT_EQ(rowOf(f.wait(0), 25), "No drive or sub-directory specified.");
  EXPECT_EQ(rowOf(f.wait(0), 21).substr(0, 53), "Which disk drive and/or sub-directory for data files?");
  // Esc is refused while the stored path is invalid; Enter alone takes the default directory
  // and the menu is drawn with it.
  EXPECT_EQ(rowOf(f.wait(1), 25), "No drive or sub-directory specified.");
  EXPECT_EQ(rowOf(f.wait(2), 14).substr(0, 38), "    path is now the default directory.");
  EXPECT_EQ(rowOf(f.wait(2), 21), "");
  EXPECT_TRUE(f.machine.programs.attempts().empty());
  EXPECT_EQ(settingsOnDisk()[15], '9');
}

TEST_F(MasterMenu, HandOverLetterITestsThePathOnceAndEscKeepsIt) {
  // The drive exists, so only the missing folder makes the path fail.
  f.machine.mapDrive('B', "floppy");
  f.machine.console.type("\b").esc().type("q");
  start('I', "B:\\GONE\\");
  // The directory is not there: the dialogue follows the message.
  EXPECT_EQ(rowOf(f.wait(0), 25), "Invalid disk drive / can't find sub-dir.");
  EXPECT_EQ(rowOf(f.wait(0), 21).substr(0, 5), "Which");
  // Esc with a well-formed stored path reaches the menu, without a second test.
  EXPECT_EQ(rowOf(f.wait(2), 24), "Press appropriate key for required function:");
  EXPECT_EQ(rowOf(f.wait(2), 25), "");
  EXPECT_EQ(settingsOnDisk(), settingsBytes('@', "B:\\GONE\\"));
}

TEST_F(MasterMenu, VideoOptionChangesTheSchemeAndRedrawsInIt) {
  f.machine.console.type("v").type("9").enter().enter().type("q");
  start();
  const TextScreen& menu = f.wait(-1);
  EXPECT_EQ(rowOf(menu, 4).substr(0, 15), "KARVELON SYSTEM");
  EXPECT_EQ(menu.cell(4, 1).foreground(), 2);  // green on black
  // The highlight was 15 in scheme 0, so the redraw used the new scheme, which is also saved.
  EXPECT_EQ(menu.cell(6, 1).colourNumber(), 14);
  EXPECT_EQ(settingsOnDisk(), settingsBytes('@', "", 'V', '9', '1'));
}

}  // namespace
}  // namespace qk
