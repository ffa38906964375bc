// Wiping out and re-inserting securities: the warning, the one-level restore buffer, when the
// deleted security's price history file is removed, and how the list closes and opens its gap.
#include <gtest/gtest.h>

#include "tests/damaged_histories.h"
#include "tests/data_file_fixture.h"
#include "tests/select_test_fixture.h"

namespace qk {
namespace {

using testing::asString;
using testing::security;
using testing::SelectTest;

// Adds two readers of the list, one for the screen and one for the index file, so a test can tell
// a change that was merely shown from one that was also saved.
class SelectWipe : public SelectTest {
 protected:
  // Rows 4 to 17 are the 14 list lines. Blank lines after the last name are dropped, but a blank
  // line between two names stays as an empty string, so a gap left open by a deletion makes the
  // comparison fail.
  std::vector<std::string> namesOnScreen(const TextScreen& s) {
    std::vector<std::string> names;
    for (int r = 4; r <= 17; ++r) names.push_back(nameOnRow(s, r));
    while (!names.empty() && names.back().empty()) names.pop_back();
    return names;
  }
  // Reads as many records as the header's entry count says, so a record left behind the last entry
  // is not seen here. For an all-blank name find_last_not_of gives npos, npos + 1 is 0, and the
  // name becomes empty.
  std::vector<std::string> namesOnDisk() {
    std::vector<std::string> names;
    for (int i = 1; i <= headerOnDisk().entryCount; ++i) {
      std::string name = entryOnDisk(i).securityName;
      names.push_back(name.erase(name.find_last_not_of(' ') + 1));
    }
    return names;
  }
  // BETA's size of -60 goes with the 60 daily slots in DB.QKP: a negative size stands for daily
  // records, a positive one for weekly, and the file name is D or W followed by the symbol. ALPHA
  // and GAMMA have no history, so BETA's file is the one to watch.
  void writeThree() {
    writeIndex({security("ALPHA", "A", 0), security("BETA", "B", -60), security("GAMMA", "C", 0)});
    writeHistory("DB.QKP", HistoryKind::kDaily, 60);
  }
};

using Names = std::vector<std::string>;

TEST_F(SelectWipe, WipeThenReInsertRestoresTheSecurityWithItsHistory) {
  writeThree();
  const std::string history = f.machine.readFile("DB.QKP");
  // Five keys give five key waits, numbered from 0: wait 0 takes Down, 1 takes w, 2 takes y with
  // the question on screen, 3 takes r with BETA gone, and 4, the last, takes q with BETA back. A
  // key added here shifts the wait numbers used below.
  keys().pressExtended(scan::kDown).type("w").type("y").type("r").type("q");
  run();
  const TextScreen& question = f.wait(2);
  EXPECT_EQ(rowOf(question, 19), "WARNING - you are about to delete all price history and other data for the");
  EXPECT_EQ(rowOf(question, 20), "security indicated by the selector block.  (Data can be Restored for only the");
  EXPECT_EQ(rowOf(question, 21), "most recently deleted security, and only if the add/delete program has not been");
  EXPECT_EQ(rowOf(question, 22), "terminated).  Verify that you wish to delete this security (Y=Yes, N=No)?");
  EXPECT_EQ(question.cell(19, 1).colourNumber(), 31);
  EXPECT_EQ(question.cell(19, 9).colourNumber(), 7);

  const TextScreen& wiped = f.wait(3);
  EXPECT_EQ(namesOnScreen(wiped), (Names{"ALPHA", "GAMMA"}));
  EXPECT_EQ(rowOf(wiped, 24).substr(66), "   2/111 full");
  // GAMMA moved up from row 6 to row 5 while the block stayed on its row.
  EXPECT_EQ(wiped.cell(5, 27).background(), 7) << "the selector block on GAMMA";

  const TextScreen& restored = last();
  EXPECT_EQ(namesOnScreen(restored), (Names{"ALPHA", "BETA", "GAMMA"}));
  EXPECT_EQ(rowOf(restored, 24).substr(66), "   3/111 full");
  EXPECT_EQ(restored.cell(5, 27).background(), 7) << "the selector block on BETA";
  EXPECT_EQ(restored.text(5, 40, 11), "  60 DAYS  ");

  EXPECT_EQ(namesOnDisk(), (Names{"ALPHA", "BETA", "GAMMA"}));
  EXPECT_EQ(entryOnDisk(2).historySize, -60);
  // The file must be byte for byte the one read before the run: the wipe puts off its removal, and
  // the re-insert calls the removal off.
  EXPECT_EQ(f.machine.readFile("DB.QKP"), history);
}

TEST_F(SelectWipe, ReInsertOnTheAppendLineAppends) {
  writeThree();
  keys().type("w").type("y");
  // After the wipe BETA and GAMMA are on rows 4 and 5 with the block on row 4, so two Downs take
  // it to the free line behind GAMMA. The re-insert goes in at the block, not at the entry's old
  // place.
  keys().pressExtended(scan::kDown).pressExtended(scan::kDown).type("r").type("q");
  run();
  EXPECT_EQ(namesOnScreen(last()), (Names{"BETA", "GAMMA", "ALPHA"}));
  EXPECT_EQ(namesOnDisk(), (Names{"BETA", "GAMMA", "ALPHA"}));
}

TEST_F(SelectWipe, AnythingButYesKeepsTheSecurity) {
  for (const char* answer : {"n", "\x1b"}) {
    // Each answer gets a machine of its own, so that no index file, key or screen carries over
    // from the first pass.
    testing::ProgramFixture g(ProgramKind::kStockSelect);
    g.machine.writeFile("QKSETUP2.CTL", testing::settingsBytes('A'));
    const std::string index = testing::indexFileBytes(
        {security("ALPHA", "A", 0), security("BETA", "B", 0), security("GAMMA", "C", 0)});
    g.machine.writeFile("INDEXFIL.QKX", index);
    g.machine.console.type("w").type(answer).type("r").type("q");
    g.runEntry(select::runStockSelect);
    // The first 64 bytes are the header, which the start renews, so the entry records are compared
    // without it.
    EXPECT_EQ(g.machine.readFile("INDEXFIL.QKX").substr(64), index.substr(64)) << answer;
    // Nothing enters the restore buffer until the question is answered with y, so r finds it
    // empty.
    EXPECT_EQ(g.rowAt(g.wait(-1), 25), "No Deleted entry available to Re-insert.") << answer;
    EXPECT_EQ(g.wait(-1).text(4, 2, 5), "ALPHA") << answer;
    EXPECT_EQ(g.rowAt(g.wait(-1), 19).substr(0, 4), "The ") << answer;
  }
}

TEST_F(SelectWipe, SecondWipeCompletesTheFirstDeletion) {
  writeIndex({security("ALPHA", "A", -60), security("BETA", "B", -60), security("GAMMA", "C", 0)});
  writeHistory("DA.QKP", HistoryKind::kDaily, 60);
  writeHistory("DB.QKP", HistoryKind::kDaily, 60);
  keys().type("w").type("y");
  keys().type("w").type("y");
  // The second wipe lets go of ALPHA, whose file is removed then, and puts BETA in the buffer. The
  // first r brings BETA back, which is why DB.QKP outlives the quit, and empties the buffer, so
  // the second r gets the message.
  keys().type("r").type("r").type("q");
  run();
  EXPECT_FALSE(f.machine.fileExists("DA.QKP"));
  EXPECT_TRUE(f.machine.fileExists("DB.QKP"));
  EXPECT_EQ(rowOf(f.wait(-1), 25), "No Deleted entry available to Re-insert.");
  EXPECT_EQ(namesOnDisk(), (Names{"BETA", "GAMMA"}));
}

// The unsaved first deletion is saved before the second one; when that save meets a
// write-protected diskette and the user gives it up, the second deletion is not made either and
// the change waits for the next save.
TEST_F(SelectWipe, GivingUpTheSaveBeforeADeletionCancelsTheDeletion) {
  writeIndex({security("ALPHA", "A", 0), security("BETA", "B", 0), security("GAMMA", "C", 0)});
  // Commit 1 writes the settings record, 2 the renewed header, 3 the save before the second
  // deletion.
  f.machine.faults.add({FileOperation::kCommit, 70, 3, false, "INDEXFIL"});
  keys().type("w").type("y");
  // The first y here sets off the save of ALPHA's deletion and meets the fault. Esc declines the
  // retry, and the last y answers the question whether to give up.
  keys().type("w").type("y").esc().type("y");
  keys().type("q");
  run();
  const int trap = firstWaitShowing(25, "Disk write protected-don't use original!");
  // Without this stop a result of -1 would send the next check to wait 0, the first screen.
  ASSERT_GE(trap, 0);
  EXPECT_EQ(rowOf(f.wait(trap + 1), 25), "Give up without saving (Y=Yes, N=No)?");
  EXPECT_EQ(namesOnScreen(f.wait(-1)), (Names{"BETA", "GAMMA"}));
  // ALPHA's deletion reaches the disk with the save at q; BETA's was dropped, so BETA is still
  // listed.
  EXPECT_EQ(namesOnDisk(), (Names{"BETA", "GAMMA"}));
}

TEST_F(SelectWipe, WipeThenQuitRemovesTheHistoryForGood) {
  writeThree();
  keys().pressExtended(scan::kDown).type("w").type("y").type("q");
  run();
  EXPECT_FALSE(f.machine.fileExists("DB.QKP"));
  EXPECT_EQ(namesOnDisk(), (Names{"ALPHA", "GAMMA"}));
  // Closing the gap copies GAMMA from record 3 to record 2 and lowers the count to 2; record 3 is
  // not blanked.
  EXPECT_EQ(asString(entryBytesOnDisk(3)),
            asString(testing::recordBytes(security("GAMMA", "C", 0))))
      << "the stale copy beyond N stays";

  // This is a second start on the same disk. The restore buffer does not outlive a run, so r has
  // nothing to bring back.
  keys().type("r");
  f.runEntry(select::runStockSelect);
  EXPECT_EQ(row(25), "No Deleted entry available to Re-insert.");
}

TEST_F(SelectWipe, LeavingWithXOrEAlsoCompletesTheDeletion) {
  for (const char* leave : {"x", "e"}) {
    testing::ProgramFixture g(ProgramKind::kStockSelect);
    g.machine.writeFile("QKSETUP2.CTL", testing::settingsBytes('A'));
    g.machine.writeFile("INDEXFIL.QKX", testing::indexFileBytes(
                                            {security("ALPHA", "A", -60), security("BETA", "B", -60)}));
    const Today today = todayFrom(g.machine.clock.today());
    g.machine.writeFile("DA.QKP", testing::historyFileBytes(today, HistoryKind::kDaily, 60));
    g.machine.console.type("w").type("y").type(leave);
    g.runEntry(select::runStockSelect);
    EXPECT_FALSE(g.machine.fileExists("DA.QKP")) << leave;
    // Both keys hand over to another program instead of just ending, and the pending removal has
    // to be done on that way out too.
    EXPECT_FALSE(g.machine.programs.started().empty()) << leave;
  }
}

TEST_F(SelectWipe, DiskTrapWhileCompletingThePendingDeletion) {
  struct Case {
    int code;
    const char* message;
    bool retry;
  };
  const Case cases[] = {{71, "Disk drive not ready.", false},
                        {71, "Disk drive not ready.", true},
                        {70, "Disk write protected-don't use original!", false}};
  for (const Case& c : cases) {
    testing::ProgramFixture g(ProgramKind::kStockSelect);
    g.machine.writeFile("QKSETUP2.CTL", testing::settingsBytes('A'));
    g.machine.writeFile("INDEXFIL.QKX", testing::indexFileBytes({security("ALPHA", "A", -60),
                                                                 security("BETA", "B", -60),
                                                                 security("GAMMA", "C", 0)}));
    const Today today = todayFrom(g.machine.clock.today());
    g.machine.writeFile("DA.QKP", testing::historyFileBytes(today, HistoryKind::kDaily, 60));
    g.machine.writeFile("DB.QKP", testing::historyFileBytes(today, HistoryKind::kDaily, 60));
    // Fails the first removal of DA.QKP, which is made at the second y, when ALPHA's pending
    // deletion is completed before BETA's begins.
    g.machine.faults.add({FileOperation::kRemove, c.code, 1, false, "DA.QKP"});
    g.machine.console.type("w").type("y").type("w").type("y");
    if (c.retry)
      g.machine.console.enter();
    else
      g.machine.console.esc();
    g.machine.console.type("r");
    g.runEntry(select::runStockSelect);
    // Six keys give seven waits, as the last one finds no key left: -3 is the trap prompt, -2 the
    // wait that takes r, and -1 the screen after r.
    const TextScreen& prompt = g.wait(-3);
    EXPECT_EQ(g.rowAt(prompt, 25), c.message) << c.code;
    EXPECT_EQ(g.rowAt(prompt, 23),
              "Insert the correct diskette in the system drive and close the door or latch.")
        << c.code;
    // Esc: BETA stays and ALPHA can still come back; Enter: BETA deleted, ALPHA's file gone.
    EXPECT_EQ(g.machine.fileExists("DA.QKP"), !c.retry) << c.code;
    const TextScreen& after = g.wait(-1);
    // After Enter BETA was deleted and r brought it back from the buffer, so it stands on row 4;
    // after Esc r brought back ALPHA above BETA.
    EXPECT_EQ(after.text(4, 2, 5), c.retry ? "BETA " : "ALPHA") << c.code;
    EXPECT_EQ(after.text(5, 2, 5), c.retry ? "GAMMA" : "BETA ") << c.code;
  }
}

// Completing the deletion of a security whose file is damaged leaves that file as it is, with
// its message, as a missing file is passed over; the deletion itself goes on.
TEST(SelectWipeDamaged, CompletingTheDeletionLeavesADamagedFileAsItWas) {
  const std::string good = testing::historyFileOfToday(HistoryKind::kDaily, 100);
  for (const bool quit : {false, true}) {
    for (const testing::DamagedHistory& d : testing::damagedHistories(good)) {
      SCOPED_TRACE(d.what + (quit ? ", then Q" : ", then another W"));
      testing::ProgramFixture g(ProgramKind::kStockSelect);
      g.machine.writeFile("QKSETUP2.CTL", testing::settingsBytes('A'));
      g.machine.writeFile("INDEXFIL.QKX", testing::indexFileBytes({security("ALPHA", "A", -100),
                                                                   security("BETA", "B", -60),
                                                                   security("GAMMA", "C", 0)}));
      g.machine.writeFile("DA.QKP", d.bytes);
      g.machine.writeFile("DB.QKP", testing::historyFileOfToday(HistoryKind::kDaily, 60));
      // The string "wy" is two keys, after which the script runs out without a quit. BETA's
      // deletion is then still pending, so its file must still be there.
      g.machine.console.type("w").type("y").type(quit ? "q" : "wy");
      g.runEntry(select::runStockSelect);
      EXPECT_TRUE(testing::sameFile(g.machine.readFile("DA.QKP"), d.bytes));
      EXPECT_TRUE(g.machine.fileExists("DB.QKP")) << "BETA's deletion is pending or BETA was never deleted";
      if (!quit) {
        EXPECT_EQ(g.rowAt(g.wait(-1), 25), "Price history file is damaged!");
        // ALPHA and BETA are both off the list, so the damaged file held up neither deletion.
        EXPECT_EQ(g.wait(-1).text(4, 2, 5), "GAMMA");
      }
    }
  }
}

TEST_F(SelectWipe, DeletingTheOnlySecurityOpensTheAddDialogue) {
  writeIndex({security("ALPHA", "A", 0)});
  // Wait 0 takes w, 1 takes y, 2 takes Esc in the add dialogue that opened by itself, 3 takes r on
  // the empty list and 4 takes q.
  keys().type("w").type("y").esc().type("r").type("q");
  run();
  const TextScreen& add = f.wait(2);
  EXPECT_EQ(rowOf(add, 19), "Enter the name of the stock (or other security):");
  EXPECT_EQ(nameOnRow(add, 4), "");
  EXPECT_EQ(add.cell(4, 2).background(), 7);
  const TextScreen& empty = f.wait(3);
  EXPECT_EQ(namesOnScreen(empty), Names{});
  EXPECT_EQ(rowOf(empty, 24).substr(66), "   0/111 full");
  EXPECT_EQ(namesOnScreen(last()), Names{"ALPHA"});
  EXPECT_EQ(rowOf(last(), 24).substr(66), "   1/111 full");
  EXPECT_EQ(namesOnDisk(), Names{"ALPHA"});
}

TEST_F(SelectWipe, TheListClosesItsGapFromAboveOrBelow) {
  struct Case {
    int securities;
    std::vector<char> moves;
    Names window;
    int blockRow;
  };
  auto stocks = [](std::initializer_list<int> numbers) {
    Names names;
    for (const int n : numbers) names.push_back("STOCK " + std::to_string(n));
    return names;
  };
  const char up = scan::kUp;
  const char down = scan::kDown;
  // PageDown turns the window 1 to 14 into 13 to 26 with the block on 26, row 17. Ten Ups lead to
  // STOCK 16 on row 7; once it is gone, 12 comes in at the top and the block is on 15. Two Ups
  // lead to STOCK 24 on row 15; once that is gone, 27 comes in at the bottom and the block is on
  // 25.
  const Case cases[] = {
      // The last one of a scrolled list: the lines above move down.
      {20, {scan::kEnd}, stocks({6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}), 17},
      // Near the top of a list that starts at 1: the lines below move up.
      {20, {down, down, down}, stocks({1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}), 7},
      // Upper part of a scrolled window: from above.
      {30, {scan::kPageDown, up, up, up, up, up, up, up, up, up, up},
       stocks({12, 13, 14, 15, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26}), 7},
      // Lower part of a scrolled window with more below: from below.
      {30, {scan::kPageDown, up, up},
       stocks({13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 25, 26, 27}), 15},
  };
  for (const Case& c : cases) {
    testing::ProgramFixture g(ProgramKind::kStockSelect);
    g.machine.writeFile("QKSETUP2.CTL", testing::settingsBytes('A'));
    g.machine.writeFile("INDEXFIL.QKX", testing::indexFileBytes(testing::numberedSecurities(c.securities)));
    for (const char move : c.moves) g.machine.console.pressExtended(move);
    g.machine.console.type("w").type("y");
    g.runEntry(select::runStockSelect);
    const TextScreen& s = g.wait(-1);
    Names shown;
    // Blank rows are kept here, since the expected window fills all 14 rows in every case.
    for (int r = 4; r <= 17; ++r) {
      std::string name = s.text(r, 2, 24);
      shown.push_back(name.erase(name.find_last_not_of(' ') + 1));
    }
    EXPECT_EQ(shown, c.window) << c.securities << " moves " << c.moves.size();
    EXPECT_EQ(s.cell(c.blockRow, 27).background(), 7) << c.securities << " moves " << c.moves.size();
  }
}

TEST_F(SelectWipe, AFileStillNamedByAnotherEntryIsNotRemoved) {
  // A daily IBM whose size was set to NONE, beside a weekly IBM: deleting the first must not
  // remove the weekly one's file.
  writeIndex({security("IBM OLD", "IBM", 0), security("IBM WEEKLY", "IBM", 52)});
  // The wiped entry has size 0, so its sign tells neither daily nor weekly, while its symbol
  // matches this file too. The removal at q must spare the file because IBM WEEKLY still uses it.
  writeHistory("WIBM.QKP", HistoryKind::kWeekly, 52);
  keys().type("w").type("y").type("q");
  run();
  EXPECT_TRUE(f.machine.fileExists("WIBM.QKP"));
  EXPECT_EQ(namesOnDisk(), Names{"IBM WEEKLY"});
}

}  // namespace
}  // namespace qk
