// The stock select screen: start-up with a missing, empty, foreign or too big index, the
// heading, list lines, legend and counts, the command refusals, help, and the hand-overs to the
// data entry program and the master menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "select/list_view.h"
#include "tests/data_file_fixture.h"
#include "tests/select_test_fixture.h"

namespace qk {
namespace {

using testing::indexFileBytes;
using testing::asString;
using testing::security;
using testing::SelectTest;
using testing::settingsBytes;

// Keys have to be queued before run(), which plays the whole program until it ends or no key is
// left. Afterwards f.wait(n) gives the screen as it stood at a wait for a key: 0 before the first
// key, 1 after it, and -1 at the last wait.
class StockSelect : public SelectTest {
 protected:
  void writeTwoSecurities() {
    // The third argument holds both the length and the period of the history: a negative number
    // counts days (-100 is listed as "100 DAYS"), a positive one weeks (52 as "52 WEEKS").
    IndexRecord ibm = security("INTL BUS MACHINES", "IBM", -100, 5.25f, 1.1f);
    ibm.exchange = "NYSE";
    ibm.goalLow = 100;
    ibm.goalHigh = 150;
    ibm.limitPrice = 45.5f;
    IndexRecord loss = security("LOSS CO", "LOSS", 52, -1.5f, 0);
    writeIndex({ibm, loss});
  }
};

TEST_F(StockSelect, DrawsHeadingListLinesLegendAndCounts) {
  writeTwoSecurities();
  run();
  const TextScreen& s = f.wait(0);
  EXPECT_EQ(rowOf(s, 1), " STOCK SELECT SCREEN - RELEASE 2.54       NO. OF      ANNUAL     3-5 YR.   STOP");
  EXPECT_EQ(rowOf(s, 2), " NAME OF STOCK             SYMBOL(EXCH)  DAYS/WKS  EARNS. DIVID. PR.GOAL  LIMIT");
  EXPECT_EQ(rowOf(s, 3), std::string(80, '-'));
  // The pieces are the list items in column order, 25 + 7 + 7 + 11 + 7 + 7 + 8 characters and then
  // the limit price. That last item is eight wide, but rowOf drops trailing blanks, so its final
  // blank is absent here.
  EXPECT_EQ(rowOf(s, 4), std::string(" INTL BUS MACHINES       ") + "    IBM" + " (NYSE)" +
                             " 100 DAYS  " + "  5.25 " + "  1.10 " + " 100-150" + "  45.50");
  EXPECT_EQ(rowOf(s, 5), std::string(" LOSS CO                 ") + "   LOSS" + "       " +
                             "  52 WEEKS " + " -1.50 " + "  0.00 " + "   0-0  " + "  0.000");
  EXPECT_EQ(rowOf(s, 6), "");
  EXPECT_EQ(rowOf(s, 18), std::string(80, '-'));
  EXPECT_EQ(rowOf(s, 19), "The \x18 \x19 \x1a \x1b  Home End PgUp PgDn keys are used to select a stock or a data item.");
  EXPECT_EQ(rowOf(s, 20), "E=Entry (manual) of data for selected stock    G=draw Graph for selected stock");
  EXPECT_EQ(rowOf(s, 21), "A=Add/insert new stock on the selected line    C=Correct the selected data item");
  EXPECT_EQ(rowOf(s, 22), "R=Re-insert the most recently deleted stock    X=eXit to the master menu screen");
  EXPECT_EQ(rowOf(s, 23), "W=Wipe out (delete) selected stock and data    H=Help     Q=Quit, return to DOS");
  // The prompt is 44 characters long, so the cursor waits at column 45. After 22 blanks the count
  // begins at column 67, which other tests cut out with substr(66).
  EXPECT_EQ(rowOf(s, 24), "Press appropriate key for required function:" + std::string(22, ' ') + "   2/111 full");
  EXPECT_EQ(s.cursorRow(), 24);
  EXPECT_EQ(s.cursorColumn(), 45);

  // Scheme 0: dashes and key letters in highlight (15), text in 7, the selector block on the
  // symbol of the first line (black on white), a negative value in the error colour unblinking.
  EXPECT_EQ(s.cell(3, 1).colourNumber(), 15);
  EXPECT_EQ(s.cell(19, 5).colourNumber(), 15);
  EXPECT_EQ(s.cell(19, 14).colourNumber(), 15);  // "Home"
  EXPECT_EQ(s.cell(19, 33).colourNumber(), 7);
  EXPECT_EQ(s.cell(20, 1).colourNumber(), 15);
  EXPECT_EQ(s.cell(20, 2).colourNumber(), 7);
  EXPECT_EQ(s.cell(23, 59).colourNumber(), 15);  // "Q"
  for (int column = 26; column <= 33; ++column) EXPECT_EQ(s.cell(4, column).background(), 7) << column;
  EXPECT_EQ(s.cell(4, 25).background(), 0);
  EXPECT_EQ(s.cell(4, 34).background(), 0);
  // The earnings item covers columns 51 to 57, so column 53 is the 1 of " -1.50 "; column 54 of
  // the line above is the decimal point of a positive value, in the ordinary text colour.
  EXPECT_EQ(s.cell(5, 53).colourNumber(), 15);
  EXPECT_FALSE(s.cell(5, 53).blinking());
  EXPECT_EQ(s.cell(4, 54).colourNumber(), 7);
}

TEST_F(StockSelect, LimitPriceDecimalsFollowItsSize) {
  // The size without its sign picks the decimals: units get three, tens two and hundreds one. A
  // minus sign takes the place of a leading blank, so each text stays eight characters wide.
  const std::pair<float, const char*> cases[] = {
      {5.5f, "  5.500 "}, {-9.5f, " -9.500 "}, {45.5f, "  45.50 "}, {999.9f, "  999.9 "},
      {-999.9f, " -999.9 "}, {0, "  0.000 "}};
  for (const auto& [limit, text] : cases) {
    IndexRecord record = security("X", "X", 0);
    record.limitPrice = limit;
    EXPECT_EQ(select::itemText(testing::recordBytes(record), 8), text) << limit;
  }
}

TEST_F(StockSelect, EmptyIndexOpensTheAddDialogueAndCancelLeavesItEmpty) {
  writeIndex({});
  // Esc cancels the dialogue that opens by itself, and the next two keys meet a list without
  // entries. The digit 8 gets the same refusal there as the Down key, not the wrong-key message
  // that 5 gets in a filled index.
  keys().esc().pressExtended(scan::kDown).type("8").type("q");
  run();
  const TextScreen& first = f.wait(0);
  EXPECT_EQ(rowOf(first, 19), "Enter the name of the stock (or other security):");
  for (int column = 1; column <= 26; ++column) EXPECT_EQ(first.cell(4, column).background(), 7);
  EXPECT_EQ(rowOf(first, 24), "") << "the legend comes after the dialogue";

  const TextScreen& afterCancel = f.wait(1);
  // The cancelled dialogue must leave no part of a name on the first list line; only then is the
  // count of 0 true to what is shown.
  EXPECT_EQ(rowOf(afterCancel, 4).find_first_not_of(' '), std::string::npos);
  EXPECT_EQ(rowOf(afterCancel, 24).substr(66), "   0/111 full");
  EXPECT_EQ(rowOf(f.wait(2), 25), "Index does not have any data.");
  EXPECT_EQ(rowOf(f.wait(3), 25), "Index does not have any data.");
  EXPECT_EQ(f.end->exitCode, 0);
  EXPECT_EQ(headerOnDisk().entryCount, 0);
}

TEST_F(StockSelect, MissingIndexAskedForAndCreatedOnYes) {
  // "y" creates the index, Esc cancels the add dialogue that an empty index opens, and "x" leaves
  // for the menu.
  keys().type("y").esc().type("x");
  run();
  EXPECT_EQ(rowOf(f.wait(0), 25), "File INDEXFIL.QKX missing from data disk");
  EXPECT_EQ(rowOf(f.wait(0), 22), "Are you starting a new data disk (Y=Yes, N=No)?");
  EXPECT_EQ(rowOf(f.wait(1), 19), "Enter the name of the stock (or other security):");
  const std::string file = indexOnDisk();
  // One header record and 111 entries of 64 bytes each make 112 * 64 = 7168 bytes: a new index has
  // its full size from the start, and even entry 111 is already written as a blank record.
  ASSERT_EQ(file.size(), 112u * 64u);
  EXPECT_EQ(file.substr(0, 4), "QKX2");
  EXPECT_EQ(headerOnDisk().capacity, 111);
  EXPECT_EQ(headerOnDisk().entryCount, 0);
  EXPECT_EQ(asString(entryBytesOnDisk(111)), asString(blankIndexRecord()));
  EXPECT_EQ(f.machine.programs.started(), "QKMMENU2");
  // Byte 14 of the settings record is the letter handed to the next program: M after a normal exit
  // to the menu, S when start-up had to be given up, E or G on the way to the data entry program.
  EXPECT_EQ(settingsOnDisk()[14], 'M');
}

TEST_F(StockSelect, MissingIndexNoOrEscHandsOverS) {
  struct Case {
    const char* keys;
    const char* row23;
  };
  // The first case answers No and then escapes from the diskette prompt, which is still on row 23.
  // The second escapes from the question itself, before that prompt has been drawn.
  const Case cases[] = {
      {"n\x1b", "Insert the correct diskette in the system drive and close the door or latch."},
      {"\x1b", ""}};
  for (const Case& c : cases) {
    testing::ProgramFixture g(ProgramKind::kStockSelect);
    g.machine.writeFile("QKSETUP2.CTL", settingsBytes('A'));
    g.machine.console.type(c.keys);
    g.runEntry(select::runStockSelect);
    EXPECT_EQ(g.machine.programs.started(), "QKMMENU2") << c.keys;
    // Comparing the whole record, not just the letter, shows that nothing else in the settings
    // changed between A and S.
    EXPECT_EQ(g.machine.readFile("QKSETUP2.CTL"), settingsBytes('S')) << c.keys;
    EXPECT_FALSE(g.machine.fileExists("INDEXFIL.QKX")) << c.keys;
    EXPECT_EQ(g.rowAt(g.wait(-1), 23), c.row23) << c.keys;
  }
}

TEST_F(StockSelect, NoThenEnterLooksForTheIndexAgain) {
  // No leads to the diskette prompt and Enter there repeats the search. As the index is still
  // missing, the question comes back at wait 2, and this time Yes creates the file.
  keys().type("n");
  keys().enter();
  keys().type("y").esc().type("q");
  run();
  EXPECT_EQ(rowOf(f.wait(1), 25), "Wrong disk in drive, or missing file.");
  EXPECT_EQ(rowOf(f.wait(2), 22), "Are you starting a new data disk (Y=Yes, N=No)?");
  EXPECT_TRUE(f.machine.fileExists("INDEXFIL.QKX"));
}

TEST_F(StockSelect, TooBigIndexAcceptsOnlyEscBackToTheMenu) {
  // The 120 makes this index too big: it exceeds the 111 entries the program works with, although
  // only three securities are stored.
  f.machine.writeFile("INDEXFIL.QKX", indexFileBytes(testing::numberedSecurities(3), 77, 1, 1, 120));
  // "x" would normally leave for the menu; here it must be refused as a wrong key, so that Esc is
  // the one way out that is tested.
  keys().type("x").esc();
  run();
  EXPECT_EQ(rowOf(f.wait(0), 25), "Index file is too big for this program!");
  EXPECT_EQ(rowOf(f.wait(0), 24), "Press the Esc key to return to the Master Menu.");
  EXPECT_EQ(f.wait(0).cell(24, 11).colourNumber(), 15);
  EXPECT_EQ(rowOf(f.wait(1), 25), "Wrong key pressed, try again.");
  EXPECT_EQ(f.machine.programs.started(), "QKMMENU2");
  EXPECT_EQ(settingsOnDisk(), settingsBytes('S'));
}

// A damaged index (a negative entry count, or fewer records than it counts) is refused as the
// too big one is, with its own message, and left as it was: nothing is hidden or rewritten.
TEST_F(StockSelect, DamagedIndexIsRefusedAndLeftAsItWas) {
  std::string negative = indexFileBytes(testing::numberedSecurities(3));
  // The entry count is a 16-bit number at offset 8, so two 0xff bytes turn it into -1.
  negative[8] = '\xff';
  negative[9] = '\xff';
  // Cutting at 3 * 64 bytes keeps the header and two entries, while the header still counts three.
  const std::string shortened = indexFileBytes(testing::numberedSecurities(3)).substr(0, 3 * 64);
  for (const std::string& index : {negative, shortened}) {
    testing::ProgramFixture g(ProgramKind::kStockSelect);
    g.machine.writeFile("QKSETUP2.CTL", settingsBytes('A'));
    g.machine.writeFile("INDEXFIL.QKX", index);
    g.machine.console.type("q").esc();
    g.runEntry(select::runStockSelect);
    EXPECT_EQ(g.rowAt(g.wait(0), 25), "Index file is damaged!") << index.size();
    EXPECT_EQ(g.rowAt(g.wait(0), 24), "Press the Esc key to return to the Master Menu.");
    EXPECT_EQ(g.rowAt(g.wait(1), 25), "Wrong key pressed, try again.");
    EXPECT_EQ(g.machine.programs.started(), "QKMMENU2");
    EXPECT_EQ(g.machine.readFile("QKSETUP2.CTL"), settingsBytes('S'));
    // A normal start renews the stamp and rewrites the header, so equal bytes prove that the
    // refusal comes before that write.
    EXPECT_EQ(g.machine.readFile("INDEXFIL.QKX"), index) << index.size();
  }
}

// The data folder has gone (renamed, or never made): its message and the diskette prompt; Esc
// goes back to the master menu as at a drive that is not ready, never the fatal report.
TEST_F(StockSelect, DataFolderGoneAtTheStartPromptsThenBackToTheMenu) {
  keys().esc();
  // The argument is the data path stored in the settings record. The settings file itself lies in
  // the program directory, so the S can still be written when the data folder is gone.
  run("\\GONE\\");
  EXPECT_EQ(rowOf(f.wait(0), 25), "Invalid disk drive / can't find sub-dir.");
  EXPECT_EQ(rowOf(f.wait(0), 23), "Insert the correct diskette in the system drive and close the door or latch.");
  EXPECT_EQ(rowOf(f.wait(0), 24), "Press Enter to continue, or Esc to cancel.");
  EXPECT_EQ(f.machine.programs.started(), "QKMMENU2");
  EXPECT_EQ(settingsOnDisk(), settingsBytes('S', "\\GONE\\"));
}

// A data path of blanks names no folder a DOS file can be in: the index is missing, a new data
// disk cannot be started there and the program goes back to the menu; no file appears in the
// program directory.
TEST_F(StockSelect, DataPathOfBlanksFindsAndCreatesNoIndex) {
  keys().type("y");
  run("       ");
  EXPECT_EQ(rowOf(f.wait(0), 25), "File INDEXFIL.QKX missing from data disk");
  EXPECT_EQ(rowOf(f.wait(0), 22), "Are you starting a new data disk (Y=Yes, N=No)?");
  EXPECT_EQ(f.machine.programs.started(), "QKMMENU2");
  // Searching for the name as a part of each file name also catches an index created under a name
  // with blanks in front of it.
  for (const auto& entry : std::filesystem::directory_iterator(f.machine.directory())) {
    const std::string name = entry.path().filename().string();
    EXPECT_EQ(name.find("INDEXFIL"), std::string::npos) << name;
  }
}

// The index cannot be rewritten when the stamp is renewed at the start (a full disk, a full
// directory, a write-protected diskette): the code's message and the prompt; Enter writes it,
// Esc and Yes go back to the master menu with "S" and the old index.
TEST_F(StockSelect, WriteErrorAtTheStampRenewalGetsTheWriteTrap) {
  for (const auto& [code, message] : testing::kWriteErrors) {
    for (const testing::TrapAnswer& answer : testing::kTrapAnswers) {
      testing::ProgramFixture g(ProgramKind::kStockSelect);
      g.machine.writeFile("QKSETUP2.CTL", settingsBytes('A'));
      const std::string index = indexFileBytes(testing::numberedSecurities(2));
      g.machine.writeFile("INDEXFIL.QKX", index);
      // Commit 1 writes the settings record, commit 2 the renewed header.
      g.machine.faults.add({FileOperation::kCommit, code, 2, false, "INDEXFIL"});
      // The "q" is there for the answers that get the index written and so reach the list; after
      // giving up, the program has already left for the menu and does not read it.
      g.machine.console.type(answer.keys).type("q");
      g.runEntry(select::runStockSelect);
      const std::string where = std::to_string(code) + " " + answer.keys;
      EXPECT_EQ(g.rowAt(g.wait(0), 25), message) << where;
      EXPECT_EQ(g.rowAt(g.wait(0), 24), "Press Enter to continue, or Esc to cancel.") << where;
      if (answer.written) {
        // The new stamp makes a successfully written index differ from the bytes stored above, so
        // inequality proves the write and equality, in the other branch, proves that the old file
        // survived.
        EXPECT_NE(g.machine.readFile("INDEXFIL.QKX"), index) << where;
        EXPECT_EQ(g.rowAt(g.wait(-1), 4).substr(0, 8), " STOCK 1") << where;
        // These runs end with "q", which returns to DOS without trying to start another program.
        EXPECT_TRUE(g.machine.programs.attempts().empty()) << where;
      } else {
        EXPECT_EQ(g.rowAt(g.wait(1), 25), testing::kGiveUpQuestion) << where;
        EXPECT_EQ(g.machine.readFile("INDEXFIL.QKX"), index) << where;
        EXPECT_EQ(g.machine.programs.started(), "QKMMENU2") << where;
        EXPECT_EQ(g.machine.readFile("QKSETUP2.CTL"), settingsBytes('S')) << where;
      }
    }
  }
}

// Leaving with X while the index cannot be rewritten: the code's message and the prompt, never
// the fatal report. Enter saves the deletion made before and leaves; Esc and Yes leave without
// it, the index on disk as it was; Esc and No ask again.
TEST_F(StockSelect, WriteErrorAtExitGetsTheWriteTrap) {
  for (const auto& [code, message] : testing::kWriteErrors) {
    for (const testing::TrapAnswer& answer : testing::kTrapAnswers) {
      testing::ProgramFixture g(ProgramKind::kStockSelect);
      g.machine.writeFile("QKSETUP2.CTL", settingsBytes('A'));
      g.machine.writeFile("INDEXFIL.QKX", indexFileBytes(testing::numberedSecurities(2)));
      // Commit 1 writes the settings record, 2 the renewed header, 3 the index at X.
      g.machine.faults.add({FileOperation::kCommit, code, 3, false, "INDEXFIL"});
      // "w" and "y" delete one of the two securities in memory; the index reaches the disk only at
      // "x", where the fault waits.
      g.machine.console.type("w").type("y").type("x").type(answer.keys);
      g.runEntry(select::runStockSelect);
      const std::string where = std::to_string(code) + " " + answer.keys;
      const auto& waits = g.machine.console.waits();
      // The deletion brings waits of its own, so the prompt is found by its message instead of by
      // a fixed number. The assertion after the search ends the test before waits[prompt] could
      // read past the end.
      std::size_t prompt = 0;
      while (prompt < waits.size() && g.rowAt(waits[prompt], 25) != message) ++prompt;
      ASSERT_LT(prompt, waits.size()) << where;
      EXPECT_EQ(g.rowAt(waits[prompt], 23),
                "Insert the correct diskette in the system drive and close the door or latch.") << where;
      EXPECT_EQ(g.machine.programs.started(), "QKMMENU2") << where;
      const std::string index = g.machine.readFile("INDEXFIL.QKX");
      IndexRecordBytes header{};
      std::copy_n(index.begin(), 64, header.begin());
      // The count on disk tells which index is there: 1 means that the deletion was saved, 2 that
      // the file from before it is still in place.
      EXPECT_EQ(readIndexHeader(header).entryCount, answer.written ? 1 : 2) << where;
      if (!answer.written) {
        EXPECT_EQ(g.rowAt(waits[prompt + 1], 25), testing::kGiveUpQuestion) << where;
      }
    }
  }
}

TEST_F(StockSelect, BareDriveDataPathWarnsWithoutBeep) {
  f.machine.mapDrive('B', "floppy");
  // The folder that stands for drive B lies beside the program directory, hence the path through
  // "..".
  f.machine.writeFile("../floppy/INDEXFIL.QKX", indexFileBytes(testing::numberedSecurities(2)));
  keys().type("q");
  run("B:");
  EXPECT_EQ(rowOf(f.wait(0), 25), "WARNING: DON'T SWITCH DATA DISKETTES NOW");
  EXPECT_EQ(f.wait(0).cell(25, 1).colourNumber(), 31);
  EXPECT_EQ(keys().beeps(), 0);
  EXPECT_EQ(rowOf(f.wait(0), 4).substr(0, 8), " STOCK 1");

  // The counterpart: a data path that names a folder, here \DATA\, brings up the list without the
  // warning on row 25.
  testing::ProgramFixture sub(ProgramKind::kStockSelect);
  sub.machine.writeFile("DATA/INDEXFIL.QKX", indexFileBytes(testing::numberedSecurities(2)));
  sub.machine.writeFile("QKSETUP2.CTL", settingsBytes('A', "\\DATA\\"));
  sub.machine.console.type("q");
  sub.runEntry(select::runStockSelect);
  EXPECT_EQ(sub.rowAt(sub.wait(0), 25), "");
  EXPECT_EQ(sub.rowAt(sub.wait(0), 5).substr(0, 8), " STOCK 2");
}

TEST_F(StockSelect, EntryHandsOverEAndTheStampOfTheHeader) {
  writeIndex({security("ALPHA", "A", 0), security("INTL BUS MACHINES", "IBM", -100)});
  // Down moves from the first security to the second, so the 2 expected in the header comes from
  // the key and not from the stored selection.
  keys().pressExtended(scan::kDown).type("e");
  run();
  EXPECT_EQ(f.machine.programs.started(), "QKENTRY2");
  const IndexHeader header = headerOnDisk();
  EXPECT_NE(header.indexStamp, 77) << "a new stamp is drawn at every start";
  EXPECT_EQ(header.selectedEntry, 2);
  const std::string settings = settingsOnDisk();
  EXPECT_EQ(settings[14], 'E');
  SettingsRecord record(settings);
  // The stamp stands in both the index header and the settings record, and the two must agree when
  // the data entry program takes over.
  EXPECT_EQ(record.indexStamp(), header.indexStamp);
  EXPECT_EQ(rowOf(keys().lastShown(), 22), "One moment please, loading program ...");
}

TEST_F(StockSelect, GraphNeedsAHistoryFirstAndThenTheAdapter) {
  writeIndex({security("NO HISTORY", "NONE", 0), security("DAILY", "DLY", -60)});
  keys().setGraphicsPresent(false);
  // On the first line both the history and the adapter are missing, and the history message wins,
  // so that check comes first. After Down only the adapter is missing. "e" then shows that entry
  // works without graphics.
  keys().type("g").pressExtended(scan::kDown).type("g").type("e");
  run();
  EXPECT_EQ(rowOf(f.wait(1), 25), "Price history file not available.");
  EXPECT_EQ(rowOf(f.wait(3), 25), "CGA (graphics adapter) not available.");
  EXPECT_EQ(f.machine.programs.started(), "QKENTRY2");
  EXPECT_EQ(settingsOnDisk()[14], 'E');

  testing::ProgramFixture graph(ProgramKind::kStockSelect);
  graph.machine.writeFile("QKSETUP2.CTL", settingsBytes('A'));
  graph.machine.writeFile("INDEXFIL.QKX", indexFileBytes({security("DAILY", "DLY", -60)}));
  graph.machine.console.type("G");
  graph.runEntry(select::runStockSelect);
  // Graph and entry both start QKENTRY2; the letter in the settings is what tells the two requests
  // apart.
  EXPECT_EQ(graph.machine.readFile("QKSETUP2.CTL")[14], 'G');
  EXPECT_EQ(graph.machine.programs.started(), "QKENTRY2");
}

TEST_F(StockSelect, ExitHandsOverMAndZeroStamp) {
  writeIndex(testing::numberedSecurities(3));
  keys().pressExtended(scan::kDown).type("X");
  run();
  EXPECT_EQ(f.machine.programs.started(), "QKMMENU2");
  const std::string settings = settingsOnDisk();
  EXPECT_EQ(settings, settingsBytes('M'));
  // Bytes 30 and 31 hold the stamp that the entry hand-over fills; on the way to the menu they are
  // zero.
  EXPECT_EQ(settings[30], '\0');
  EXPECT_EQ(settings[31], '\0');
  EXPECT_EQ(headerOnDisk().selectedEntry, 2) << "the header is rewritten on leaving";
}

TEST_F(StockSelect, CommandsRefusedWhereTheyCannotWork) {
  struct Case {
    int securities;
    bool toAppendLine;
    const char* key;
    const char* message;
  };
  // The full-index cases show an order of checks: "R" on a full index with nothing deleted reports
  // the full index, not the lacking deleted entry. Small and capital letters are mixed because
  // both are accepted as commands.
  const Case cases[] = {
      {2, true, "e", "Can only Add or Re-insert here."},
      {2, true, "G", "Can only Add or Re-insert here."},
      {2, true, "c", "Can only Add or Re-insert here."},
      {2, true, "w", "Can only Add or Re-insert here."},
      {2, false, "r", "No Deleted entry available to Re-insert."},
      {111, false, "a", "Sorry, the index is full!"},
      {111, false, "R", "Sorry, the index is full!"},
      {2, false, "z", "Wrong key pressed, try again."},
      {2, false, "5", "Wrong key pressed, try again."},
  };
  for (const Case& c : cases) {
    testing::ProgramFixture g(ProgramKind::kStockSelect);
    g.machine.writeFile("QKSETUP2.CTL", settingsBytes('A'));
    g.machine.writeFile("INDEXFIL.QKX", indexFileBytes(testing::numberedSecurities(c.securities)));
    if (c.toAppendLine) g.machine.console.pressExtended(scan::kDown).pressExtended(scan::kDown);
    g.machine.console.type(c.key);
    g.runEntry(select::runStockSelect);
    // No case leaves the program, so the last wait is the one right after the refused key.
    const TextScreen& after = g.wait(-1);
    EXPECT_EQ(g.rowAt(after, 25), c.message) << c.key;
    EXPECT_EQ(g.rowAt(after, 19).substr(0, 4), "The ") << c.key << ": the legend stays";
    EXPECT_TRUE(g.machine.programs.attempts().empty()) << c.key;
  }
}

TEST_F(StockSelect, FunctionKeyIsAWrongKey) {
  writeIndex(testing::numberedSecurities(2));
  // A function key arrives as an extended code without a character; it must be refused like a
  // wrong letter and leave the cursor at its place behind the prompt.
  keys().pressExtended(scan::kF1);
  run();
  EXPECT_EQ(row(25), "Wrong key pressed, try again.");
  EXPECT_EQ(last().cursorColumn(), 45);
}

TEST_F(StockSelect, HelpShowsTheFileAndRedrawsTheScreen) {
  writeIndex(testing::numberedSecurities(2));
  f.machine.writeFile("QKADDEL2.HLP", "Stock select help\r\n");
  // Help covers the whole screen, so after Esc the heading, the list, the dashes and the prompt
  // must all be drawn again; the checks below take one row from each.
  keys().type("h").esc();
  run();
  EXPECT_EQ(rowOf(f.wait(1), 1), "Stock select help");
  EXPECT_EQ(row(1).substr(0, 20), " STOCK SELECT SCREEN");
  EXPECT_EQ(row(5).substr(0, 8), " STOCK 2");
  EXPECT_EQ(row(18), std::string(80, '-'));
  EXPECT_EQ(row(24).substr(0, 44), "Press appropriate key for required function:");

  // Without a help file only the message line changes and the legend remains, so the screen must
  // not be cleared before the file has been found.
  testing::ProgramFixture missing(ProgramKind::kStockSelect);
  missing.machine.writeFile("QKSETUP2.CTL", settingsBytes('A'));
  missing.machine.writeFile("INDEXFIL.QKX", indexFileBytes(testing::numberedSecurities(2)));
  missing.machine.console.type("H");
  missing.runEntry(select::runStockSelect);
  EXPECT_EQ(missing.rowAt(missing.wait(-1), 25), "Help screen not available.");
  EXPECT_EQ(missing.rowAt(missing.wait(-1), 20).substr(0, 7), "E=Entry");
}

TEST_F(StockSelect, MissingDataEntryProgramPromptsAndEscReturnsToDos) {
  writeIndex({security("DAILY", "DLY", -60)});
  f.machine.programs.uninstall("QKENTRY2");
  // "e" makes the first attempt, Enter at the prompt the second, and Esc gives up; that is where
  // the two attempts come from.
  keys().type("e").enter().esc();
  run();
  EXPECT_EQ(f.machine.programs.attempts().size(), 2u);
  EXPECT_EQ(rowOf(f.wait(1), 25), "File QKENTRY2.EXE missing from prog.disk");
  EXPECT_EQ(rowOf(f.wait(1), 23), "Make sure you have inserted the correct diskette.");
  EXPECT_EQ(f.end->exitCode, 0);
}

TEST_F(StockSelect, QuitSavesTheHeaderAndEndsWithAClearScreen) {
  writeIndex(testing::numberedSecurities(3));
  keys().pressExtended(scan::kDown).pressExtended(scan::kDown).type("q");
  run();
  EXPECT_EQ(f.end->exitCode, 0);
  EXPECT_TRUE(f.machine.programs.attempts().empty());
  EXPECT_EQ(headerOnDisk().selectedEntry, 3);
  EXPECT_EQ(headerOnDisk().entryCount, 3);
  // lastShown() is the screen left at the end, later than any wait for a key. rowText keeps all 80
  // columns, so the blank row is compared in full.
  EXPECT_EQ(keys().lastShown().rowText(4), std::string(80, ' '));
}

}  // namespace
}  // namespace qk
