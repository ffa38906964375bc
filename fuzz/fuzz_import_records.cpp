// Arbitrary lines of an ASCII import file, read with an item order drawn from the first bytes:
// the readers never crash or read past the record, a record they take satisfies the value
// checks (a close between bid and ask, volumes and prices in range, a valid date in range), and
// the numbers, dates and records of both imports they read are those of the straightforward
// readers.
#include <cstdint>
#include <string>
#include <string_view>

#include "common/data/calendar.h"
#include "fuzz/fuzz_check.h"
#include "tests/reference_import_readers.h"
#include "update/history_record.h"
#include "update/import_readers.h"
#include "update/import_record.h"
#include "update/import_run.h"

namespace {

using qk::fuzz::require;

constexpr int kThisYear = 2026;

// Up to 10 letters of `letters` from the bytes before the first newline of the input: a byte
// that is such a letter stands for itself, any other picks one.
std::string orderFrom(std::string_view bytes, std::string_view letters) {
  std::string order;
  for (char c : bytes.substr(0, 10)) {
    order += letters.find(c) != std::string_view::npos ? c : letters[static_cast<unsigned char>(c) % letters.size()];
  }
  return order;
}

void checkValues(const qk::update::ItemValues& v) {
  require(v.close > 0 && v.low > 0 && v.high >= v.low);
  require(v.close >= v.low && v.close <= v.high);
  require(v.high <= 4999.999F && v.volume >= 0 && v.volume <= 9994999);
}

// A ring of eight slots of `period` days up to Friday 12-18-26, all values 0.
qk::PriceHistory smallRing(int period) {
  qk::PriceHistory history;
  history.header.slotCount = 8;
  history.header.latestSlot = 3;
  history.header.period = static_cast<std::int16_t>(period);
  history.slots.resize(8);
  qk::YearDay date{106, 352};
  for (int position = 8; position >= 1; --position) {
    history.slots[static_cast<std::size_t>(qk::chronologicalSlot(history.header, position) - 1)].date = qk::dayNumberOf(date);
    date = qk::lastTradingDay(qk::stepBack(date, period));
  }
  return history;
}

// A record taken by the reader merges into a daily and a weekly ring without changing the
// ring's size; a merged daily record lands in the slot of its own date.
void checkMerge(const qk::update::HistoryRecord& record) {
  for (const int period : {qk::kDailyPeriod, qk::kWeeklyPeriod}) {
    qk::PriceHistory history = smallRing(period);
    qk::update::ImportRun run{0, qk::dayNumberOf(106, 12, 18), 0, {}};
    const qk::update::MergeResult result = qk::update::mergeImportRecord(run, history, record);
    require(history.slots.size() == 8 && history.header.latestSlot >= 1 && history.header.latestSlot <= 8);
    if (result == qk::update::MergeResult::kMerged && period == qk::kDailyPeriod) {
      bool placed = false;
      for (const qk::HistorySlot& slot : history.slots) placed = placed || (slot.date == record.date && slot.close == record.values.close);
      require(placed);
    }
  }
}

void checkReaders(std::string_view record) {
  for (std::size_t position = 0; position <= record.size(); position += 7) {
    const qk::update::ReadNumber number = qk::update::readImportNumber(record, position);
    require(number.value == -1 || number.value >= 0);
    require(number.next <= record.size());
    const std::size_t skipped = qk::update::skipImportItem(record, position);
    require(skipped >= std::min(position, record.size()) && skipped <= std::max(position, record.size()));
  }
  // Within the examined length (the straightforward reader has no answer for a decimal part of
  // over 300 digits) every position reads as with the straightforward readers.
  const std::string_view examined = record.substr(0, qk::update::kExaminedRecordLength);
  constexpr qk::update::DateOrder kOrders[] = {qk::update::DateOrder::kDayFirst, qk::update::DateOrder::kMonthFirst,
                                               qk::update::DateOrder::kYearFirst};
  for (std::size_t position = 0; position <= examined.size(); ++position) {
    const qk::update::ReadNumber number = qk::update::readImportNumber(examined, position);
    const qk::update::ReadNumber expected = qk::update::reference::readNumber(examined, position);
    require(number.value == expected.value && number.next == expected.next);
    for (const qk::update::DateOrder order : kOrders) {
      const qk::update::ReadDate date = qk::update::readImportDate(examined, position, order, kThisYear);
      const qk::update::ReadDate expectedDate = qk::update::reference::readDate(examined, position, order, kThisYear);
      require(date.dayNumber == expectedDate.dayNumber && date.next == expectedDate.next);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\n');
  const std::string_view head = split == std::string_view::npos ? std::string_view() : input.substr(0, split);
  const std::string_view record = split == std::string_view::npos ? input : input.substr(split + 1);

  checkReaders(record);

  const std::string order = orderFrom(head, qk::update::kItemLetters);
  const auto prices = qk::update::readPriceRecord(record, order);
  require(prices == qk::update::reference::readPriceRecord(record, order));
  if (prices) {
    require(prices->ticker[0] != ' ');
    for (char c : prices->ticker) require((c >= 'A' && c <= 'Z') || c == '-' || c == '+' || c == ' ');
    checkValues(prices->values);
  }

  const std::string historyOrder = orderFrom(head, qk::update::kHistoryItemLetters);
  const auto history = qk::update::readHistoryRecord(record, historyOrder, kThisYear);
  require(history == qk::update::reference::readRecord(record, historyOrder, kThisYear));
  if (history) {
    checkValues(history->values);
    checkMerge(*history);
    if (historyOrder.find_first_of("DMY") != std::string::npos) {
      const auto date = qk::yearDayOf(history->date);
      require(date.has_value() && date->year >= 60 && date->year <= kThisYear - 1920);
    }
  }
  return 0;
}
