// Closing the terminal window (a hang-up or a termination signal at a key wait): the program
// writes what its normal way out would write, drops a command in progress, never prompts and
// never removes a file. The fake console ends the program this way when its keys are used up.
#include "common/screen/hang_up.h"

#include <gtest/gtest.h>

#include "common/screen/dialogue.h"
#include "common/screen/fatal_report.h"
#include "common/screen/hand_over.h"
#include "common/screen/keyboard.h"
#include "menu/master_menu.h"
#include "tests/select_test_fixture.h"

namespace qk {
namespace {

using testing::security;
using testing::SelectTest;
using testing::settingsBytes;

constexpr char kHangUpMessage[] = "QKADDEL2: ended by a hang-up or a termination signal";

class SelectHangUp : public SelectTest {
 protected:
  void writeTwo() {
    writeIndex({security("ALPHA", "A", -40), security("BETA", "B", 0)});
    writeHistory("DA.QKP", HistoryKind::kDaily, 40);
  }
  std::string nameOnDisk(int entry) { return entryOnDisk(entry).securityName.substr(0, 8); }
  void expectHangUpEnd() {
    ASSERT_TRUE(f.end);
    EXPECT_EQ(f.end->exitCode, 1);
    EXPECT_EQ(f.end->message, kHangUpMessage);
  }
};

TEST_F(SelectHangUp, SavesAPendingCorrection) {
  writeTwo();
  keys().pressExtended(scan::kLeft).type("c").type("NEW NAME").enter();
  run();
  expectHangUpEnd();
  EXPECT_EQ(nameOnDisk(1), "NEW NAME");
  EXPECT_EQ(nameOnDisk(2), "BETA    ");
  EXPECT_EQ(headerOnDisk().entryCount, 2);
}

// The pending deletion is saved as the index without the security, but its price history file
// stays: only E, G, X and Q complete a deletion.
TEST_F(SelectHangUp, SavesADeletionWithoutRemovingItsFile) {
  writeTwo();
  keys().type("w").type("y");
  run();
  expectHangUpEnd();
  EXPECT_EQ(headerOnDisk().entryCount, 1);
  EXPECT_EQ(nameOnDisk(1), "BETA    ");
  EXPECT_TRUE(f.machine.fileExists("DA.QKP"));
}

// A dialogue in progress is dropped as Esc drops it: the index is saved as it was before the
// command, with the correction made before it.
struct DroppedCommand {
  const char* what;
  void (*keys)(FakeConsole&);
};

void PrintTo(const DroppedCommand& command, std::ostream* out) { *out << command.what; }

class SelectHangUpInCommand : public SelectHangUp,
                              public ::testing::WithParamInterface<DroppedCommand> {};

TEST_P(SelectHangUpInCommand, DropsTheCommandInProgress) {
  writeTwo();
  keys().pressExtended(scan::kLeft).type("c").type("FIRST").enter();
  GetParam().keys(keys());
  run();
  expectHangUpEnd();
  EXPECT_EQ(headerOnDisk().entryCount, 2);
  EXPECT_EQ(nameOnDisk(1), "FIRST   ");
  EXPECT_EQ(nameOnDisk(2), "BETA    ");
  EXPECT_EQ(entryBytesOnDisk(3), blankIndexRecord());
}

INSTANTIATE_TEST_SUITE_P(
    Commands, SelectHangUpInCommand,
    ::testing::Values(
        DroppedCommand{"AddInsideTheName", [](FakeConsole& k) { k.type("a").type("GAMMA"); }},
        DroppedCommand{"AddAtTheHistoryQuestion",
                       [](FakeConsole& k) { k.type("a").type("GAMMA").enter(); }},
        DroppedCommand{"AddOnTheAppendLine",
                       [](FakeConsole& k) {
                         k.pressExtended(scan::kDown).pressExtended(scan::kDown);
                         k.type("a").type("GAMMA").enter().type("n").type("G").enter();
                       }},
        DroppedCommand{"CorrectionTypedNotEntered",
                       [](FakeConsole& k) { k.type("c").type("NEW NAME"); }}),
    [](const ::testing::TestParamInfo<DroppedCommand>& item) { return std::string(item.param.what); });

// The save at the hang-up fails: the old index stays, and the program ends at once without
// waiting at a prompt or a report.
class SelectHangUpWriteFails : public SelectHangUp, public ::testing::WithParamInterface<int> {};

TEST_P(SelectHangUpWriteFails, LeavesTheOldIndex) {
  writeTwo();
  // Commits 1 and 2 are the settings and the stamp renewal at start; every later one fails.
  f.machine.faults.add({FileOperation::kCommit, GetParam(), 3, true, "INDEXFIL"});
  keys().pressExtended(scan::kLeft).type("c").type("NEW NAME").enter();
  run();
  expectHangUpEnd();
  EXPECT_EQ(nameOnDisk(1), "ALPHA   ");
  EXPECT_EQ(headerOnDisk().entryCount, 2);
  EXPECT_EQ(f.machine.faults.fired(), 1) << "only the hang-up write tried to save";
  EXPECT_EQ(last().text(4, 2, 8), "NEW NAME") << "the correction was made on the list";
}

INSTANTIATE_TEST_SUITE_P(Codes, SelectHangUpWriteFails, ::testing::Values(61, 67, 70, 71));

// The hook runs once, at the key wait where the terminal went away; a key wait inside it ends
// the program at once. At the fatal report and after a hand-over wrote the settings there is
// nothing left to write.
TEST(RunScreen, RunsTheHangUpWriteOnlyWhereTheWayOutWouldWrite) {
  struct Case {
    const char* where;
    void (*body)(Program&);
    int writes;
  };
  const Case cases[] = {
      {"menu key wait", [](Program& p) { waitKey(p); }, 1},
      {"inside a field", [](Program& p) { nextKey(p); }, 1},
      {"fatal report", [](Program& p) { reportFatalError(p, 25, 100); }, 0},
      {"program-disk prompt after a hand-over", [](Program& p) { handOver(p, 'A', "QKNONE"); }, 0},
  };
  for (const Case& c : cases) {
    testing::ProgramFixture f;
    f.machine.writeFile("QKSETUP2.CTL", settingsBytes());
    int writes = 0;
    int waitsInWrite = -1;
    EXPECT_FALSE(f.run([&](Program& p) {
      p.hangUpWrite = [&](Program& q) {
        ++writes;
        const auto waits = f.machine.console.waits().size();
        askYesNo(q);  // must not wait
        waitsInWrite = static_cast<int>(f.machine.console.waits().size() - waits);
      };
      runScreen(p, [&] { c.body(p); });
    })) << c.where;
    EXPECT_EQ(writes, c.writes) << c.where;
    if (c.writes) {
      EXPECT_EQ(waitsInWrite, -1) << c.where << ": the prompt ended the program";
    }
    ASSERT_TRUE(f.end) << c.where;
    EXPECT_EQ(f.end->exitCode, 1) << c.where;
    EXPECT_FALSE(f.program().hangUpWrite) << c.where;
  }
}

class MenuHangUp : public ::testing::Test {
 protected:
  testing::ProgramFixture f;
  void start(std::string_view path = "") {
    f.machine.writeFile("QKSETUP2.CTL", settingsBytes('@', path, 'V', '0', '1'));
    f.runEntry(menu::runMasterMenu);
  }
  SettingsRecord settingsOnDisk() {
    SettingsRecord record;
    const std::string bytes = f.machine.readFile("QKSETUP2.CTL");
    for (int i = 1; i <= 64 && i <= static_cast<int>(bytes.size()); ++i)
      record.set(i, bytes[static_cast<std::size_t>(i - 1)]);
    return record;
  }
};

// The menu's way out (Q) writes the settings with nothing pending and the colours and path of
// this run.
TEST_F(MenuHangUp, WritesTheSettingsOfThisRun) {
  f.machine.console.type("v").type("3").enter().type("2").enter();
  start();
  ASSERT_TRUE(f.end);
  EXPECT_EQ(f.end->exitCode, 1);
  const SettingsRecord settings = settingsOnDisk();
  EXPECT_EQ(settings.handOverLetter(), '@');
  EXPECT_EQ(settings.textScheme(), '3');
  EXPECT_EQ(settings.graphicsScheme(), '2');
}

// Inside the colour options the choice is dropped as Esc drops it; the one made before stays.
TEST_F(MenuHangUp, DropsTheColourChoiceInProgress) {
  f.machine.console.type("v").type("3").enter().type("2").enter();
  f.machine.console.type("v").type("5").enter();
  start();
  const SettingsRecord settings = settingsOnDisk();
  EXPECT_EQ(settings.handOverLetter(), '@');
  EXPECT_EQ(settings.textScheme(), '3');
  EXPECT_EQ(settings.graphicsScheme(), '2');
}

}  // namespace
}  // namespace qk
