/*
 * Checks how a program reads, validates and writes back its settings record, how it reacts to disk
 * errors on the way, and how the stored scheme digit becomes screen colours. A test puts a
 * settings file on the fake machine, queues faults and keys, and then runs a routine through
 * ProgramFixture. A run that returns false means the program ended, and the end record then holds
 * the exit code and message. Reading also writes: the hand-over letter is kept in memory and
 * replaced by '@' on disk, so a read can fail at the commit as well.
 */
#include "common/screen/settings_file.h"
#include "common/screen/start_up.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <utility>

#include "tests/non_file_entries.h"
#include "tests/program_fixture.h"

namespace qk {
namespace {

using testing::ProgramFixture;
using testing::settingsBytes;

// The letter works once: 'W' is there for this run, but the '@' on disk keeps the next start from
// acting on it again. The data path has to survive that write-back unchanged.
TEST(ReadSettings, KeepsTheLetterInMemoryAndLeavesNothingPendingOnDisk) {
  ProgramFixture f;
  f.machine.writeFile("QKSETUP2.CTL", settingsBytes('W', "C:\\MUTFUNDS\\"));
  ASSERT_TRUE(f.run(readSettings));
  EXPECT_EQ(f.program().settings.handOverLetter(), 'W');
  EXPECT_EQ(f.program().settings.dataPath(), "C:\\MUTFUNDS\\");
  const std::string onDisk = f.machine.readFile("QKSETUP2.CTL");
  EXPECT_EQ(onDisk, settingsBytes('@', "C:\\MUTFUNDS\\"));
}

TEST(ReadSettings, MissingEmptyOrInvalidFileEndsAtOnceAndChangesNothing) {
  struct Case {
    const char* name;
    std::optional<std::string> contents;  // nullopt: no file
  };
  // Each bad record differs from a valid one in a single byte, so a failure points at one check:
  // offset 14 is the hand-over letter, offset 3 the last character of the "QKC2" tag.
  std::string lowerLetter = settingsBytes();
  lowerLetter[14] = 'w';
  std::string digit = settingsBytes();
  digit[14] = '5';
  std::string blank = settingsBytes();
  blank[14] = ' ';
  std::string wrongTag = settingsBytes();
  wrongTag[3] = '3';
  const Case cases[] = {{"missing", std::nullopt}, {"empty", std::string()},
                        {"lower-case letter", lowerLetter}, {"digit", digit},
                        {"blank", blank}, {"wrong tag", wrongTag}, {"short", std::string("QKC2")}};
  for (const Case& c : cases) {
    ProgramFixture f;
    if (c.contents) f.machine.writeFile("QKSETUP2.CTL", *c.contents);
    EXPECT_FALSE(f.run(startUp)) << c.name;
    // The end record is dereferenced below, so a run that did not end must stop the test here.
    ASSERT_TRUE(f.end) << c.name;
    EXPECT_EQ(f.end->exitCode, 1) << c.name;
    EXPECT_FALSE(f.end->message.empty()) << c.name;
    // Nothing was shown: a cleared white-on-black screen, no wait for a key.
    EXPECT_EQ(f.row(1), "") << c.name;
    EXPECT_EQ(f.screen().cell(1, 1).attribute, 0x07) << c.name;
    EXPECT_TRUE(f.machine.console.waits().empty()) << c.name;
    // A missing and an empty file both leave no file behind. A file with invalid contents keeps
    // every byte, so no '@' may be written into it.
    if (!c.contents || c.contents->empty()) {
      EXPECT_FALSE(f.machine.fileExists("QKSETUP2.CTL")) << c.name;
    } else {
      EXPECT_EQ(f.machine.readFile("QKSETUP2.CTL"), *c.contents) << c.name;
    }
  }
}

// A folder, a pipe or a device named QKSETUP2.CTL is no settings file: the program ends at once
// as without one, and the entry stays.
TEST(ReadSettings, ASettingsFileThatIsNoRegularFileIsMissing) {
  for (const testing::NonFileEntry& kind : testing::kNonFileEntries) {
    SCOPED_TRACE(kind.what);
    ProgramFixture f;
    const std::string path = f.machine.directory() + "/QKSETUP2.CTL";
    kind.place(path);
    EXPECT_FALSE(f.run(startUp));
    ASSERT_TRUE(f.end);
    EXPECT_NE(f.end->message.find("QKSETUP2.CTL is missing"), std::string::npos) << f.end->message;
    // symlink_status looks at the entry itself and does not follow a link, so this shows that the
    // entry was not removed; the next check shows that no regular file took its place.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(path)));
    EXPECT_FALSE(std::filesystem::is_regular_file(path));
  }
}

// Every program's start removes what killed writes left in its data folder; a temporary file
// newer than the start belongs to a write under way and stays.
TEST(StartUp, RemovesStaleTemporaryFilesOfTheDataFolder) {
  ProgramFixture f;
  const std::string data = f.machine.mapDrive('B', "data") + "/";
  f.machine.writeFile("QKSETUP2.CTL", settingsBytes('@', "B:\\"));
  const auto now = std::filesystem::file_time_type::clock::now();
  for (const auto& [name, time] : {std::pair{".DIBM.QKP.tmp", now - std::chrono::hours(1)},
                                   std::pair{".INDEXFIL.QKX.tmp", now + std::chrono::hours(1)}}) {
    // The stream is a temporary that closes at the end of this statement. Were it still open, its
    // later flush would renew the file time set on the next line.
    std::ofstream(data + name) << "partial";
    std::filesystem::last_write_time(data + name, time);
  }
  ASSERT_TRUE(f.run(startUp));
  EXPECT_FALSE(std::filesystem::exists(data + ".DIBM.QKP.tmp"));
  EXPECT_TRUE(std::filesystem::exists(data + ".INDEXFIL.QKX.tmp"));
}

TEST(ReadSettings, CreateErrorsAtTheOpenEndWithoutAWord) {
  // These codes end the program with exit code 1 and no key wait, unlike 71, which prompts.
  for (const int code : {61, 67, 70}) {
    ProgramFixture f;
    f.machine.faults.add({FileOperation::kOpenRandom, code});
    EXPECT_FALSE(f.run(readSettings));
    EXPECT_EQ(f.end->exitCode, 1) << code;
    EXPECT_TRUE(f.machine.console.waits().empty()) << code;
  }
}

// Drive not ready at the open, the length, the read or the write-back: the message, the row-24
// prompt, Enter tries again from the open; Esc returns to DOS.
TEST(ReadSettings, DriveNotReadyPromptsThenRetriesOrReturnsToDos) {
  // After a failed commit the retry must still find 'A'. It reads the file again from the open, so
  // a '@' already left there would have lost the letter.
  for (const FileOperation operation : {FileOperation::kOpenRandom, FileOperation::kFileLength, FileOperation::kRead,
                                        FileOperation::kCommit}) {
    ProgramFixture f;
    f.machine.writeFile("QKSETUP2.CTL", settingsBytes('A'));
    f.machine.faults.add({operation, 71});
    f.machine.console.enter();
    ASSERT_TRUE(f.run(readSettings));
    EXPECT_EQ(f.program().settings.handOverLetter(), 'A');
    EXPECT_EQ(f.machine.readFile("QKSETUP2.CTL"), settingsBytes('@'));
    const TextScreen& prompt = f.wait(0);
    EXPECT_EQ(f.rowAt(prompt, 25), "Disk drive not ready.");
    EXPECT_EQ(f.rowAt(prompt, 24), "Press Enter to continue, or Esc to return to DOS.");
    // The prompt has 49 characters, so the cursor stands right behind it in column 50.
    EXPECT_EQ(prompt.cursorColumn(), 50);
    // Shown in scheme 0 although the settings had not been read yet.
    EXPECT_EQ(prompt.cell(24, 7).colourNumber(), 15);
    EXPECT_EQ(prompt.cell(25, 1).colourNumber(), 31);
  }
  ProgramFixture g;
  g.machine.writeFile("QKSETUP2.CTL", settingsBytes('A'));
  g.machine.faults.add({FileOperation::kOpenRandom, 71});
  g.machine.console.esc();
  EXPECT_FALSE(g.run(readSettings));
  // Returning to DOS by choice is no failure, hence code 0, and the letter stays on disk for the
  // next start.
  EXPECT_EQ(g.end->exitCode, 0);
  EXPECT_EQ(g.machine.readFile("QKSETUP2.CTL"), settingsBytes('A'));
}

TEST(WriteSettings, RetriesAfterDriveNotReadyWithTheSameContents) {
  for (const FileOperation operation : {FileOperation::kOpenRandom, FileOperation::kCommit}) {
    ProgramFixture f;
    f.machine.writeFile("QKSETUP2.CTL", settingsBytes());
    // The wrong key x must neither retry nor end the program; wait 1 shows the complaint, and
    // Enter then retries.
    f.machine.console.type("x").enter();
    ASSERT_TRUE(f.run([&](Program& p) {
      readSettings(p);
      p.settings.setHandOverLetter('A');
      p.settings.storeDataPath("B:");
      // Reading has already used this operation, so the fault is set for the next call, counted
      // from the calls made so far. Added before readSettings, it would need a fixed number
      // instead.
      f.machine.faults.add({operation, 71, f.machine.faults.calls(operation) + 1});
      writeSettings(p);
    }));
    EXPECT_EQ(f.machine.readFile("QKSETUP2.CTL"), settingsBytes('A', "B:"));
    EXPECT_EQ(f.rowAt(f.wait(1), 25), "Wrong key pressed, try again.");
  }
}

TEST(WriteSettings, UnexpectedErrorGoesToTheFatalReport) {
  ProgramFixture f;
  f.machine.writeFile("QKSETUP2.CTL", settingsBytes());
  f.machine.console.esc();
  EXPECT_FALSE(f.run([&](Program& p) {
    readSettings(p);
    f.machine.faults.add({FileOperation::kCommit, 61, f.machine.faults.calls(FileOperation::kCommit) + 1});
    writeSettings(p);
  }));
  // The expected text is 58 characters long; what follows it on the row is not compared.
  EXPECT_EQ(f.rowAt(f.wait(0), 20).substr(0, 58),
            "PROGRAM QKMMENU2.54 ENDED ABNORMALLY DUE TO RUN TIME ERROR");
  EXPECT_EQ(f.end->exitCode, 2);
  EXPECT_EQ(f.machine.readFile("QKSETUP2.CTL"), settingsBytes());
}

TEST(SettingsRecord, PathStartMarksTheLengthAndOnlyValidCodesGiveAPath) {
  SettingsRecord record(settingsBytes());
  record.storeDataPath("C:\\ABCDEFGH\\IJKLMNOP\\QR\\");  // 24 characters
  // The code is the character with the value 57 minus the path length, as the path is stored to
  // end at a fixed place: 24 characters give 33, '!'; 2 give 55, '7'; none give 57, '9'.
  EXPECT_EQ(record.at(16), '!');
  EXPECT_EQ(record.dataPath(), "C:\\ABCDEFGH\\IJKLMNOP\\QR\\");
  record.storeDataPath("B:");
  EXPECT_EQ(record.at(16), '7');
  EXPECT_EQ(record.bytes().substr(54, 2), "B:");
  record.storeDataPath("");
  EXPECT_EQ(record.at(16), '9');
  EXPECT_EQ(record.dataPath(), "");
  // By the same count 56 would mean a path of one character, which is refused.
  record.set(16, '8');  // code 56: no path
  EXPECT_EQ(record.dataPath(), "");
}

TEST(ApplyTextScheme, DigitsSelectTheirSchemeAndAnythingElseIsSchemeZero) {
  struct Case {
    char digit;
    int background;
    int text;
    int error;
  };
  // The colon directly follows '9' in ASCII and the blank lies below '0', so both ends of the
  // digit range are tested.
  const Case cases[] = {{'0', 0, 7, 31}, {'1', 7, 0, 16}, {'9', 0, 2, 28},
                        {'A', 0, 7, 31}, {' ', 0, 7, 31}, {':', 0, 7, 31}};
  for (const Case& c : cases) {
    ProgramFixture f;
    f.run([&](Program& p) {
      p.settings.setTextScheme(c.digit);
      applyTextScheme(p);
    });
    EXPECT_EQ(f.program().colours.background, c.background) << c.digit;
    EXPECT_EQ(f.program().colours.text, c.text) << c.digit;
    EXPECT_EQ(f.program().colours.error, c.error) << c.digit;
  }
}

}  // namespace
}  // namespace qk
