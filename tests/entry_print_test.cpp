#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/data/calendar.h"
#include "tests/entry_test_fixture.h"

namespace qk {
namespace {

using testing::EntryMachine;
using testing::entryHistory;

constexpr int kSlots = 100;

// The printout cut at its form feeds: a page per form feed, and what follows the last one.
std::vector<std::string> pagesOf(const std::string& printed) {
  std::vector<std::string> pages;
  std::size_t start = 0;
  for (std::size_t feed; (feed = printed.find('\f', start)) != std::string::npos; start = feed + 1)
    pages.push_back(printed.substr(start, feed - start));
  pages.push_back(printed.substr(start));
  return pages;
}

// The lines of a page, each of which must end in CR LF.
std::vector<std::string> linesOf(const std::string& page) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = page.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(page.substr(start, end - start));
  EXPECT_EQ(start, page.size()) << "text after the last line end";
  return lines;
}

// A machine with the selected security's 100-slot daily history, every slot with data.
struct PrintMachine : EntryMachine {
  PriceHistory history = entryHistory(kSlots, kSlots);
  PrintMachine() {
    writeIndex({ibm()});
    writeHistory(history);
  }
  std::string dateOf(int slot) const { return dateText(history.slots[static_cast<std::size_t>(slot - 1)].date); }
  // The wait at which row `r` holds `text`, or -1.
  int waitShowing(int r, const std::string& text) {
    const auto& waits = keys().waits();
    for (std::size_t i = 0; i < waits.size(); ++i)
      if (waits[i].rowText(r).find(text) != std::string::npos) return static_cast<int>(i);
    return -1;
  }
};

// The whole printout of the 100 slots: two pages of 56 lines, a form feed after each.
void expectWholePrintout(const PrintMachine& m) {
  const std::vector<std::string> pages = pagesOf(m.f.machine.printer.printed());
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[2], "");
  const std::vector<std::string> first = linesOf(pages[0]);
  const std::vector<std::string> second = linesOf(pages[1]);
  ASSERT_EQ(first.size(), 56u);
  ASSERT_EQ(second.size(), 56u);
  // Page 1: 7 header lines, then the latest slot and 48 more; page 2: 5 header lines, then the
  // 51 older slots down to the oldest.
  EXPECT_NE(first[0].find("ANNUAL EARNINGS ="), std::string::npos);
  EXPECT_EQ(first[7].substr(4, 8), m.dateOf(100));
  EXPECT_EQ(first[55].substr(4, 8), m.dateOf(52));
  EXPECT_EQ(second[0].substr(0, 42), "    INTL BUSINESS MACHINES      IBM (NYSE)");
  EXPECT_EQ(second[0].find("ANNUAL"), std::string::npos);
  EXPECT_EQ(second[4], "    " + std::string(72, '-'));
  EXPECT_EQ(second[5].substr(4, 8), m.dateOf(51));
  EXPECT_EQ(second[55].substr(4, 8), m.dateOf(1));
  EXPECT_FALSE(m.f.machine.printer.isOpen());
}

TEST(EntryPrint, PrintsTwoPagesOfFiftySixLinesWithFormFeeds) {
  PrintMachine m;
  m.keys().type("PN");
  m.run();
  expectWholePrintout(m);
  const auto& waits = m.keys().waits();
  ASSERT_EQ(waits.size(), 3u);
  // The question, then the command area back after printing.
  EXPECT_EQ(m.f.rowAt(waits[1], 19), "Press the Esc key to cancel printing at any time.");
  EXPECT_EQ(waits[1].cell(19, 11).attribute, waits[1].cell(3, 1).attribute);  // in the highlight colour
  EXPECT_EQ(m.f.rowAt(waits[1], 20), "Do you wish to pause between pages (Y=Yes, N=No)?");
  EXPECT_EQ(m.row(24), "Press appropriate key for required function:");
  EXPECT_EQ(m.row(22).substr(0, 30), "U=Update volume and prices for");
  EXPECT_EQ(m.row(25), "");
}

TEST(EntryPrint, PausesBeforeEveryPage) {
  struct Case {
    const char* what;
    std::string keys;  // at the pauses
    int feeds;         // form feeds printed
  };
  const Case cases[] = {
      {"Enter at both pauses", "\r\r", 2},
      {"Esc at the second pause leaves page 2 out", "\r\x1b", 1},
      {"Esc at the first pause prints nothing", "\x1b", 0},
      {"another key is refused", "x\r\r", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PrintMachine m;
    m.keys().type("PY" + c.keys);
    m.run();
    const int pause = m.waitShowing(24, "Get printer ready and press Enter to continue.");
    ASSERT_GE(pause, 0);
    EXPECT_EQ(m.keys().waits()[static_cast<std::size_t>(pause)].rowText(24).substr(0, 46),
              "Get printer ready and press Enter to continue.");
    const std::string& printed = m.f.machine.printer.printed();
    EXPECT_EQ(static_cast<int>(std::count(printed.begin(), printed.end(), '\f')), c.feeds);
    if (c.feeds == 2) {
      expectWholePrintout(m);
    } else {
      // Cancelled where it stood: the pages done, each with the feed that ends it.
      const std::vector<std::string> pages = pagesOf(printed);
      EXPECT_EQ(pages.back(), "");
      if (c.feeds == 1) {
        EXPECT_EQ(linesOf(pages[0]).size(), 56u);
      }
    }
    EXPECT_EQ(m.waitShowing(25, "Wrong key pressed, try again.") >= 0, c.keys[0] == 'x');
    EXPECT_FALSE(m.f.machine.printer.isOpen());
    EXPECT_EQ(m.row(24), "Press appropriate key for required function:");
  }
}

TEST(EntryPrint, TheTerminalGoingAwayAtAPauseClosesThePrinter) {
  PrintMachine m;
  m.keys().type("PY\r");  // the keys run out at the pause before page 2
  m.run();
  EXPECT_GE(m.waitShowing(24, "Get printer ready"), 0);
  EXPECT_EQ(pagesOf(m.f.machine.printer.printed()).size(), 2u);
  EXPECT_EQ(m.f.machine.printer.opens(), 1);
  EXPECT_FALSE(m.f.machine.printer.isOpen());
}

TEST(EntryPrint, EscAtThePauseQuestionPrintsNothing) {
  PrintMachine m;
  m.keys().type("P\x1b");
  m.run();
  EXPECT_EQ(m.f.machine.printer.opens(), 0);
  EXPECT_EQ(m.f.machine.printer.printed(), "");
  EXPECT_EQ(m.row(24), "Press appropriate key for required function:");
}

// A key typed while printing: only Esc stops, and only when the user confirms it.
TEST(EntryPrint, EscWhilePrintingAsksWhetherToCancel) {
  struct Case {
    const char* what;
    std::string typedAhead;  // with the answer to the pause question
    std::string answer;      // at "Cancel printing"
    bool whole;
  };
  const Case cases[] = {
      {"Esc then N goes on", "N\x1b", "n", true},
      {"Esc then Y cancels", "N\x1b", "y", false},
      {"Esc then Esc cancels", "N\x1b", "\x1b", false},
      {"another key lets printing go on", "Nq", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PrintMachine m;
    // What the terminal showed in rows 20-24 while each print kept the program waiting.
    std::vector<std::string> shownAtPrints;
    m.f.machine.printer.setCallObserver([&m, &shownAtPrints](PrinterCall call) {
      if (call != PrinterCall::kPrint) return;
      const TextScreen& shown = m.keys().lastShown();
      std::string rows;
      for (int r = 20; r <= 24; ++r) rows += m.f.rowAt(shown, r);
      shownAtPrints.push_back(rows);
    });
    m.keys().type("P").typeAhead(c.typedAhead).type(c.answer);
    m.run();
    const int asked = m.waitShowing(24, "Cancel printing (Y=Yes, N=No)?");
    EXPECT_EQ(asked >= 0, !c.answer.empty());
    if (asked >= 0) {
      EXPECT_EQ(asked, 2) << "the first key wait after the Esc, right after the pause question";
    }
    EXPECT_EQ(std::count(shownAtPrints.begin(), shownAtPrints.end(), ""),
              static_cast<std::ptrdiff_t>(shownAtPrints.size()))
        << "the questions answered were off the terminal before the printer was waited for";
    if (c.whole) {
      expectWholePrintout(m);
    } else {
      // The Esc came before the first page: nothing printed, not even a form feed.
      EXPECT_EQ(m.f.machine.printer.printed(), "");
      EXPECT_EQ(m.f.machine.printer.opens(), 1);
      EXPECT_FALSE(m.f.machine.printer.isOpen());
    }
    EXPECT_EQ(m.row(24), "Press appropriate key for required function:");
  }
}

TEST(EntryPrint, AnyPrinterFailureIsAPrinterFault) {
  struct Case {
    const char* what;
    PrinterCall call;
    int code;
    int callNumber;
    std::size_t linesPrinted;
  };
  // Page 1 is 56 prints, its form feed the 57th, page 2 prints 58 to 113, the last feed is 114.
  const Case cases[] = {
      {"open times out", PrinterCall::kOpen, error::kDeviceTimeout, 1, 0},
      {"the third line fails", PrinterCall::kPrint, error::kDeviceFault, 3, 2},
      {"the last form feed runs out of paper", PrinterCall::kPrint, error::kOutOfPaper, 114, 112},
      {"the close fails", PrinterCall::kClose, error::kDeviceFault, 1, 112},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PrintMachine m;
    m.f.machine.printer.fail(c.call, c.code, c.callNumber);
    m.keys().type("PN");
    m.run();
    EXPECT_EQ(m.row(25), "Printer fault");
    EXPECT_GT(m.keys().beeps(), 0);
    EXPECT_FALSE(m.f.machine.printer.isOpen());
    const std::string& printed = m.f.machine.printer.printed();
    std::size_t lineEnds = 0;
    for (std::size_t at = 0; (at = printed.find("\r\n", at)) != std::string::npos; at += 2) ++lineEnds;
    EXPECT_EQ(lineEnds, c.linesPrinted);
    EXPECT_EQ(m.row(24), "Press appropriate key for required function:");
  }
}

}  // namespace
}  // namespace qk
