// The size of the current-price table: the most securities the program lists, one more refused,
// and a table that exactly fills the list window.
#include <gtest/gtest.h>

#include "tests/update_test_fixture.h"

namespace qk {
namespace {

using testing::UpdateTest;

// The attribute of the selector block, by which the tests below find the selected row.
const auto kBlock = makeAttribute(0, 7);

TEST_F(UpdateTest, AHundredAndElevenIsTheMostListed) {
  writeIndex(numbered(111, -40));
  // End reaches the last row with one key, so two waits are enough: the opening screen and the
  // screen after the jump.
  keys().pressExtended(scan::kEnd);
  run('D');
  const auto& waits = keys().waits();
  ASSERT_GE(waits.size(), 2u);
  EXPECT_EQ(f.rowAt(waits[0], 5), " S1      holiday");
  // The thirteen lines of the window end at S111, so the top one is 111 - 12 = S99.
  EXPECT_EQ(f.rowAt(waits[1], 5), " S99     holiday");
  EXPECT_EQ(f.rowAt(waits[1], 17), " S111    holiday");
  EXPECT_EQ(waits[1].cell(17, 2).attribute, kBlock);
  // Arriving at the last row is no error; the end-of-data message is for a key that tries to go
  // beyond it.
  EXPECT_EQ(f.rowAt(waits[1], 25), "");
  EXPECT_EQ(f.machine.programs.started(), "");
}

// One security more than the table holds: the header counts 112 and 112 records follow.
TEST(PriceUpdateTableSize, OneMoreThanTheTableHoldsIsRefused) {
  // The same 112 records are written with a capacity one below their count and with one equal to
  // it. Both are refused, so a file whose capacity covers its records does not get past the limit.
  const std::int16_t capacities[] = {111, 112};
  for (std::int16_t capacity : capacities) {
    SCOPED_TRACE(capacity);
    testing::UpdateMachine m;
    m.f.machine.writeFile("INDEXFIL.QKX",
                          testing::indexFileBytes(testing::UpdateMachine::numbered(112, -40), 77, 1, 1, capacity));
    // S is a wrong key at this prompt and must leave it standing; Esc then leads to the menu
    // program.
    m.keys().type("S").type("\x1b");
    m.run('D');
    const auto& waits = m.keys().waits();
    ASSERT_EQ(waits.size(), 2u) << "the Esc prompt, then once more after the wrong key";
    EXPECT_EQ(m.f.rowAt(waits[0], 25), "Index file is too big for this program!");
    EXPECT_EQ(m.f.rowAt(waits[0], 24), "Press the Esc key to return to the Master Menu.");
    EXPECT_EQ(m.f.rowAt(waits[0], 5), "") << "no row of the table is shown";
    EXPECT_EQ(m.f.rowAt(waits[1], 24), "Press the Esc key to return to the Master Menu.");
    EXPECT_EQ(m.f.machine.programs.started(), "QKMMENU2");
    EXPECT_EQ(m.letterOnDisk(), 'S');
  }
}

// Thirteen rows fill the window exactly: the page keys move the selection but never the window.
TEST_F(UpdateTest, ThirteenRowsFillTheWindowAndNeverScroll) {
  writeIndex(numbered(13, -40));
  // Six keys give seven screens counting the opening one, and the steps below are matched to the
  // waits by position. A key added here needs its step at the same place.
  keys().pressExtended(scan::kPageDown).pressExtended(scan::kPageDown).pressExtended(scan::kPageUp);
  keys().pressExtended(scan::kEnd).pressExtended(scan::kDown).pressExtended(scan::kHome);
  run('D');
  const auto& waits = keys().waits();
  ASSERT_GE(waits.size(), 7u);
  struct Step {
    const char* after;
    int selectedRow;
    const char* message;
  };
  // The message belongs to one screen: PgUp and Home, which follow a refused move, show row 25
  // empty again.
  const Step steps[] = {
      {"start", 5, ""},
      {"PgDn", 17, ""},
      {"PgDn again", 17, "Selector block is at end of data."},
      {"PgUp", 5, ""},
      {"End", 17, ""},
      {"Down at the end", 17, "Selector block is at end of data."},
      {"Home", 5, ""},
  };
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(steps[i].after);
    const TextScreen& screen = waits[i];
    EXPECT_EQ(f.rowAt(screen, 5), " S1      holiday");
    EXPECT_EQ(f.rowAt(screen, 17), " S13     holiday");
    // Comparing the two conditions on every line of the window also catches a block left behind on
    // the old row, which a check of the selected row alone would miss.
    for (int r = 5; r <= 17; ++r)
      EXPECT_EQ(screen.cell(r, 2).attribute == kBlock, r == steps[i].selectedRow) << "row " << r;
    EXPECT_EQ(f.rowAt(screen, 25), steps[i].message);
  }
}

}  // namespace
}  // namespace qk
