/*
 * Exercises the import of prices from a text file into the table of the update screen: the item
 * order, the file name, the reading of records and the matching by ticker. Tests either run the
 * whole program with an index, a price file and queued keys, or call enterItemOrder or
 * importPrices directly. The keys follow the prompts: I, the item letters, Enter, the file name,
 * Enter. Results are read from the table rows, the matched count, the new-data flag and the
 * screens captured at the key waits.
 */
#include <gtest/gtest.h>

#include "tests/update_test_fixture.h"
#include "update/price_import.h"
#include "update/price_row.h"

namespace qk {
namespace {

using testing::UpdateMachine;

// Searches the screens captured at key waits, so it finds a message that was later cleared, but
// not one that came and went between two keys.
bool shown(UpdateMachine& m, int row, std::string_view text) {
  for (const TextScreen& screen : m.keys().waits()) {
    if (m.f.rowAt(screen, row).find(text) != std::string::npos) return true;
  }
  return false;
}

// Builds the expected row with the program's own formatter, so these tests check the values and
// not the column layout. Trailing spaces are cut because the rows read from the screen come
// without them.
std::string lineOf(std::string ticker, float volume, float high, float low, float current, float previous) {
  ticker.resize(6, ' ');
  std::string line = update::priceRowLine(update::PriceRow{ticker, volume, high, low, current, previous});
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

// Daily securities whose tickers are letters only (a digit would end a record's ticker): AA, AB,
// ... AZ, BA, ...
std::vector<IndexRecord> lettered(int count) {
  // The first letter advances after 26 tickers: number 0 is AA, 25 is AZ, 26 is BA and 29, the
  // last of thirty, is BD.
  std::vector<IndexRecord> list;
  for (int i = 0; i < count; ++i) {
    const std::string ticker{static_cast<char>('A' + i / 26), static_cast<char>('A' + i % 26)};
    list.push_back(testing::security("STOCK " + ticker, ticker, -40));
  }
  return list;
}

// The row of a daily security that received no price, which shows that a record was refused or
// matched elsewhere.
constexpr char kHoliday[] = " IBM     holiday";

// A daily run over IBM, IBMXYZ and AAPL; `keys` after I.
void importInto(UpdateMachine& m, std::string_view file, std::string_view keys) {
  // The index order fixes the screen rows: IBM on 5, IBMXYZ on 6, AAPL on 7. IBM is also the
  // beginning of IBMXYZ, so a match on a part of the ticker would show up.
  m.writeIndex({testing::security("INTL BUSINESS", "IBM", -40), testing::security("LONG TICKER", "IBMXYZ", -40),
                testing::security("APPLE", "AAPL", -40)});
  m.f.machine.writeFile("prices.asc", std::string(file));
  m.keys().type("I" + std::string(keys));
}

TEST(PriceImport, RecordsMatchedToTheTable) {
  struct Case {
    const char* what;
    const char* order;
    std::string file;
    std::string ibm;     // row 5 after the import
    std::string ibmxyz;  // row 6
    int matched;         // records that matched a security
  };
  const std::string quoted = "\"IBM\",126,124 3/4,125 1/8,125,1500\r\n";
  // In the quoted record A fills the high, B the low, C the close, P the previous price and V the
  // volume. Without A and B, high and low take the close; without C, the close takes the bid. U
  // counts single units: 123456 / 100 = 1234.56, rounded to 1235. With 75 leading spaces the
  // 80-character limit cuts IBMXYZ to IBMXY, which matches nothing, so the 7 stays.
  const Case cases[] = {
      {"the quoted record", "ABCPV", quoted, lineOf("IBM", 1500, 126, 124.75F, 125.125F, 125), " IBMXYZ  holiday", 1},
      {"ask and bid swapped leave the high below the low", "BACPV", quoted, kHoliday, " IBMXYZ  holiday", 0},
      {"a ticker in small letters", "CV", "ibm 125 1500\n", lineOf("IBM", 1500, 125, 125, 125, 0), " IBMXYZ  holiday", 1},
      {"a ticker of 7 letters", "C", "IBMXYZW 20\nIBM 21\n", lineOf("IBM", 0, 21, 21, 21, 0), " IBMXYZ  holiday", 1},
      {"a unit volume", "UC", "IBM 123456 20\n", lineOf("IBM", 1235, 20, 20, 20, 0), " IBMXYZ  holiday", 1},
      {"the close alone", "C", "IBMXYZ 20\n", kHoliday, lineOf("IBMXYZ", 0, 20, 20, 20, 0), 1},
      {"ask and bid without a close", "SAB", "IBM 7 21 20\n", lineOf("IBM", 0, 21, 20, 20, 0), " IBMXYZ  holiday", 1},
      {"a broken record among good ones", "CV", "IBM 12 9/8 5\r\n\r\nIBMXYZ 3 1\r\nIBM 4 2", lineOf("IBM", 2, 4, 4, 4, 0),
       lineOf("IBMXYZ", 1, 3, 3, 3, 0), 2},
      {"only the first 80 characters of a line are read", "C",
       std::string(70, ' ') + "IBMXYZ 7\n" + std::string(75, ' ') + "IBMXYZ 9\n", kHoliday, lineOf("IBMXYZ", 0, 7, 7, 7, 0), 1},
      {"a ticker met twice counts twice, one not in the table not at all", "C", "IBM 20\nXYZ 5\nIBM 21\n",
       lineOf("IBM", 0, 21, 21, 21, 0), " IBMXYZ  holiday", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UpdateMachine m;
    // The file was stored in small letters and is asked for in capitals, so the name must be found
    // whatever its case.
    importInto(m, c.file, std::string(c.order) + "\rPRICES.ASC\r");
    m.run('D');
    EXPECT_EQ(m.row(5), c.ibm);
    EXPECT_EQ(m.row(6), c.ibmxyz);
    EXPECT_EQ(m.row(7), " AAPL    holiday");
    EXPECT_EQ(m.row(24), "Press appropriate key for required function:") << "the command area is back";
    EXPECT_EQ(m.row(22), "U=Update all price history files on disk  X=eXit to Master Menu  H=Help screens");
    EXPECT_EQ(m.row(25), std::to_string(c.matched) + " records matched a security.");
  }
}

TEST(PriceImport, AnImportWithoutAMatchStillSetsTheNewDataFlag) {
  struct Case {
    const char* what;
    const char* keys;  // after I
    bool warned;       // X then asks before leaving
  };
  const Case cases[] = {
      {"imported", "C\rPRICES.ASC\rXN", true},
      {"Esc at the order", "\x1bX", false},
      {"Esc at the file name", "C\r\x1bX", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UpdateMachine m;
    // A weekly run, because its new-data flag starts clear. A daily table begins with holidays to
    // write, and X would then warn even without an import.
    m.writeIndex(UpdateMachine::numbered(2, 52));
    m.f.machine.writeFile("prices.asc", "XYZ 20\r\n");
    m.keys().type(std::string("I") + c.keys);
    m.run('W');
    EXPECT_EQ(shown(m, 19, "WARNING:"), c.warned);
    EXPECT_EQ(m.f.machine.programs.started(), c.warned ? "" : "QKMMENU2");
    EXPECT_EQ(m.row(5), " S1            0");
  }
}

TEST(PriceImport, ItemOrderRules) {
  struct Case {
    std::string keys;
    std::optional<std::string> order;  // nothing: ended with Esc
    const char* message;               // on row 25 on the way, if any
    Key before{};                      // a key pressed before the typed ones, if any
  };
  // Small letters are raised, and R and S may be repeated while the other items may not. U and V
  // both give the volume and exclude each other. A and B can stand in for C, but A needs B, so
  // "AC" is refused until B is added. A letter erased with backspace may be typed again, as the C
  // in the ninth case. In the last case the final R finds the block full.
  const Case cases[] = {
      {"C\r", "C", "Invalid or duplicate item specification", Key::extended(scan::kUp)},
      {"M\x1b", std::nullopt, "Invalid or duplicate item specification"},
      {"CV\r", "CV", ""},
      {"abv\r", "ABV", ""},
      {"RSSC\r", "RSSC", ""},
      {"AC\rB\r", "ACB", "Must include close and/or bid & ask"},
      {"CUV\r\b\r", "CU", "Invalid or duplicate item specification"},
      {"CC\r", "C", "Invalid or duplicate item specification"},
      {"\bC\r", "C", "Can't move out of the input block."},
      {"CP\b\bV\bC\r", "C", ""},
      {"CRRRRRRRRRR\r", "CRRRRRRRRR", "Can't move out of the input block."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    UpdateMachine m;
    if (!c.before.isNone()) m.keys().press(c.before);
    m.keys().type(c.keys);
    update::UpdateScreen s;
    std::optional<std::string> order;
    m.f.run([&](Program& p) { order = update::enterItemOrder(p, s); });
    EXPECT_EQ(order, c.order);
    if (*c.message) {
      EXPECT_TRUE(shown(m, 25, c.message));
    } else {
      // The messages contain spaces and an empty row is read as "", so finding no space means row
      // 25 stayed blank throughout.
      EXPECT_FALSE(shown(m, 25, " "));
    }
  }
}

TEST(PriceImport, TheItemOrderScreen) {
  UpdateMachine m;
  m.keys().type("CV\x1b");
  update::UpdateScreen s;
  m.f.run([&](Program& p) { (void)update::enterItemOrder(p, s); });
  // Wait 2 is the screen after C and V and before Esc. The letters start at column 68, so the
  // cursor stands at 68 + 2 = 70.
  const TextScreen& typed = m.f.wait(2);
  EXPECT_EQ(m.f.rowAt(typed, 19).substr(0, 66), "Specify the order in which data items appear on each input record:");
  EXPECT_EQ(typed.text(19, 68, 2), "CV");
  EXPECT_EQ(m.f.rowAt(typed, 23), "(The ticker symbol is assumed to be the first data item in each input record.)");
  for (int column = 67; column <= 78; ++column) EXPECT_EQ(typed.cell(19, column).attribute, makeAttribute(0, 7)) << column;
  EXPECT_EQ(typed.cell(19, 79).attribute, makeAttribute(7, 0));
  EXPECT_EQ(typed.cursorColumn(), 70);
  const std::pair<int, int> keyLetters[] = {{20, 1}, {20, 17}, {20, 35}, {20, 66}, {21, 1}, {21, 35},
                                            {21, 66}, {22, 1}, {22, 35}, {22, 66}};
  for (const auto& [row, column] : keyLetters) EXPECT_EQ(typed.cell(row, column).colourNumber(), 15) << row << "," << column;
  EXPECT_EQ(typed.cell(20, 2).colourNumber(), 7);
}

TEST(PriceImport, HelpStartsTheOrderAgain) {
  UpdateMachine m;
  m.writeIndex(lettered(2));
  m.f.machine.writeFile("QKPRUPD2.HLP", "HELP ON THE IMPORT\r\n");
  m.f.machine.writeFile("prices.asc", "AB 9\r\n");
  // Typed are I, the item C, h for help and Esc to leave it. The Enter that follows meets an empty
  // order and is refused; had the C been kept, it would have been accepted.
  m.keys().type("ICh\x1b");
  m.keys().type("\rC\rPRICES.ASC\r");
  m.run('D');
  EXPECT_TRUE(shown(m, 1, "HELP ON THE IMPORT"));
  EXPECT_TRUE(shown(m, 25, "Must include close and/or bid & ask")) << "the C before H was dropped";
  EXPECT_EQ(m.row(1), "TRANSLATE CURRENT VOLUME/PRICES FOR SECURITIES TRACKED  DAILY ---- RELEASE 2.54");
  EXPECT_EQ(m.row(6), lineOf("AB", 0, 9, 9, 9, 0));
  EXPECT_EQ(m.row(18), std::string(80, '-'));
}

TEST(PriceImport, RowsOutsideTheWindowAreUpdatedToo) {
  UpdateMachine m;
  m.writeIndex(lettered(30));
  m.f.machine.writeFile("prices.asc", "BD 9\r\nAA 8\r\n");
  m.keys().type("IC\rPRICES.ASC\r");
  m.keys().pressExtended(scan::kEnd);
  m.run('D');
  // Wait -2, counted from the end, is the screen before the End key and shows the top of the
  // table. The last screen has scrolled to BD, the thirtieth row.
  EXPECT_EQ(m.f.rowAt(m.f.wait(-2), 5), lineOf("AA", 0, 8, 8, 8, 0));
  EXPECT_EQ(m.row(17), lineOf("BD", 0, 9, 9, 9, 0));
}

TEST(PriceImport, ADriveNotReadyWhileReading) {
  struct Case {
    const char* what;
    const char* answer;
    const char* started;  // the program started in place of this one
  };
  const Case cases[] = {
      {"Enter reads on", "\r", ""},
      {"Esc leaves for the master menu", "\x1b", "QKMMENU2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UpdateMachine m;
    m.writeIndex(lettered(2));
    m.f.machine.writeFile("prices.asc", "AA 8\r\nAB 9\r\n");
    // The fault strikes the second line read, so AA has its price already and AB is the record at
    // stake.
    m.f.machine.faults.add({FileOperation::kReadLine, 71, 2});
    m.keys().type(std::string("IC\rPRICES.ASC\r") + c.answer);
    m.run('D');
    EXPECT_TRUE(shown(m, 25, "Disk drive not ready."));
    EXPECT_TRUE(shown(m, 24, "Press Enter to continue, or Esc to cancel."));
    EXPECT_EQ(m.f.machine.programs.started(), c.started);
    if (*c.started) {
      EXPECT_EQ(m.letterOnDisk(), 'M');
    } else {
      EXPECT_EQ(m.row(5), lineOf("AA", 0, 8, 8, 8, 0));
      EXPECT_EQ(m.row(6), lineOf("AB", 0, 9, 9, 9, 0)) << "the line that failed is read again";
    }
  }
}

TEST(PriceImport, TheFileNameIsKeptForTheUpdate) {
  UpdateMachine m;
  m.f.machine.writeFile("prices.asc", "AA 8\r\n");
  m.keys().type("C\rPRICES.ASC\r");
  update::UpdateScreen s;
  s.rows.resize(1);
  s.rows[0].ticker = "AA    ";
  // The row starts as a holiday, so the 8 checked below can have come from the file alone.
  s.rows[0].current = -1;
  update::Redraw redraw = update::Redraw::kNothing;
  m.f.run([&](Program& p) { redraw = update::importPrices(p, s); });
  EXPECT_EQ(redraw, update::Redraw::kCommandArea);
  // The name is kept as typed, with any drive letter, because the update later looks at it to
  // decide whether to ask for the data diskette.
  EXPECT_EQ(s.importFileName, "PRICES.ASC");
  EXPECT_TRUE(s.newData);
  EXPECT_EQ(s.rows[0].current, 8);
  EXPECT_EQ(m.f.row(22), "") << "the import message is cleared";
}

TEST(PriceImport, AFileThatCannotBeOpenedIsNotFound) {
  // These error codes lead to the same message, so the user gets one answer whatever the reason
  // the open failed. The fault hits the first open; the second Enter tries again with the name
  // still in the field.
  for (const int code : {53, 70, 24, 5}) {
    SCOPED_TRACE(code);
    UpdateMachine m;
    m.writeIndex(lettered(1));
    m.f.machine.writeFile("prices.asc", "AA 8\r\n");
    m.f.machine.faults.add({FileOperation::kOpenText, code, 1});
    m.keys().type("IC\rPRICES.ASC\r\r");
    m.run('D');
    EXPECT_TRUE(shown(m, 25, "File not found in specified directory."));
    EXPECT_EQ(m.row(5), lineOf("AA", 0, 8, 8, 8, 0)) << "Enter on the name kept in the field opens it";
  }
}

}  // namespace
}  // namespace qk
