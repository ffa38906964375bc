// Each program locks the data folder before its first data file: while another program holds
// it, the message and the data diskette prompt; Enter once the folder is free goes on, Esc
// takes the program's way back with no data file touched.
#include "common/screen/data_folder_lock.h"

#include <gtest/gtest.h>

#include <string>

#include "entry/data_entry.h"
#include "menu/data_path.h"
#include "menu/master_menu.h"
#include "select/stock_select.h"
#include "tests/entry_test_fixture.h"
#include "tests/program_fixture.h"
#include "tests/select_test_fixture.h"
#include "update/price_update.h"

namespace qk {
namespace {

using testing::ProgramFixture;

constexpr std::int16_t kStamp = 77;
constexpr std::string_view kDataPath = "B:";

// A program started with `letter` on the data path B: (the folder "floppy" of the program
// directory) holding an index of IBM, daily with 40 days, and its price history.
struct ProgramCase {
  const char* program;
  ProgramKind kind;
  RunResult (*entry)(Platform&);
  char letter;
  const char* instruction;   // row 23 of the diskette prompt
  char giveUpLetter;         // handed over to the master menu at Esc
  const char* shownOnGoing;  // on the screen once the program went on
};

const ProgramCase kPrograms[] = {
    {"QKADDEL2", ProgramKind::kStockSelect, select::runStockSelect, 'A',
     "Insert the correct DATA diskette in drive B and close the door or latch.", 'S', "INTL BUSINESS MACHINES"},
    {"QKENTRY2", ProgramKind::kDataEntry, entry::runDataEntry, 'E',
     "Insert the correct DATA diskette in drive B and close the door.", 'S', "INTL BUSINESS MACHINES"},
    {"QKTRANS2", ProgramKind::kPriceUpdate, update::runPriceUpdate, 'D',
     "Insert KARVELON DATA diskette in drive B and close the door.", 'S', "IBM"},
    {"QKTRANS2 history import", ProgramKind::kPriceUpdate, update::runPriceUpdate, 'I',
     "Insert KARVELON DATA diskette in drive B and close the door.", 'M', "IMPORT DAILY HISTORICAL PRICE/VOLUME DATA FOR IBM"},
};

class ProgramRun {
 public:
  explicit ProgramRun(const ProgramCase& c) : c_(c), f_(c.kind) {
    f_.machine.mapDrive('B', "prog/floppy");
    IndexRecord ibm = testing::security("INTL BUSINESS MACHINES", "IBM", -40);
    f_.machine.writeFile("floppy/INDEXFIL.QKX", testing::indexFileBytes({ibm}, kStamp));
    f_.machine.writeFile("floppy/DIBM.QKP", testing::historyBytes(testing::entryHistory(40, 40)));
    index_ = f_.machine.readFile("floppy/INDEXFIL.QKX");
    history_ = f_.machine.readFile("floppy/DIBM.QKP");
  }
  ProgramFixture& f() { return f_; }

  void run() {
    SettingsRecord settings(testing::settingsBytes(c_.letter, kDataPath));
    settings.setIndexStamp(kStamp);
    f_.machine.writeFile("QKSETUP2.CTL", settings.bytes());
    f_.runEntry(c_.entry);
  }
  bool dataFilesUntouched() {
    return f_.machine.readFile("floppy/INDEXFIL.QKX") == index_ &&
           f_.machine.readFile("floppy/DIBM.QKP") == history_;
  }
  bool lastScreenShows(std::string_view text) {
    const TextScreen& last = f_.wait(-1);
    for (int row = 1; row <= 25; ++row)
      if (last.rowText(row).find(text) != std::string::npos) return true;
    return false;
  }

 private:
  const ProgramCase& c_;
  ProgramFixture f_;
  std::string index_;
  std::string history_;
};

TEST(DataFolderInUse, EachProgramShowsTheMessageAndEscTakesItsWayBack) {
  for (const ProgramCase& c : kPrograms) {
    ProgramRun run(c);
    run.f().machine.dataFolderLock.holdElsewhere(1);
    run.f().machine.console.esc();
    run.run();
    const TextScreen& prompt = run.f().wait(0);
    EXPECT_EQ(run.f().rowAt(prompt, 25), kDataFolderInUseText) << c.program;
    EXPECT_EQ(run.f().rowAt(prompt, 23), c.instruction) << c.program;
    EXPECT_EQ(run.f().rowAt(prompt, 24), "Press Enter to continue, or Esc to cancel.") << c.program;
    EXPECT_EQ(prompt.cell(25, 1).colourNumber(), run.f().program().colours.error) << c.program;
    EXPECT_EQ(run.f().machine.programs.started(), "QKMMENU2") << c.program;
    EXPECT_EQ(run.f().machine.readFile("QKSETUP2.CTL")[14], c.giveUpLetter) << c.program;
    EXPECT_TRUE(run.dataFilesUntouched()) << c.program;
    EXPECT_EQ(run.f().machine.dataFolderLock.held(), std::nullopt) << c.program;
  }
}

TEST(DataFolderInUse, EnterOnceTheOtherProgramLetGoGoesOn) {
  for (const ProgramCase& c : kPrograms) {
    ProgramRun run(c);
    run.f().machine.dataFolderLock.holdElsewhere(2);
    run.f().machine.console.enter().enter().type("x");
    run.run();
    EXPECT_EQ(run.f().rowAt(run.f().wait(1), 25), kDataFolderInUseText) << c.program;
    EXPECT_EQ(run.f().machine.dataFolderLock.tries(), 3) << c.program;
    EXPECT_EQ(run.f().machine.dataFolderLock.held(), std::string(kDataPath)) << c.program;
    EXPECT_TRUE(run.lastScreenShows(c.shownOnGoing)) << c.program;
  }
}

// The master menu's S dialogue with B: typed, the folder of B: held by another program at the
// first try; the stored path was \OLD\.
class MasterMenuPathInUse : public ::testing::Test {
 protected:
  MasterMenuPathInUse() {
    f.machine.mapDrive('B', "prog/floppy");
    f.machine.dataFolderLock.holdElsewhere(1);
  }
  void askWithAnswer(Key answer) {
    f.machine.console.type("B:").enter().press(answer);
    f.run([&](Program& p) {
      p.settings = SettingsRecord(testing::settingsBytes('@', "\\OLD\\"));
      escPressed = menu::askDataPath(p, menu);
    });
    EXPECT_EQ(f.rowAt(f.wait(3), 25), kDataFolderInUseText);
    EXPECT_EQ(f.rowAt(f.wait(3), 23), "Insert the correct DATA diskette in drive B and close the door or latch.");
  }
  ProgramFixture f;
  menu::MenuState menu;
  bool escPressed = false;
};

// Esc refuses the path as at any diskette prompt of the test: the stored path stays.
TEST_F(MasterMenuPathInUse, EscRefusesThePath) {
  askWithAnswer(Key::character(27));
  EXPECT_TRUE(escPressed);
  EXPECT_EQ(f.program().settings.dataPath(), "\\OLD\\");
  EXPECT_EQ(f.machine.dataFolderLock.held(), std::nullopt);
}

TEST_F(MasterMenuPathInUse, EnterOnceTheFolderIsFreeTakesThePath) {
  f.machine.writeFile("floppy/INDEXFIL.QKX",
                      testing::indexFileBytes({testing::security("INTL BUSINESS MACHINES", "IBM", -40)}));
  askWithAnswer(Key::character(13));
  EXPECT_FALSE(escPressed);
  EXPECT_EQ(f.program().settings.dataPath(), "B:");
  EXPECT_EQ(menu.entryCount, 1);
  EXPECT_EQ(f.machine.dataFolderLock.held(), std::string("B:"));
}

// Handed over with "I", the menu tests the stored path; Esc at the prompt leaves the menu as it
// is, ready for a command.
TEST(DataFolderInUse, TheMasterMenuCheckAtStartGoesOnToTheMenuAtEsc) {
  ProgramFixture f;
  f.machine.mapDrive('B', "prog/floppy");
  f.machine.dataFolderLock.holdElsewhere(1);
  f.machine.writeFile("QKSETUP2.CTL", testing::settingsBytes('I', "B:"));
  f.machine.console.esc().type("x");
  f.runEntry(menu::runMasterMenu);
  EXPECT_EQ(f.rowAt(f.wait(0), 25), kDataFolderInUseText);
  EXPECT_EQ(f.rowAt(f.wait(1), 24), "Press appropriate key for required function:");
  EXPECT_EQ(f.rowAt(f.wait(1), 4), "KARVELON SYSTEM            RELEASE 2.54            MASTER MENU SCREEN");
  EXPECT_EQ(f.machine.programs.started(), "");
}

}  // namespace
}  // namespace qk
