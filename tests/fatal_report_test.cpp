/*
 * Checks how the report of a fatal error is worded for the log and standard error. The first test
 * feeds fatalLogLine directly; the second makes a program start fail on the fake machine and
 * compares the screen row, the log file and the program's end message, which must agree on code
 * and line.
 */
#include "common/screen/fatal_report.h"

#include <gtest/gtest.h>

#include "common/screen/program_switch.h"
#include "tests/program_fixture.h"

namespace qk {
namespace {

using testing::ProgramFixture;

// A full screen row of 80 characters: the full stop is the 78th and two blanks fill the rest. The
// log line drops those blanks.
constexpr char kReportLine[] =
    "PROGRAM QKADDEL2.54 ENDED ABNORMALLY DUE TO RUN TIME ERROR  70  AT LINE   241.  ";

TEST(FatalLogLine, AddsSourcePlaceAndHostText) {
  struct Case {
    SourcePlace place;
    const char* hostText;
    const char* expected;
  };
  // The source path is cut to its last folder and file name, and an empty place or host text adds
  // nothing, not even a blank.
  const Case cases[] = {
      {{}, "", "PROGRAM QKADDEL2.54 ENDED ABNORMALLY DUE TO RUN TIME ERROR  70  AT LINE   241."},
      {{"/src/tree/select/file_traps.cpp", 241}, "",
       "PROGRAM QKADDEL2.54 ENDED ABNORMALLY DUE TO RUN TIME ERROR  70  AT LINE   241. "
       "[select/file_traps.cpp:241]"},
      {{"file_traps.cpp", 7}, "rename WAAA.QKP: Permission denied",
       "PROGRAM QKADDEL2.54 ENDED ABNORMALLY DUE TO RUN TIME ERROR  70  AT LINE   241. "
       "[file_traps.cpp:7] rename WAAA.QKP: Permission denied"},
      {{}, "open X: No such device",
       "PROGRAM QKADDEL2.54 ENDED ABNORMALLY DUE TO RUN TIME ERROR  70  AT LINE   241. "
       "open X: No such device"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(fatalLogLine(kReportLine, c.place, c.hostText), c.expected) << c.expected;
}

// An unexpected code at a real call site: the screen keeps its exact row 20, while the log and
// standard error name the file and line of that call site and the host's text.
TEST(FatalReport, LogLineNamesCallSiteAndHostText) {
  ProgramFixture f(ProgramKind::kStockSelect);
  f.machine.faults.add({FileOperation::kStartProgram, 25});
  // Queued beforehand, to answer the key wait at which the report is shown.
  f.machine.console.esc();
  EXPECT_FALSE(f.run([](Program& p) { startProgram(p, "QKENTRY2"); }));

  const std::string row20 = f.wait(0).rowText(20);
  const std::string prefix = "PROGRAM QKADDEL2.54 ENDED ABNORMALLY DUE TO RUN TIME ERROR  25  AT LINE";
  ASSERT_EQ(row20.substr(0, prefix.size()), prefix);
  ASSERT_EQ(row20.size(), 80u);
  EXPECT_EQ(row20.substr(77), ".  ");
  // The line number is read from the screen, six characters after the prefix, so the test holds
  // when code in program_switch.cpp moves.
  const int line = std::stoi(row20.substr(prefix.size(), 6));
  EXPECT_GT(line, 0);

  // The first 78 characters end with the full stop.
  const std::string expected = row20.substr(0, 78) + " [screen/program_switch.cpp:" +
                               std::to_string(line) + "] start QKENTRY2";
  EXPECT_EQ(f.machine.readFile("QKERRORS.LOG"), expected + "\r\n");
  // Must hold before `f.end` is dereferenced below.
  ASSERT_TRUE(f.end);
  EXPECT_EQ(f.end->message, expected);
  EXPECT_EQ(f.end->exitCode, 2);
}

}  // namespace
}  // namespace qk
