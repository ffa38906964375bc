// The ways out of the data entry program while its history cannot be written: the write trap
// at X, Q and I (and at X and Q of the chart) ends with the history written or with the user's
// Yes at the give-up question, and then the key leaves as it would have. A data folder gone or
// replaced since the read is asked back for, and nothing is written anywhere else.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/data_file_fixture.h"
#include "tests/entry_test_fixture.h"

namespace qk {
namespace {

namespace fs = std::filesystem;
using testing::entryHistory;
using testing::EntryMachine;

constexpr char kSystemDriveInstruction[] = "Insert the correct diskette in the system drive and close the door.";

// The first key wait that shows `text` on row 25, or -1.
int firstWaitShowing(EntryMachine& m, std::string_view text) {
  const auto& waits = m.keys().waits();
  for (std::size_t i = 0; i < waits.size(); ++i)
    if (m.f.rowAt(waits[i], 25) == text) return static_cast<int>(i);
  return -1;
}

TEST(EntryLeave, AWriteGivenUpLeavesAsTheKeyWould) {
  struct Case {
    const char* what;
    bool chart;      // the key is pressed on the chart
    const char* key;
    const char* program;  // started after the key; "" when the program ends
    char letter;
  };
  const Case cases[] = {
      {"X", false, "x", "QKADDEL2", 'A'},
      {"Q", false, "q", "", '@'},
      {"I", false, "I", "QKTRANS2", 'I'},
      {"X of the chart", true, "X", "QKADDEL2", 'A'},
      {"Q of the chart", true, "q", "", '@'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EntryMachine m;
    m.writeIndex({m.ibm()});
    m.writeHistory(entryHistory(40, 40));
    const std::string before = m.f.machine.readFile("DIBM.QKP");
    // The data disk stays write-protected whatever the user does.
    m.f.machine.faults.add({FileOperation::kCommit, 70, 1, true, "DIBM"});
    // L N marks the history changed; the key's write fails; Esc, No asks again; Esc, Yes.
    m.keys().type("l").type("n");
    if (c.chart) m.keys().type("g");
    m.keys().type(c.key).esc().type("n").esc().type("y");
    m.run();
    const int prompt = firstWaitShowing(m, "Disk write protected-don't use original!");
    ASSERT_GE(prompt, 0);
    const auto& waits = m.keys().waits();
    ASSERT_EQ(waits.size(), static_cast<std::size_t>(prompt + 4)) << "the prompt, the question, again both";
    EXPECT_EQ(m.f.rowAt(waits[prompt], 23), kSystemDriveInstruction);
    EXPECT_EQ(m.f.rowAt(waits[prompt + 1], 25), testing::kGiveUpQuestion);
    EXPECT_EQ(m.f.rowAt(waits[prompt + 2], 24), testing::kPromptLine) << "No shows the prompt again";
    EXPECT_EQ(m.f.rowAt(waits[prompt + 3], 25), testing::kGiveUpQuestion);
    EXPECT_EQ(m.f.machine.programs.started(), c.program);
    if (*c.program == '\0') {
      ASSERT_TRUE(m.f.end.has_value());
      EXPECT_EQ(m.f.end->exitCode, 0);
    }
    EXPECT_EQ(m.letterOnDisk(), c.letter);
    EXPECT_EQ(m.f.machine.readFile("DIBM.QKP"), before) << "the history as it was";
    EXPECT_FALSE(m.f.machine.graphics.inGraphicsMode());
  }
}

// The data folder \DATA\ is renamed away (and, when `replaced`, a new empty one made under its
// name) while the entry screen waits for X. The write at X asks for the folder back: Enter after
// it is back writes the history there; Esc and Yes leave without it. Nothing is ever written
// into a new folder.
TEST(EntryLeave, ADataFolderGoneOrReplacedAtXIsAskedBackFor) {
  struct Case {
    const char* what;
    bool replaced;
    const char* message;
    bool putBack;  // the folder back before the answer
    const char* answer;
  };
  const Case cases[] = {
      {"gone, back, Enter", false, "Invalid disk drive / can't find sub-dir.", true, "\r"},
      {"gone, Esc and Yes", false, "Invalid disk drive / can't find sub-dir.", false, "\x1by"},
      {"replaced, back, Enter", true, "Wrong disk in drive, or missing file.", true, "\r"},
      {"replaced, Esc and Yes", true, "Wrong disk in drive, or missing file.", false, "\x1by"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EntryMachine m;
    m.dataPath = "\\DATA\\";
    m.dataFolder = "DATA/";
    m.writeIndex({m.ibm()});
    m.writeHistory(entryHistory(40, 40));
    const std::string before = m.f.machine.readFile("DATA/DIBM.QKP");
    const fs::path folder = fs::path(m.f.machine.directory()) / "DATA";
    const fs::path away = fs::path(m.f.machine.directory()) / "AWAY";
    std::vector<std::string> inNewFolder;
    m.keys().setWaitObserver([&] {
      const std::size_t wait = m.keys().waits().size() - 1;
      if (wait == 2) {  // the key loop, after L N: the folder goes before X
        fs::rename(folder, away);
        if (c.replaced) fs::create_directory(folder);
      } else if (wait == 3 && c.putBack) {  // the prompt after X
        if (c.replaced) {
          for (const auto& entry : fs::directory_iterator(folder)) inNewFolder.push_back(entry.path().filename());
          fs::remove(folder);
        }
        fs::rename(away, folder);
      }
    });
    m.keys().type("l").type("n").type("x").type(c.answer);
    m.run();
    const auto& waits = m.keys().waits();
    ASSERT_GE(waits.size(), 4u);
    EXPECT_EQ(m.f.rowAt(waits[3], 25), c.message);
    EXPECT_EQ(m.f.rowAt(waits[3], 23), kSystemDriveInstruction);
    EXPECT_EQ(m.f.machine.programs.started(), "QKADDEL2");
    EXPECT_EQ(m.letterOnDisk(), 'A');
    EXPECT_TRUE(inNewFolder.empty()) << "written into the new folder: " << inNewFolder.front();
    if (c.putBack) {
      EXPECT_EQ(waits.size(), 4u);
      EXPECT_EQ(m.historyOnDisk().header.optionField, "   N") << "written once the folder is back";
    } else {
      EXPECT_EQ(m.f.rowAt(waits[4], 25), testing::kGiveUpQuestion);
      EXPECT_EQ(m.f.machine.readFile("AWAY/DIBM.QKP"), before) << "the history as it was";
      if (c.replaced) {
        EXPECT_TRUE(fs::is_empty(folder)) << "nothing written into the new folder";
      }
    }
  }
}

}  // namespace
}  // namespace qk
