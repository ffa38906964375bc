/*
 * Follows the P key of the chart through its two questions, the picture sent to a fake printer and
 * the form feed that ejects the page. Scripted keys drive the whole program, and the snapshot at
 * each key wait shows which question or message stood on row 25. The caption that replaces the
 * question in the printed picture is also tested by itself. Printer failures are set before the
 * run and must bring the user back to working chart keys.
 */
#include "entry/chart_print.h"

#include <gtest/gtest.h>

#include "platform/graphics_png.h"
#include "tests/chart_test_fixture.h"

namespace qk {
namespace {

using testing::ChartMachine;
using testing::chartRow;
using testing::entryHistory;
using testing::kChartKeyPrompt;

constexpr const char* kReady = "Is printer ready (Y=Yes, N=No)?";
constexpr const char* kEject = "Eject printer page (Y=Yes, N=No)?";

// PNG stores its sizes with the most significant byte first. The cast keeps a byte above 127 from
// being sign-extended where char is signed. The caller makes sure that four bytes exist from `at`
// on.
std::uint32_t bigEndian32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
  return value;
}

class ChartPrint : public ::testing::Test, public ChartMachine {
 protected:
  // 40 daily slots (spacing 6 shows all 45), moving averages of 10 and 40 days.
  void start() {
    PriceHistory history = entryHistory(40, 40);
    // The middle period, 20, is set as well, yet the caption expected below names just the first
    // and the third.
    history.header.averagePeriods = {10, 20, 40};
    writeIndex({ibm()});
    writeHistory(history);
  }
  FakePrinter& printer() { return f.machine.printer; }
};

TEST_F(ChartPrint, PrintsThePictureWithItsCaptionAndEjectsThePage) {
  start();
  keys().type("g").type("9").type("p").type("y").type("y");
  run();
  ASSERT_EQ(charts.size(), 6u);
  EXPECT_EQ(chartRow(shownAt(3), 25), kReady);
  EXPECT_EQ(chartRow(shownAt(4), 25), kEject);
  EXPECT_EQ(chartRow(shownAt(5), 25), kChartKeyPrompt);

  ASSERT_EQ(printer().chartPictures().size(), 1u);
  const std::string& png = printer().chartPictures()[0].bytes;
  // The width at offset 16 and the height at offset 20 end at byte 24, so a shorter string must
  // stop the test before they are read.
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_EQ(bigEndian32(png, 16), 640u);
  EXPECT_EQ(bigEndian32(png, 20), 400u);
  // The picture is the chart as shown, with the caption of the 30 slots of spacing 9 on row 25.
  GraphicsScreen captioned = shownAt(4);
  // Wait 4 still has the eject question on row 25. The 39 characters of the caption cover its 33
  // completely, so nothing of it is left in the expected picture.
  captioned.print(25, 1, "  30 DAYS      10D AND  40D MOVING AVG.");
  std::string expected;
  ASSERT_TRUE(encodeGraphicsPng(captioned, 2, expected).ok());
  EXPECT_EQ(png, expected);

  // The picture travels apart from the printed text, so the form feed is all that appears here,
  // and the printer is opened just once.
  EXPECT_EQ(printer().printed(), "\f");
  EXPECT_EQ(printer().opens(), 1);
  EXPECT_FALSE(printer().isOpen());
  EXPECT_EQ(charts.back().beeps, 0);
}

TEST(ChartPrintAnswers, OnlyYesGoesOnAndOtherKeysBeep) {
  struct Case {
    const char* what;
    std::string answers;  // after P
    std::size_t pictures;
    const char* printed;
    int beeps;
  };
  const Case cases[] = {
      {"N at the first question", "N", 0, "", 0},
      {"n", "n", 0, "", 0},
      {"Esc", "\x1b", 0, "", 0},
      {"another key beeps, then n", "kn", 0, "", 1},
      {"y, then no eject", "yn", 1, "", 0},
      {"Y, then Esc at the eject question", "Y\x1b", 1, "", 0},
      {"a wrong key at each question", "+y9Y", 1, "\f", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ChartMachine m;
    m.writeIndex({m.ibm()});
    m.writeHistory(entryHistory(40, 40));
    m.keys().type("g").type("p").type(c.answers);
    m.run();
    EXPECT_EQ(m.f.machine.printer.chartPictures().size(), c.pictures);
    EXPECT_EQ(m.f.machine.printer.printed(), c.printed);
    // Three waits come before the first answer is taken: the entry screen, the chart and the first
    // question.
    ASSERT_EQ(m.charts.size(), 3 + c.answers.size());
    EXPECT_EQ(m.charts.back().beeps, c.beeps);
    // Back at the chart keys, the picture untouched by the wrong keys.
    EXPECT_EQ(chartRow(m.shownAt(m.charts.size() - 1), 25), kChartKeyPrompt);
    if (c.beeps > 0) {
      EXPECT_EQ(chartRow(m.shownAt(3), 25), kReady) << "asked again after the wrong key";
    }
  }
}

TEST_F(ChartPrint, KeysTypedAheadDoNotAnswerTheQuestions) {
  start();
  // P with y typed ahead, then n; y with y typed ahead, then n.
  keys().type("g").typeAhead("py").type("n").type("p").typeAhead("yy").type("n");
  run();
  ASSERT_EQ(charts.size(), 7u);
  EXPECT_EQ(chartRow(shownAt(2), 25), kReady);
  EXPECT_EQ(chartRow(shownAt(5), 25), kEject);
  // The first P was answered n, the second one's eject question too.
  EXPECT_EQ(printer().chartPictures().size(), 1u);
  EXPECT_EQ(printer().printed(), "");
}

// The first and third periods count when they are above 0; a middle period alone, such as 30,
// still gives the caption without averages. The number is the capacity of the view, not the slots
// filled, and padding keeps each caption at 39 characters.
TEST(ChartCaption, NamesTheViewCapacityAndTheAveragesDrawn) {
  struct Case {
    int period;
    std::array<std::int16_t, 3> averages;
    int capacity;
    const char* caption;
  };
  const Case cases[] = {
      {kDailyPeriod, {0, 0, 0}, 90, "  90 DAYS  - NO MOVING AVERAGES PLOTTED"},
      {kWeeklyPeriod, {0, 30, 0}, 27, "  27 WEEKS - NO MOVING AVERAGES PLOTTED"},
      {kDailyPeriod, {-3, 0, -1}, 45, "  45 DAYS  - NO MOVING AVERAGES PLOTTED"},
      {kWeeklyPeriod, {10, 0, 0}, 27, "  27 WEEKS WITH  10 WEEK MOVING AVERAGE"},
      {kDailyPeriod, {0, 5, 200}, 272, " 272 DAYS  WITH 200 DAY  MOVING AVERAGE"},
      {kWeeklyPeriod, {10, 0, 40}, 45, "  45 WEEKS     10W AND  40W MOVING AVG."},
      {kDailyPeriod, {5, 0, 319}, 34, "  34 DAYS       5D AND 319D MOVING AVG."},
  };
  for (const Case& c : cases) {
    HistoryHeader header;
    header.period = static_cast<std::int16_t>(c.period);
    header.averagePeriods = c.averages;
    const std::string caption = entry::chartCaption(header, c.capacity);
    EXPECT_EQ(caption, c.caption);
    EXPECT_EQ(caption.size(), 39u) << c.caption;
  }
}

TEST(ChartPrintFaults, AFailedPictureOrFormFeedSaysPrinterFaultUntilTheNextKey) {
  struct Case {
    const char* what;
    PrinterCall call;
    int code;
    std::string answers;  // after P; then 9 at the fault
  };
  const Case cases[] = {
      {"the picture cannot be written", PrinterCall::kChartPicture, 25, "y"},
      {"out of paper for the picture", PrinterCall::kChartPicture, 27, "y"},
      {"the printer cannot be opened", PrinterCall::kOpen, 24, "yy"},
      {"the form feed cannot be sent", PrinterCall::kPrint, 27, "yy"},
      {"the close fails", PrinterCall::kClose, 25, "yy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ChartMachine m;
    m.writeIndex({m.ibm()});
    m.writeHistory(entryHistory(40, 40));
    m.f.machine.printer.fail(c.call, c.code);
    m.keys().type("g").type("p").type(c.answers).type("9");
    m.run();
    // Waits 0 to 2 are the entry screen, the chart and the first question, so the fault shows at
    // the wait after the last answer.
    const std::size_t fault = 2 + c.answers.size();
    ASSERT_EQ(m.charts.size(), fault + 2);
    EXPECT_EQ(chartRow(m.shownAt(fault), 25), "Printer fault");
    EXPECT_EQ(m.charts[fault].beeps, 1);
    // The picture goes out before the eject question, so a failure to open, print or close comes
    // too late to stop it.
    EXPECT_EQ(m.f.machine.printer.chartPictures().size(), c.call == PrinterCall::kChartPicture ? 0u : 1u);
    EXPECT_FALSE(m.f.machine.printer.isOpen());
    // The key at the fault is a chart key: 9 changes the view, the prompt is back.
    EXPECT_EQ(chartRow(m.shownAt(fault + 1), 25), kChartKeyPrompt);
    EXPECT_EQ(m.charts[fault + 1].beeps, 1);
    bool changed = false;
    // Rows 16 to 191 leave out the header and row 25, whose text changes anyway when the prompt
    // returns.
    for (int y = 16; y < 192 && !changed; ++y) {
      for (int x = 0; x < kGraphicsWidth && !changed; ++x) changed = m.shownAt(fault).pixel(x, y) != m.shownAt(fault + 1).pixel(x, y);
    }
    EXPECT_TRUE(changed) << "the bars moved with the spacing";
  }
}

}  // namespace
}  // namespace qk
