// A price history exported as CSV and imported with the history import into a fresh history of
// the same size comes back byte for byte, the moving averages recomputed. The import knows no
// holidays: it passes their lines over, so a holiday comes back as an empty slot.
#include <gtest/gtest.h>

#include <string>

#include "common/data/moving_averages.h"
#include "export/export_command.h"
#include "export/history_csv.h"
#include "platform/fake/fake_command_machine.h"
#include "tests/program_fixture.h"
#include "tests/select_test_fixture.h"
#include "tests/update_history_fixture.h"
#include "update/price_update.h"

namespace qk {
namespace {

constexpr std::int16_t kStamp = 77;
constexpr int kSlots = 60;

// A new history of `kSlots` slots as the stock select program makes it on the fake machine's
// today (Friday 12-18-26), with the moving-average periods the user set.
PriceHistory freshHistory(HistoryKind kind) {
  PriceHistory history = historyFromWindow(createWindow(todayFrom({2026, 12, 18}), kind), kSlots);
  history.header.averagePeriods = {3, 5, 10};
  return history;
}

// The fresh history filled: prices of every precision, volumes in whole hundreds, every
// seventh slot left empty and, with `holidays`, every eleventh a holiday.
PriceHistory filledHistory(HistoryKind kind, bool holidays) {
  PriceHistory history = freshHistory(kind);
  for (int slot = 1; slot <= kSlots; ++slot) {
    HistorySlot& s = slotAt(history, slot);
    if (slot % 7 == 3) continue;
    if (holidays && slot % 11 == 5) {
      s.close = -1;
      continue;
    }
    s.close = 20 + static_cast<float>(slot) / 3;
    s.high = s.close + 0.125F;
    s.low = s.close - 1.0F / 7;
    s.volume = static_cast<float>(slot * 1234 % 100000);
  }
  recomputeAllAverages(history);
  return history;
}

// The history with its holidays made empty slots, the averages recomputed.
PriceHistory withoutHolidays(PriceHistory history) {
  for (HistorySlot& slot : history.slots)
    if (slot.close < 0) slot.close = 0;
  recomputeAllAverages(history);
  return history;
}

std::string fileName(HistoryKind kind) { return kind == HistoryKind::kWeekly ? "WIBM.QKP" : "DIBM.QKP"; }

void writeSuite(testing::ProgramFixture& f, HistoryKind kind, const PriceHistory& history, char letter) {
  const std::int16_t size = kind == HistoryKind::kWeekly ? kSlots : -kSlots;
  f.machine.writeFile("INDEXFIL.QKX", testing::indexFileBytes({testing::security("INTL BUS MACHINES", "IBM", size)}, kStamp));
  SettingsRecord settings(testing::settingsBytes(letter));
  settings.setIndexStamp(kStamp);
  f.machine.writeFile("QKSETUP2.CTL", settings.bytes());
  f.machine.writeFile(fileName(kind), testing::historyBytes(history));
}

// QKEXPORT's text of the history.
std::string exported(HistoryKind kind, const PriceHistory& history) {
  testing::ProgramFixture f{ProgramKind::kPriceUpdate};
  writeSuite(f, kind, history, '@');
  FakeCommandMachine command(f.machine);
  std::vector<std::string> args{"IBM"};
  if (kind == HistoryKind::kWeekly) args.push_back("--weekly");
  EXPECT_EQ(exporter::runExport(command, f.machine.directory(), args), exporter::kExitDone);
  return command.out();
}

// The file that the history import makes of `csv` in a fresh history, with the default
// beginning date and the documented item order.
std::string imported(HistoryKind kind, const std::string& csv) {
  testing::ProgramFixture f{ProgramKind::kPriceUpdate};
  writeSuite(f, kind, freshHistory(kind), 'I');
  f.machine.writeFile("IBM.CSV", csv);
  f.machine.console.type("\r").type(std::string(exporter::kHistoryImportOrder) + "\r").type("IBM.CSV\r").type("\r");
  f.runEntry(update::runPriceUpdate);
  EXPECT_EQ(f.machine.programs.started(), "QKENTRY2") << "the import ended as it does";
  return f.machine.readFile(fileName(kind));
}

TEST(ExportRoundTrip, PricesAndEmptySlotsComeBackByteForByte) {
  for (const HistoryKind kind : {HistoryKind::kDaily, HistoryKind::kWeekly}) {
    SCOPED_TRACE(kind == HistoryKind::kDaily ? "daily" : "weekly");
    const PriceHistory history = filledHistory(kind, false);
    const std::string csv = exported(kind, history);
    ASSERT_NE(csv.find(",empty\n"), std::string::npos) << "the history has empty slots";
    EXPECT_EQ(imported(kind, csv), testing::historyBytes(history));
  }
}

TEST(ExportRoundTrip, HolidaysComeBackAsEmptySlots) {
  for (const HistoryKind kind : {HistoryKind::kDaily, HistoryKind::kWeekly}) {
    SCOPED_TRACE(kind == HistoryKind::kDaily ? "daily" : "weekly");
    const PriceHistory history = filledHistory(kind, true);
    const std::string csv = exported(kind, history);
    ASSERT_NE(csv.find(",holiday\n"), std::string::npos) << "the history has holidays";
    const std::string back = imported(kind, csv);
    EXPECT_NE(back, testing::historyBytes(history));
    EXPECT_EQ(back, testing::historyBytes(withoutHolidays(history)));
  }
}

}  // namespace
}  // namespace qk
