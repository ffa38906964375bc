// Browsing the stock select list: the selector block between the items of a line and between
// the lines, the scrolling of the 14-line window, the append line, and the digit keys of the
// numeric keypad.
#include <gtest/gtest.h>

#include "tests/select_test_fixture.h"

namespace qk {
namespace {

using testing::SelectTest;

class SelectBrowse : public SelectTest {
 protected:
  // Rows 4 to 17 show STOCK top, top + 1, ... up to STOCK last, then blank rows.
  void expectWindow(const TextScreen& s, int top, int last) {
    for (int r = 4; r <= 17; ++r) {
      const int entry = top + r - 4;
      const std::string expected = entry <= last ? "STOCK " + std::to_string(entry) : "";
      EXPECT_EQ(nameOnRow(s, r), expected) << "row " << r;
    }
  }
  // The selector block on the symbol item of a row.
  void expectBlockOnRow(const TextScreen& s, int r, int firstColumn = 26, int lastColumn = 33) {
    for (int c = firstColumn; c <= lastColumn; ++c) EXPECT_EQ(s.cell(r, c).background(), 7) << r << "," << c;
    for (int other = 4; other <= 17; ++other) {
      if (other != r) {
        EXPECT_EQ(s.cell(other, 27).background(), 0) << "row " << other;
      }
    }
  }
  void press(char scanCode, int times = 1) {
    for (int i = 0; i < times; ++i) keys().pressExtended(scanCode);
  }
};

TEST_F(SelectBrowse, ThirteenSecuritiesReachTheAppendLineWithoutScrolling) {
  writeIndex(testing::numberedSecurities(13));
  press(scan::kDown, 13);
  press(scan::kDown);
  press(scan::kUp);
  run();
  const TextScreen& onAppend = f.wait(13);
  expectWindow(onAppend, 1, 13);
  expectBlockOnRow(onAppend, 17);
  EXPECT_EQ(rowOf(f.wait(14), 25), "Selector block is at end of data.");
  expectBlockOnRow(last(), 16);
}

TEST_F(SelectBrowse, FourteenSecuritiesScrollOntoTheAppendLineAndBack) {
  writeIndex(testing::numberedSecurities(14));
  press(scan::kDown, 14);
  press(scan::kUp);
  press(scan::kPageUp, 2);
  run();
  const TextScreen& onAppend = f.wait(14);
  expectWindow(onAppend, 2, 14);
  expectBlockOnRow(onAppend, 17);
  const TextScreen& back = f.wait(15);
  expectWindow(back, 1, 14);
  expectBlockOnRow(back, 17);
  expectBlockOnRow(f.wait(16), 4);
  EXPECT_EQ(row(25), "Selector block is at beginning of data.");
}

// A window that starts late enough to show the append line (as left by the last Down onto it)
// stays in step when Up scrolls it back: the last entry is still the one on the last filled line,
// so Down walks to it without scrolling, and only the step onto the append line scrolls.
TEST_F(SelectBrowse, WindowShowingTheAppendLineStaysInStepWhenScrolledBack) {
  writeIndex(testing::numberedSecurities(20), 8, 8);
  press(scan::kUp);        // wait 1: window 7..20, block on row 4
  press(scan::kDown, 13);  // wait 14: block on STOCK 20, row 17
  press(scan::kDown);      // wait 15: the append line
  run();
  expectWindow(f.wait(0), 8, 20);
  expectWindow(f.wait(1), 7, 20);
  expectBlockOnRow(f.wait(1), 4);
  expectWindow(f.wait(14), 7, 20);
  expectBlockOnRow(f.wait(14), 17);
  expectWindow(f.wait(15), 8, 20);
  expectBlockOnRow(f.wait(15), 17);
}

TEST_F(SelectBrowse, PagesAndEndsOfAFullIndex) {
  writeIndex(testing::numberedSecurities(111));
  press(scan::kEnd);       // wait 1
  press(scan::kPageDown);  // wait 2
  press(scan::kDown);      // wait 3: the append line
  press(scan::kPageUp);    // wait 4: back by 13 lines
  press(scan::kHome);      // wait 5
  press(scan::kPageDown);  // wait 6
  press(scan::kPageDown);  // wait 7
  press(scan::kUp);        // wait 8
  run();
  expectWindow(f.wait(1), 98, 111);
  expectBlockOnRow(f.wait(1), 17);
  EXPECT_EQ(rowOf(f.wait(2), 25), "Selector block is at end of data.");
  expectWindow(f.wait(3), 99, 111);
  expectBlockOnRow(f.wait(3), 17);
  expectWindow(f.wait(4), 86, 111);
  expectBlockOnRow(f.wait(4), 4);
  expectWindow(f.wait(5), 1, 111);
  expectBlockOnRow(f.wait(5), 4);
  expectWindow(f.wait(6), 13, 111);
  expectBlockOnRow(f.wait(6), 17);
  expectWindow(f.wait(7), 25, 111);
  expectBlockOnRow(f.wait(7), 17);
  expectBlockOnRow(f.wait(8), 16);
  EXPECT_EQ(headerOnDisk().entryCount, 111) << "browsing writes nothing";
}

TEST_F(SelectBrowse, PageDownNeverPassesTheLastPage) {
  writeIndex(testing::numberedSecurities(20));
  press(scan::kPageDown, 2);
  press(scan::kEnd);
  run();
  expectWindow(f.wait(1), 7, 20);
  expectBlockOnRow(f.wait(1), 17);
  expectBlockOnRow(f.wait(2), 17);
  EXPECT_EQ(rowOf(f.wait(2), 25), "Selector block is at end of data.");
  EXPECT_EQ(row(25), "Selector block is at end of data.");
}

TEST_F(SelectBrowse, UpAtTheTopScrollsTheWindowBack) {
  writeIndex(testing::numberedSecurities(30));
  press(scan::kPageDown);                  // T 13, S 26
  press(scan::kUp, 13);                    // S 13 = T
  press(scan::kUp);                        // scrolls: T 12
  run();
  expectWindow(f.wait(14), 13, 30);
  expectBlockOnRow(f.wait(14), 4);
  expectWindow(last(), 12, 30);
  expectBlockOnRow(last(), 4);
}

TEST_F(SelectBrowse, LeftAndRightMoveBetweenTheItemsAndWrap) {
  writeIndex(testing::numberedSecurities(2));
  press(scan::kLeft);
  press(scan::kLeft);
  press(scan::kRight);
  press(scan::kRight);
  press(scan::kRight);
  run();
  expectBlockOnRow(f.wait(1), 4, 1, 26);
  expectBlockOnRow(f.wait(2), 4, 73, 80);
  EXPECT_EQ(f.wait(2).cell(4, 72).background(), 0);
  expectBlockOnRow(f.wait(3), 4, 1, 26);
  expectBlockOnRow(f.wait(4), 4, 26, 33);
  expectBlockOnRow(f.wait(5), 4, 33, 40);
}

TEST_F(SelectBrowse, DigitKeysActLikeTheExtendedKeys) {
  const char scans[] = {scan::kEnd,   scan::kUp,    scan::kUp,   scan::kPageUp, scan::kDown,
                        scan::kLeft,  scan::kRight, scan::kRight, scan::kHome,  scan::kPageDown,
                        scan::kDown,  scan::kUp};
  const char digits[] = "188924667328";
  testing::ProgramFixture byScan(ProgramKind::kStockSelect);
  testing::ProgramFixture byDigit(ProgramKind::kStockSelect);
  for (testing::ProgramFixture* g : {&byScan, &byDigit}) {
    g->machine.writeFile("QKSETUP2.CTL", testing::settingsBytes('A'));
    g->machine.writeFile("INDEXFIL.QKX", testing::indexFileBytes(testing::numberedSecurities(30)));
  }
  for (const char c : scans) byScan.machine.console.pressExtended(c);
  byDigit.machine.console.type(digits);
  byScan.runEntry(select::runStockSelect);
  byDigit.runEntry(select::runStockSelect);
  ASSERT_EQ(byScan.machine.console.waits().size(), byDigit.machine.console.waits().size());
  for (std::size_t i = 0; i < byScan.machine.console.waits().size(); ++i) {
    const TextScreen& a = byScan.machine.console.waits()[i];
    const TextScreen& b = byDigit.machine.console.waits()[i];
    for (int r = 1; r <= 25; ++r)
      for (int c = 1; c <= 80; ++c) ASSERT_EQ(a.cell(r, c), b.cell(r, c)) << i << ": " << r << "," << c;
  }
}

}  // namespace
}  // namespace qk
