/*
 * Checks the syntax rules and the stored-path test directly from tables of paths, then plays the
 * path dialogue with scripted keys. A dialogue test sets up folders, files, faults and the whole
 * key sequence first, because the dialogue runs through in one call; the recorded screens, the
 * settings and the entry count are read afterwards. Screens are counted by key wait from 0, so
 * wait(n) is the screen after n keys have been taken.
 */
#include "menu/data_path.h"

#include <gtest/gtest.h>

#include "tests/program_fixture.h"

namespace qk {
namespace {

using testing::ProgramFixture;

TEST(DataPathSyntax, EachRuleGivesItsMessage) {
  struct Case {
    const char* path;
    const char* message;  // nullptr: accepted
  };
  // The accepted and refused paths stand on both sides of a limit: drive Y passes and Z does not,
  // a name of 8 characters passes and one of 9 does not.
  const Case cases[] = {
      {"", nullptr},
      {"B:", nullptr},
      {"C:\\", nullptr},
      {"C:\\MUTFUNDS\\", nullptr},
      {"\\MOTHER\\", nullptr},
      {"C:\\QK\\STOCKS\\", nullptr},
      {"Y:\\12345678\\", nullptr},
      {"B", "Improper disk drive specifier"},
      {"Z:", "Improper disk drive specifier"},
      {"1:", "Improper disk drive specifier"},
      {":B", "Improper disk drive specifier"},
      {"BB:", "Improper disk drive specifier"},
      {"\\", "Improper sub-directory syntax"},
      {"C:MUTFUNDS", "Improper sub-directory syntax"},
      {"C:\\MUTFUNDS", "Improper sub-directory syntax"},
      {"C:\\123456789\\", "Improper sub-directory syntax"},
      {"C:\\\\", "Improper sub-directory syntax"},
      {"\\A\\\\", "Improper sub-directory syntax"},
      {"C:\\MUT.FND\\", "Invalid characters in sub-dir. name"},
      {"\\MY-DIR\\", "Invalid characters in sub-dir. name"},
      {"\\MY DIR\\", "Invalid characters in sub-dir. name"},
  };
  for (const Case& c : cases) {
    const char* message = menu::dataPathSyntaxError(c.path);
    // Acceptance is a null pointer, so it is compared as a pointer; the message is streamed only
    // on failure, when it is not null.
    if (c.message)
      EXPECT_STREQ(message, c.message) << c.path;
    else
      EXPECT_EQ(message, nullptr) << c.path << ": " << message;
  }
}

// The stored path may stay when there is none, or when its first character code, read as
// unsigned, is not below "A".
TEST(StoredPathValid, FirstCharacterCodeReadUnsigned) {
  struct Case {
    const char* path;
    bool valid;
  };
  // "@" is 64, just below "A" at 65. The codes 0x80 and 0xC7 would be negative in a signed char
  // and so wrongly fall below "A".
  const Case cases[] = {
      {"", true},          {"B:", true},  {"\\MOTHER\\", true}, {"\xC7:\\", true},
      {"\x80\\", true}, {"9:", false}, {"@:", false},        {" :", false},
  };
  for (const Case& c : cases) {
    const SettingsRecord settings(testing::settingsBytes('@', c.path));
    EXPECT_EQ(menu::storedPathValid(settings), c.valid) << c.path;
  }
}

class AskDataPath : public ::testing::Test {
 protected:
  ProgramFixture f;
  menu::MenuState menu;
  bool escPressed = false;
  // The keys must be queued before this call. The settings are replaced here, so a path stored
  // earlier would be lost; escPressed changes only if the dialogue returns.
  void ask() {
    f.run([&](Program& p) {
      p.settings = SettingsRecord(testing::settingsBytes());
      escPressed = menu::askDataPath(p, menu);
    });
  }
};

TEST_F(AskDataPath, StoresTheTypedPathInCapitalsRightAligned) {
  f.machine.makeFolder("MUTFUNDS");
  f.machine.console.type("c:\\mutfunds\\  ").enter();
  ask();
  const SettingsRecord& s = f.program().settings;
  EXPECT_FALSE(escPressed);
  // The two typed trailing blanks are not counted: 45 is the code of "-".
  EXPECT_EQ(s.at(16), '-');  // 57 minus 12
  EXPECT_EQ(s.dataPath(), "C:\\MUTFUNDS\\");
  // The path ends at the 24th character of this 32-byte stretch: 12 blanks, 12 characters of path,
  // then 8 blanks.
  EXPECT_EQ(s.bytes().substr(32, 32), std::string(12, ' ') + "C:\\MUTFUNDS\\" + std::string(8, ' '));
  EXPECT_EQ(menu.entryCount, 0);
  EXPECT_FALSE(f.machine.fileExists("MUTFUNDS/INDEXFIL.QKX"));
  // The dialogue's rows and the block at row 21, columns 54-79.
  const TextScreen& first = f.wait(0);
  EXPECT_EQ(first.text(21, 1, 53), "Which disk drive and/or sub-directory for data files?");
  EXPECT_EQ(f.rowAt(first, 24), "Or press the Enter key by itself if you want to use the default directory.");
  EXPECT_EQ(first.cell(21, 54).background(), 7);
  EXPECT_EQ(first.cell(21, 79).background(), 7);
}

TEST_F(AskDataPath, MissingDirectoryKeepsTheTextForCorrection) {
  f.machine.makeFolder("REAL");
  f.machine.console.type("\\NONE\\").enter().type("\b\b\b\b\bREAL\\").enter();
  ask();
  EXPECT_EQ(f.rowAt(f.wait(7), 25), "Invalid disk drive / can't find sub-dir.");
  EXPECT_EQ(f.wait(7).text(21, 55, 6), "\\NONE\\");
  EXPECT_EQ(f.program().settings.dataPath(), "\\REAL\\");
}

TEST_F(AskDataPath, SyntaxErrorThenEnterAloneTakesTheDefaultDirectory) {
  f.machine.console.type("Z:").enter().type("\b\b").enter();
  ask();
  EXPECT_EQ(f.rowAt(f.wait(3), 25), "Improper disk drive specifier");
  // 57 minus 0, the code of "9", stands for an empty path.
  EXPECT_EQ(f.program().settings.at(16), '9');
}

// The count of the index on the path; a damaged count (negative, or more entries than the file
// holds) counts none, and the index is left as it was.
TEST_F(AskDataPath, ReadsTheEntryCountOfTheIndexOnThePath) {
  struct Case {
    int count;
    int records;  // of 64 bytes, the header included
    int expected;
  };
  // 18 records are the header and 17 entries, which just holds a count of 17; 17 records hold only
  // 16. The negative count is refused although 111 entries are there.
  const Case cases[] = {{17, 18, 17}, {17, 17, 0}, {-1, 112, 0}, {0, 1, 0}};
  for (const Case& c : cases) {
    ProgramFixture run;
    menu::MenuState state;
    std::string index(static_cast<std::size_t>(64 * c.records), '\0');
    index.replace(0, 4, "QKX2");
    // The count goes in low byte first: 17 becomes 11 00 and -1 becomes FF FF in hexadecimal.
    index[8] = static_cast<char>(c.count & 0xff);
    index[9] = static_cast<char>((c.count >> 8) & 0xff);
    run.machine.makeFolder("DATA");
    run.machine.writeFile("DATA/indexfil.qkx", index);
    run.machine.console.type("\\DATA\\").enter();
    run.run([&](Program& p) {
      p.settings = SettingsRecord(testing::settingsBytes());
      menu::askDataPath(p, state);
    });
    EXPECT_EQ(state.entryCount, c.expected) << c.count << " in " << c.records;
    EXPECT_EQ(run.program().settings.dataPath(), "\\DATA\\") << c.count;
    EXPECT_EQ(run.machine.readFile("DATA/indexfil.qkx"), index) << c.count;
  }
}

TEST_F(AskDataPath, DriveNotReadyAsksForTheDisketteOfThatDrive) {
  f.machine.mapDrive('B', "floppy");
  // Open 1 looks for an interrupted change's record, open 2 is the index.
  f.machine.faults.add({FileOperation::kOpenRandom, 71, 2});
  // The first Enter confirms the path, the second answers the diskette prompt. The fault hits one
  // open only, so the retry succeeds and the path is stored.
  f.machine.console.type("B:").enter().enter();
  ask();
  EXPECT_EQ(f.rowAt(f.wait(3), 25), "Disk drive not ready.");
  EXPECT_EQ(f.rowAt(f.wait(3), 23), "Insert the correct DATA diskette in drive B and close the door or latch.");
  EXPECT_EQ(f.program().settings.dataPath(), "B:");
}

TEST_F(AskDataPath, EscAtTheDiskettePromptLeavesThePathUnchanged) {
  f.machine.mapDrive('B', "floppy");
  // Open 1 looks for an interrupted change's record, open 2 is the index.
  f.machine.faults.add({FileOperation::kOpenRandom, 70, 2});
  f.machine.console.type("B:").enter().esc();
  ask();
  // Code 70 at an open gives this text, not the write-protect message it has in the write trap.
  EXPECT_EQ(f.rowAt(f.wait(3), 25), "Wrong disk in drive, or missing file.");
  EXPECT_TRUE(escPressed);
  EXPECT_EQ(menu.entryCount, 0);
  // Still the length code of an empty path; a stored "B:" would have made it 55, "7".
  EXPECT_EQ(f.program().settings.at(16), '9');
}

TEST_F(AskDataPath, TwentyFifthCharacterGivesTheBlockLimitMessage) {
  // The path without the X is exactly 24 characters, so the X is the 25th key and wait(25) shows
  // it refused with the text intact. Esc then leaves the dialogue.
  f.machine.console.type("C:\\ABCDEFGH\\IJKLMNOP\\QR\\X").esc();
  ask();
  EXPECT_EQ(f.rowAt(f.wait(25), 25), "Can't move out of the input block");
  EXPECT_EQ(f.wait(25).text(21, 55, 24), "C:\\ABCDEFGH\\IJKLMNOP\\QR\\");
}

}  // namespace
}  // namespace qk
