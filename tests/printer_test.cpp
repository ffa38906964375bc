/*
 * Checks printing at two levels. Tables of cases cover the helpers that translate line ends and
 * that number chart pictures. The PrinterContract tests then run the same calls against the host
 * printer and the fake one, through a PrinterSide that hides how the output is read back: from
 * files in a scratch folder or from the memory of the fake. A promise added to the contract
 * therefore has to hold for both. The injected faults at the end concern the fake alone.
 */
#include "platform/printer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "platform/fake/fake_printer.h"
#include "platform/fake/scratch_folder.h"
#include "platform/posix_printer.h"

namespace qk {
namespace {

namespace fs = std::filesystem;

TEST(PrinterLineEnds, LineFeedsBecomeCrLfAndEverythingElsePasses) {
  struct Case {
    const char* text;
    const char* bytes;
  };
  const Case cases[] = {
      {"ABC\n", "ABC\r\n"},
      {"\n\n", "\r\n\r\n"},
      {"A\r\nB", "A\r\nB"},          // a CR LF stays one
      {"A\rB\n", "A\rB\r\n"},        // a lone CR passes, the later LF gets its own
      {"PAGE\f\n", "PAGE\f\r\n"},    // form feeds kept
      {"\x80\xFF\x01", "\x80\xFF\x01"},
      {"", ""},
  };
  for (const Case& c : cases) {
    // A new object for each case, because translate() remembers a trailing carriage return from
    // one call to the next.
    PrinterLineEnds lineEnds;
    EXPECT_EQ(lineEnds.translate(c.text), c.bytes) << "text: " << c.text;
  }
}

TEST(PrinterLineEnds, ACarriageReturnAtTheEndOfOneCallPairsWithALineFeedOfTheNext) {
  PrinterLineEnds lineEnds;
  EXPECT_EQ(lineEnds.translate("A\r"), "A\r");
  // The carriage return went out with the previous call, so this line feed gets none of its own
  // and the two calls together give "A\r\nB".
  EXPECT_EQ(lineEnds.translate("\nB"), "\nB");
  EXPECT_EQ(lineEnds.translate("C\r"), "C\r");
  // Forgets the pending carriage return after "C", so the next line feed counts as a lone one and
  // becomes CR LF.
  lineEnds.reset();
  EXPECT_EQ(lineEnds.translate("\n"), "\r\n");
}

TEST(ChartPictureNames, OnlyChartWithThreeDigitsAndPngCountInAnyCase) {
  struct Case {
    const char* name;
    int number;
  };
  // Zero stands for "not a chart picture". CHART000.PNG gives it as well, since the numbers start
  // at 1.
  const Case cases[] = {
      {"CHART001.PNG", 1},  {"chart012.png", 12}, {"Chart999.Png", 999},
      {"CHART1.PNG", 0},    {"CHART0001.PNG", 0}, {"CHARTA01.PNG", 0},
      {"CHART001.PNGX", 0}, {"XCHART001.PNG", 0}, {"CHART001.JPG", 0},
      {"CHART000.PNG", 0},  {"LPT1.PRN", 0},      {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(chartPictureNumber(c.name), c.number) << c.name;
  EXPECT_EQ(chartPictureName(7), "CHART007.PNG");
  EXPECT_EQ(chartPictureName(999), "CHART999.PNG");
}

TEST(ChartPictureNames, TheNextNumberIsTheLowestFree) {
  // The names of all the valid numbers, for the case in which nothing is free.
  std::vector<std::string> all;
  for (int number = 1; number <= kLastChartPictureNumber; ++number) all.push_back(chartPictureName(number));
  struct Case {
    std::vector<std::string> existing;
    int from;
    int next;
  };
  // The search starts at `from` and ignores lower gaps: with 1 and 3 taken, from 1 gives 2, but
  // from 3 gives 4. When everything is taken the result is one past the last number, which the
  // caller has to recognise as no number at all.
  const Case cases[] = {
      {{}, 1, 1},
      {{"LPT1.PRN", "QKMMENU2"}, 1, 1},
      {{"CHART001.PNG", "CHART003.PNG"}, 1, 2},  // a gap is filled
      {{"CHART999.PNG"}, 1, 1},                  // a stray high number blocks nothing
      {{"chart001.png", "CHART002.PNG", "Chart003.Png", "CHART004.PNG", "CHART005.PNG", "CHART999.PNG"}, 1, 6},
      {{"CHART001.PNG", "CHART003.PNG"}, 3, 4},  // from a number on, past one taken since
      {all, 1, kLastChartPictureNumber + 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(nextChartPictureNumber(c.existing, c.from), c.next)
        << ::testing::PrintToString(c.existing) << " from " << c.from;
}

// The same promises from the printer of the host and from the test double.
class PrinterSide {
 public:
  // Virtual because the fixture deletes the side through a pointer to this base.
  virtual ~PrinterSide() = default;
  virtual Printer& printer() = 0;
  // What reached the printer so far.
  virtual std::string landed() = 0;
  // The bytes of chart picture `name`, empty when there is none.
  virtual std::string picture(const std::string& name) = 0;
  // Takes every chart picture number up to 999 that the two pictures before left.
  virtual void takeEveryPictureNumber() = 0;
};

class HostSide : public PrinterSide {
 public:
  Printer& printer() override { return printer_; }
  std::string landed() override { return read(folder_.file(kPrinterSpoolName)); }
  std::string picture(const std::string& name) override { return read(folder_.file(name)); }
  // Writes the files directly, without the printer, so the printer has to notice names that it did
  // not hand out itself. Starts at 3 because the test has already printed pictures 1 and 2.
  void takeEveryPictureNumber() override {
    for (int number = 3; number <= kLastChartPictureNumber; ++number)
      std::ofstream(folder_.file(chartPictureName(number))) << "old";
  }

 private:
  // A file that does not exist gives an empty string, which is what picture() promises for an
  // unknown name.
  static std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Declared before printer_, whose initializer needs the path. Members are destroyed in reverse
  // order, so the folder also outlives the printer.
  ScratchFolder folder_;
  PosixPrinter printer_{folder_.path()};
};

class FakeSide : public PrinterSide {
 public:
  Printer& printer() override { return printer_; }
  std::string landed() override { return printer_.printed(); }
  std::string picture(const std::string& name) override {
    for (const auto& picture : printer_.chartPictures())
      if (picture.name == name) return picture.bytes;
    return {};
  }
  // Goes through the printer itself until it holds as many pictures as there are numbers. A failed
  // ASSERT returns from the function, so a refused picture cannot keep the loop running forever.
  void takeEveryPictureNumber() override {
    std::string name;
    while (printer_.chartPictures().size() < static_cast<std::size_t>(kLastChartPictureNumber))
      ASSERT_TRUE(printer_.printChartPicture("picture", name).ok());
  }

 private:
  FakePrinter printer_;
};

class PrinterContract : public ::testing::TestWithParam<bool> {
 protected:
  // The parameter picks the side: true for the host, false for the fake. Each test gets a new one
  // and starts with nothing printed.
  PrinterContract() {
    if (GetParam())
      side_ = std::make_unique<HostSide>();
    else
      side_ = std::make_unique<FakeSide>();
  }
  Printer& printer() { return side_->printer(); }
  std::unique_ptr<PrinterSide> side_;
};

TEST_P(PrinterContract, PrintedLinesAreAppendedWithCrLfAndFormFeedsKept) {
  ASSERT_TRUE(printer().open().ok());
  ASSERT_TRUE(printer().print("LINE 1\nLINE").ok());
  ASSERT_TRUE(printer().print(" 2\n\f").ok());
  ASSERT_TRUE(printer().close().ok());
  EXPECT_EQ(side_->landed(), "LINE 1\r\nLINE 2\r\n\f");

  // Printing after a reopen continues behind the earlier text instead of replacing it.
  ASSERT_TRUE(printer().open().ok());
  ASSERT_TRUE(printer().open().ok());  // already open: nothing happens
  ASSERT_TRUE(printer().print("NEXT\r\n").ok());
  ASSERT_TRUE(printer().close().ok());
  ASSERT_TRUE(printer().close().ok());  // already closed
  EXPECT_EQ(side_->landed(), "LINE 1\r\nLINE 2\r\n\fNEXT\r\n");
}

TEST_P(PrinterContract, PrintingOnAClosedPrinterIsADeviceFault) {
  // Covers both ways of being closed: not opened yet, and opened and closed again. Neither text
  // may show up in the output.
  const Status before = printer().print("LOST\n");
  ASSERT_TRUE(printer().open().ok());
  ASSERT_TRUE(printer().close().ok());
  const Status after = printer().print("LOST\n");
  EXPECT_EQ(before.code(), error::kDeviceFault);
  EXPECT_EQ(after.code(), error::kDeviceFault);
  EXPECT_EQ(side_->landed(), "");
}

TEST_P(PrinterContract, ChartPicturesTakeTheNextNumbersUntilAll999AreTaken) {
  std::string first;
  std::string second;
  ASSERT_TRUE(printer().printChartPicture("\x89PNG one", first).ok());
  ASSERT_TRUE(printer().printChartPicture("\x89PNG two", second).ok());
  EXPECT_EQ(first, "CHART001.PNG");
  EXPECT_EQ(second, "CHART002.PNG");
  EXPECT_EQ(side_->picture(first), "\x89PNG one");
  EXPECT_EQ(side_->picture(second), "\x89PNG two");

  side_->takeEveryPictureNumber();
  // A value to recognise: a refused picture must leave the caller's name as it was.
  std::string none = "unchanged";
  EXPECT_EQ(printer().printChartPicture("late", none).code(), error::kDeviceFault);
  EXPECT_EQ(none, "unchanged");
}

// Names the two runs Host and Fake in the test output in place of plain indexes.
INSTANTIATE_TEST_SUITE_P(HostAndFake, PrinterContract, ::testing::Values(true, false),
                         [](const auto& item) { return item.param ? "Host" : "Fake"; });

TEST(FakePrinter, InjectedFaultsCarryTheirCodeAndChangeNothing) {
  FakePrinter printer;
  printer.fail(PrinterCall::kOpen, error::kDeviceTimeout);
  // The 2 selects the second print from here: "ONE" passes, "TWO" fails, and "THREE" passes again
  // because the fault is used up.
  printer.fail(PrinterCall::kPrint, error::kOutOfPaper, 2);
  printer.fail(PrinterCall::kClose, error::kDeviceFault);
  // With true as the last argument the fault stays: both pictures below are refused, where the
  // faults above struck once.
  printer.fail(PrinterCall::kChartPicture, error::kDeviceFault, 1, true);

  EXPECT_EQ(printer.open().code(), error::kDeviceTimeout);
  EXPECT_FALSE(printer.isOpen());
  ASSERT_TRUE(printer.open().ok());
  ASSERT_TRUE(printer.print("ONE\n").ok());
  EXPECT_EQ(printer.print("TWO\n").code(), error::kOutOfPaper);
  ASSERT_TRUE(printer.print("THREE\n").ok());
  EXPECT_EQ(printer.close().code(), error::kDeviceFault);
  EXPECT_FALSE(printer.isOpen());  // a failed close still closes
  // The refused "TWO" left no trace, not even a part of its line.
  EXPECT_EQ(printer.printed(), "ONE\r\nTHREE\r\n");
  // The open that failed is not counted.
  EXPECT_EQ(printer.opens(), 1);

  std::string name;
  EXPECT_EQ(printer.printChartPicture("a", name).code(), error::kDeviceFault);
  EXPECT_EQ(printer.printChartPicture("b", name).code(), error::kDeviceFault);
  EXPECT_TRUE(printer.chartPictures().empty());
}

}  // namespace
}  // namespace qk
