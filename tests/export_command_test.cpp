/*
 * Runs the export command on a fake program folder and checks its exit status, standard output,
 * error lines and written files. ExportSuite puts settings, index and histories into the folder; a
 * test may then spoil one of them, and run() hands the arguments to runExport through a
 * FakeCommandMachine, which records what the command did. Loops build a suite or a command machine
 * per case, so each result is judged by itself. Expected history text comes from appendHistoryCsv,
 * so these tests show that the right history reaches the right place, not that its CSV format is
 * right.
 */
#include "export/export_command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/history_csv.h"
#include "platform/fake/fake_command_machine.h"
#include "tests/damaged_histories.h"
#include "tests/program_fixture.h"
#include "tests/select_test_fixture.h"
#include "tests/transactions_fixture.h"
#include "tests/update_history_fixture.h"

namespace qk {
namespace {

using exporter::kExitDone;
using exporter::kExitInUse;
using exporter::kExitNotThere;
using exporter::kExitUnusable;

// A program folder on the fake machine with IBM daily and weekly and XON without a history, the
// data in the sub-folder DATA (the data path "\DATA\").
class ExportSuite {
 public:
  // The settings hold the data path in the suite's form, "\DATA\", while the files are written
  // under the host folder DATA. XON gets no history file, in keeping with its size of 0 in the
  // index.
  ExportSuite() {
    machine.writeFile("QKSETUP2.CTL", testing::settingsBytes('@', "\\DATA\\"));
    machine.writeFile("DATA/INDEXFIL.QKX", testing::indexFileBytes(entries()));
    writeData("DIBM.QKP", testing::historyBytes(daily()));
    writeData("WIBM.QKP", testing::historyBytes(weekly()));
  }

  // The sign of the size tells the kind of history: -5 is listed as daily with 5 slots, 3 as
  // weekly with 3, and 0 as none. IBM therefore needs two entries under one symbol. The comma in
  // EXXON, INC makes the index export quote a name.
  static std::vector<IndexRecord> entries() {
    IndexRecord ibm = testing::security("INTL BUS MACHINES", "IBM", -5, 4.2F, 1.5F);
    ibm.exchange = "NYSE";
    ibm.goalLow = 40;
    ibm.goalHigh = 60;
    ibm.limitPrice = 35.5F;
    IndexRecord weeklyIbm = ibm;
    weeklyIbm.historySize = 3;
    return {ibm, weeklyIbm, testing::security("EXXON, INC", "XON", 0)};
  }
  // Five closes for the index size of -5, with a holiday (-1) and an empty slot (0) among the
  // prices. Year 106 stands for 2026, as the dates expected from the transactions export show.
  static PriceHistory daily() { return testing::datedRing(dayNumberOf(106, 12, 11), kDailyPeriod, {10, -1, 0, 12.5F, 13}); }
  static PriceHistory weekly() { return testing::datedRing(dayNumberOf(106, 11, 27), kWeeklyPeriod, {20, 21, 22.25F}); }
  static std::string csvOf(const PriceHistory& history) {
    std::string text;
    exporter::appendHistoryCsv(text, history);
    return text;
  }

  // Takes the bare file name. Call it before run(), as the command reads the files during the run.
  void writeData(const std::string& name, const std::string& bytes) { machine.writeFile("DATA/" + name, bytes); }
  // The machine's directory is the program folder used when the arguments have no --suite.
  int run(const std::vector<std::string>& args) { return exporter::runExport(command, machine.directory(), args); }
  // Ends every error line with a line feed, so text compared with errors() needs a final "\n",
  // while a single entry of command.errors() has none.
  std::string errors() const {
    std::string all;
    for (const std::string& line : command.errors()) all += line + "\n";
    return all;
  }

  // Must stay declared before `command`, which is built from it: members are constructed in the
  // order of their declaration.
  FakePlatform machine;
  FakeCommandMachine command{machine};
};

// The suite is a class of its own, apart from the gtest fixture, because gtest makes one fixture
// per test while the loops need a new folder for each case.
class ExportTest : public ::testing::Test, public ExportSuite {};

// What --index gives for entries(), in the order of the index. A missing exchange leaves its field
// empty, but missing numbers are written as 0.
constexpr char kIndexText[] =
    "Symbol,Name,Exchange,Kind,Size,Earnings,Dividend,GoalLow,GoalHigh,Limit\n"
    "IBM,INTL BUS MACHINES,NYSE,daily,5,4.2,1.5,40,60,35.5\n"
    "IBM,INTL BUS MACHINES,NYSE,weekly,3,4.2,1.5,40,60,35.5\n"
    "XON,\"EXXON, INC\",,none,0,0,0,0,0,0\n";

TEST_F(ExportTest, AHistoryOnStandardOutputReadUnderTheDataFolderLock) {
  struct Case {
    std::vector<std::string> args;
    PriceHistory history;
  };
  // The symbol is found in either letter case, and --weekly may stand before or after it.
  const Case cases[] = {{{"IBM"}, daily()}, {{"ibm"}, daily()}, {{"IBM", "--weekly"}, weekly()}, {{"--weekly", "IBM"}, weekly()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front() + " " + c.args.back());
    ExportSuite t;
    EXPECT_EQ(t.run(c.args), kExitDone) << t.errors();
    EXPECT_EQ(t.command.out(), csvOf(c.history));
    EXPECT_TRUE(t.command.errors().empty()) << t.errors();
    ASSERT_TRUE(t.machine.dataFolderLock.held().has_value()) << "the data folder was locked";
    EXPECT_EQ(*t.machine.dataFolderLock.held(), "\\DATA\\");
    EXPECT_FALSE(t.command.wroteWhileLocked()) << "the lock is let go before anything is written";
    // Exactly one folder is asked for, the default one, since no case gives --suite.
    EXPECT_EQ(t.command.foldersAsked(), std::vector<std::string>{t.machine.directory()});
  }
}

TEST_F(ExportTest, TheIndexAndTheTransactions) {
  EXPECT_EQ(run({"--index"}), kExitDone) << errors();
  EXPECT_EQ(command.out(), kIndexText);

  // A sale date of 0 marks shares still held and comes out as an empty last field, as in the IBM
  // line below.
  writeData("TRANSACT.POR", testing::transactionFile({{"IBM", 100, dayNumberOf(106, 3, 2), 1000.5, 0},
                                                     {"XON", 12.5, dayNumberOf(105, 1, 31), 300, dayNumberOf(106, 6, 1)}}));
  // A second command machine on the same folder, so that its out() does not hold the index text of
  // the first run.
  FakeCommandMachine second(machine);
  EXPECT_EQ(exporter::runExport(second, machine.directory(), {"--transactions"}), kExitDone);
  EXPECT_EQ(second.out(),
            "Ticker,Shares,PurchaseDate,Cost,SaleDate\n"
            "IBM,100,2026-03-02,1000.5,\n"
            "XON,12.5,2025-01-31,300,2026-06-01\n");
}

TEST_F(ExportTest, EveryHistoryAndTheIndexIntoAFolder) {
  writeData("TRANSACT.POR", testing::transactionFile({{"IBM", 100, dayNumberOf(106, 3, 2), 1000, 0}}));
  EXPECT_EQ(run({"--all", "backup"}), kExitDone) << errors();
  // The D or W in the name keeps the daily and weekly files of one symbol apart. The map is
  // compared whole, so an extra file, such as one for XON, fails the test just as a missing one
  // does.
  const std::map<std::string, std::string> expected{
      {"backup/IBM.D.csv", csvOf(daily())},
      {"backup/IBM.W.csv", csvOf(weekly())},
      {"backup/INDEX.csv", kIndexText},
      {"backup/TRANSACTIONS.csv", "Ticker,Shares,PurchaseDate,Cost,SaleDate\nIBM,100,2026-03-02,1000,\n"}};
  EXPECT_EQ(command.files(), expected);
  EXPECT_EQ(command.madeFolders(), std::vector<std::string>{"backup"});
  EXPECT_FALSE(command.wroteWhileLocked());
  EXPECT_EQ(command.out(), "");
}

// One damaged history does not stop the others from being written, but the run still ends with the
// status for unusable data, so a script can tell that the backup has gaps. The folder is given
// here in the --all=DIR form.
TEST_F(ExportTest, AllWritesWhatItCanReadAndNamesWhatItCannot) {
  writeData("WIBM.QKP", "damaged");
  EXPECT_EQ(run({"--all=backup"}), kExitUnusable);
  EXPECT_EQ(command.files().count("backup/IBM.D.csv"), 1u);
  EXPECT_EQ(command.files().count("backup/INDEX.csv"), 1u);
  // The damaged history leaves no file at all, not even an empty one.
  EXPECT_EQ(command.files().count("backup/IBM.W.csv"), 0u);
  EXPECT_EQ(errors(), "QKEXPORT: the price history \\DATA\\WIBM.QKP of IBM is damaged\n");
}

TEST_F(ExportTest, DamagedHistoriesAreRefusedWithStatus2) {
  const std::string good = testing::historyBytes(testing::datedRing(dayNumberOf(106, 1, 5), kDailyPeriod,
                                                                    std::vector<float>(100, 25)));
  // Each variant is made from a sound history of 100 slots and must give one error line that names
  // both file and symbol, with nothing on standard output.
  for (const testing::DamagedHistory& damaged : testing::damagedHistories(good)) {
    SCOPED_TRACE(damaged.what);
    ExportSuite t;
    t.writeData("DIBM.QKP", damaged.bytes);
    EXPECT_EQ(t.run({"IBM"}), kExitUnusable);
    EXPECT_EQ(t.command.out(), "");
    EXPECT_EQ(t.command.errors().size(), 1u);
    EXPECT_NE(t.errors().find("DIBM.QKP of IBM"), std::string::npos) << t.errors();
    EXPECT_EQ(t.machine.readFile("DATA/DIBM.QKP"), damaged.bytes) << "the file is left as it is";
  }
}

TEST_F(ExportTest, MissingUnknownAndDamagedInputsWithTheirStatuses) {
  struct Case {
    const char* what;
    std::function<void(ExportSuite&)> change;
    std::vector<std::string> args;
    int status;
    const char* error;  // the line on standard error
  };
  // Each change spoils one thing in an otherwise good suite, so the status has a single cause.
  // What the index or data folder simply does not have gives kExitNotThere; a history the index
  // lists but whose file is gone counts as unusable.
  const Case cases[] = {
      {"an unknown symbol", [](ExportSuite&) {}, {"AAPL"}, kExitNotThere,
       "QKEXPORT: no daily price history of AAPL in the index"},
      {"a security without a history", [](ExportSuite&) {}, {"XON"}, kExitNotThere,
       "QKEXPORT: no daily price history of XON in the index"},
      {"a weekly history asked for that is not there", [](ExportSuite& t) { t.machine.writeFile("DATA/INDEXFIL.QKX", testing::indexFileBytes({entries()[0]})); },
       {"IBM", "--weekly"}, kExitNotThere, "QKEXPORT: no weekly price history of IBM in the index"},
      {"no transactions file", [](ExportSuite&) {}, {"--transactions"}, kExitNotThere,
       "QKEXPORT: no transactions file \\DATA\\TRANSACT.POR in the data folder"},
      {"a transactions file shorter than its count", [](ExportSuite& t) { t.writeData("TRANSACT.POR", testing::transactionFile({{"IBM", 1, 1, 1, 0}}, 2)); },
       {"--transactions"}, kExitUnusable, "QKEXPORT: the transactions file \\DATA\\TRANSACT.POR is damaged"},
      {"a missing history", [](ExportSuite& t) { std::remove((t.machine.directory() + "/DATA/DIBM.QKP").c_str()); },
       {"IBM"}, kExitUnusable, "QKEXPORT: the price history \\DATA\\DIBM.QKP of IBM is missing"},
      {"a missing index", [](ExportSuite& t) { std::remove((t.machine.directory() + "/DATA/INDEXFIL.QKX").c_str()); },
       {"--index"}, kExitUnusable, "QKEXPORT: no index file \\DATA\\INDEXFIL.QKX in the data folder"},
      {"an index shorter than its entries", [](ExportSuite& t) { t.machine.writeFile("DATA/INDEXFIL.QKX", testing::indexFileBytes(entries()).substr(0, 100)); },
       {"IBM"}, kExitUnusable, "QKEXPORT: the index file \\DATA\\INDEXFIL.QKX is damaged"},
      {"no settings file", [](ExportSuite& t) { std::remove((t.machine.directory() + "/QKSETUP2.CTL").c_str()); },
       {"IBM"}, kExitUnusable, nullptr},
      {"a settings record without its tag", [](ExportSuite& t) { t.machine.writeFile("QKSETUP2.CTL", "QKX2" + testing::settingsBytes().substr(4)); },
       {"IBM"}, kExitUnusable, nullptr},
      {"a settings file cut short", [](ExportSuite& t) { t.machine.writeFile("QKSETUP2.CTL", testing::settingsBytes().substr(0, 20)); },
       {"IBM"}, kExitUnusable, nullptr},
      {"the data folder held by a running program", [](ExportSuite& t) { t.machine.dataFolderLock.holdElsewhere(1); },
       {"IBM"}, kExitInUse,
       "QKEXPORT: the data files are in use by a running program of the suite; leave it and try again"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExportSuite t;
    c.change(t);
    EXPECT_EQ(t.run(c.args), c.status);
    EXPECT_EQ(t.command.out(), "");
    // An assertion that ends the test, because the first error line is read next.
    ASSERT_EQ(t.command.errors().size(), 1u) << t.errors();
    // The cases without a text fail on the settings file, whose message holds the host directory
    // of that suite and so cannot stand in the table. Two of these messages are checked after the
    // loop.
    if (c.error) {
      EXPECT_EQ(t.command.errors()[0], c.error);
    }
  }
  ExportSuite missing;
  std::remove((missing.machine.directory() + "/QKSETUP2.CTL").c_str());
  missing.run({"--index"});
  EXPECT_EQ(missing.errors(), "QKEXPORT: no settings file " + missing.machine.directory() +
                                  "/QKSETUP2.CTL: not a program folder of the suite (see --suite)\n");
  EXPECT_FALSE(missing.machine.fileExists("QKSETUP2.CTL")) << "no empty settings file is left behind";
  ExportSuite untagged;
  // Replaces the first four bytes and keeps the rest, so the record has its full length and only
  // the tag is wrong.
  untagged.machine.writeFile("QKSETUP2.CTL", "QKX2" + testing::settingsBytes().substr(4));
  untagged.run({"--index"});
  EXPECT_EQ(untagged.errors(), "QKEXPORT: the settings file " + untagged.machine.directory() + "/QKSETUP2.CTL is damaged\n");
}

// Both spellings, "--suite DIR" and "--suite=DIR", before and after the other option. The folder
// is passed on as typed, with a relative path left relative.
TEST_F(ExportTest, TheProgramFolderOfSuite) {
  EXPECT_EQ(run({"--suite", "/elsewhere/suite", "--index"}), kExitDone);
  EXPECT_EQ(command.foldersAsked(), std::vector<std::string>{"/elsewhere/suite"});
  FakeCommandMachine second(machine);
  exporter::runExport(second, machine.directory(), {"--index", "--suite=../other"});
  EXPECT_EQ(second.foldersAsked(), std::vector<std::string>{"../other"});
}

TEST_F(ExportTest, HelpVersionAndWrongCommandLines) {
  EXPECT_EQ(run({"--help"}), kExitDone);
  // The first 48 characters are the whole first usage line with its line feed.
  EXPECT_EQ(command.out().substr(0, 48), "Usage: QKEXPORT [--suite DIR] SYMBOL [--weekly]\n");
  EXPECT_NE(command.out().find("item order YUABC"), std::string::npos);
  EXPECT_TRUE(command.foldersAsked().empty()) << "help reads no file";
  FakeCommandMachine version(machine);
  EXPECT_EQ(exporter::runExport(version, machine.directory(), {"--version"}), kExitDone);
  EXPECT_EQ(version.out(), "QKEXPORT RELEASE 2.54\n");

  struct Case {
    std::vector<std::string> args;
    const char* error;
  };
  // An option at the end without its value and one with nothing after the "=" are both refused as
  // lacking a folder.
  const Case cases[] = {
      {{}, "QKEXPORT: nothing to export: give SYMBOL, --index, --transactions or --all DIR"},
      {{"IBM", "XON"}, "QKEXPORT: give one of SYMBOL, --index, --transactions and --all"},
      {{"--index", "--all", "x"}, "QKEXPORT: give one of SYMBOL, --index, --transactions and --all"},
      {{"--all"}, "QKEXPORT: option --all needs a folder"},
      {{"--index", "--suite="}, "QKEXPORT: option --suite needs a folder"},
      {{"--index", "--weekly"}, "QKEXPORT: --weekly goes with a SYMBOL only"},
      {{"-x"}, "QKEXPORT: unknown option -x"},
  };
  for (const Case& c : cases) {
    FakeCommandMachine wrong(machine);
    EXPECT_EQ(exporter::runExport(wrong, machine.directory(), c.args), kExitUnusable) << c.error;
    EXPECT_EQ(wrong.errors(), (std::vector<std::string>{c.error, "Try 'QKEXPORT --help' for more information."}));
    EXPECT_EQ(wrong.out(), "");
    // A wrong command line is refused before the program folder is even looked for.
    EXPECT_TRUE(wrong.foldersAsked().empty());
  }
}

TEST_F(ExportTest, AFailedWriteOfTheOutputGivesStatus2) {
  // Has to be set before the run. The history itself is good, so the status comes from the failed
  // write alone.
  command.failOutput(61);
  EXPECT_EQ(run({"IBM"}), kExitUnusable);
  EXPECT_EQ(errors(), "QKEXPORT: cannot write the output: write to standard output\n");
}

}  // namespace
}  // namespace qk
