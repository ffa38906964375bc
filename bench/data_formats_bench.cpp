// The cost of the data formats against the floor of copying the same bytes: a 319-slot price
// history decoded and encoded whole, one slot's eight MBF values, the calendar fields of 319
// dates.
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_data.h"
#include "common/data/calendar.h"
#include "common/data/history_format.h"
#include "common/data/mbf.h"

namespace qk {
namespace {

// Times the conversion of price histories to and from their stored bytes, with plain memory copies
// of the same size as the measure to set them against. The inputs are built in memory before the
// timed loops start, so no disk access enters the figures. The copying and decoding runs start
// from the bytes that fullHistoryBytes encodes, the encoding and calendar runs from the history
// itself. Results go through DoNotOptimize, since the compiler could otherwise remove work whose
// outcome is unused.
constexpr int kSlots = kMaxHistorySlots;

// A full daily history with prices in every slot.
PriceHistory fullHistory() {
  PriceHistory history = pricedDailyHistory(YearDay{106, 352});
  // pricedDailyHistory assigns no averages itself. Fixed offsets from the close stand in for real
  // moving averages, so that each of a slot's eight fields has a value to convert: the first slot
  // closes at 20.125 and gets 20.025, 19.925 and 19.825.
  for (HistorySlot& slot : history.slots) {
    slot.firstAverage = slot.close - 0.1F;
    slot.middleAverage = slot.close - 0.2F;
    slot.lastAverage = slot.close - 0.3F;
  }
  return history;
}

std::vector<std::uint8_t> fullHistoryBytes() {
  std::vector<std::uint8_t> bytes;
  // No benchmark state is at hand here to report a failure to, so a failed encoding ends the
  // program.
  if (!encodeHistory(fullHistory(), bytes).ok()) std::abort();
  return bytes;
}

void BM_CopyHistoryBytes(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes = fullHistoryBytes();
  std::vector<std::uint8_t> copy(bytes.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), bytes.data(), bytes.size());
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_CopyHistoryBytes);

void BM_DecodeHistory319(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes = fullHistoryBytes();
  for (auto _ : state) {
    std::optional<PriceHistory> history = decodeHistory(bytes);
    benchmark::DoNotOptimize(history);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DecodeHistory319);

void BM_EncodeHistory319(benchmark::State& state) {
  const PriceHistory history = fullHistory();
  // Kept outside the loop so that later iterations can reuse the capacity; the size read after the
  // loop is that of the last encoding.
  std::vector<std::uint8_t> bytes;
  for (auto _ : state) {
    benchmark::DoNotOptimize(encodeHistory(history, bytes));
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_EncodeHistory319);

void BM_CopyOneSlot(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes = fullHistoryBytes();
  std::array<std::uint8_t, kHistoryRecordLength> copy{};
  for (auto _ : state) {
    // The header fills the first record, so slot 0 starts one record length into the bytes.
    std::memcpy(copy.data(), bytes.data() + kHistoryRecordLength, kHistoryRecordLength);
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CopyOneSlot);

void BM_DecodeOneSlotMbf(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes = fullHistoryBytes();
  const auto record = std::span(bytes).subspan(kHistoryRecordLength).first<kHistoryRecordLength>();
  for (auto _ : state) {
    HistorySlot slot = decodeHistorySlot(record);
    benchmark::DoNotOptimize(slot);
  }
}
BENCHMARK(BM_DecodeOneSlotMbf);

void BM_EncodeOneSlotMbf(benchmark::State& state) {
  const HistorySlot slot = fullHistory().slots[0];
  HistoryRecordBytes record{};
  for (auto _ : state) {
    benchmark::DoNotOptimize(encodeHistorySlot(slot, record));
    benchmark::DoNotOptimize(record.data());
  }
}
BENCHMARK(BM_EncodeOneSlotMbf);

void BM_MbfSingleRoundTrip(benchmark::State& state) {
  std::array<std::uint8_t, 4> bytes{};
  float value = 1.0F;
  for (auto _ : state) {
    encodeMbfSingle(value, bytes);
    // Each iteration works on the previous result, 1.0, 1.5, 2.0 and so on, so the conversions
    // cannot be moved out of the loop. At 8388608 a float can no longer hold the added half, and
    // the value stays there.
    value = decodeMbfSingleToFloat(bytes) + 0.5F;
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(BM_MbfSingleRoundTrip);

// What a screen of the data entry program computes for each slot it shows: year and day, month
// and day, weekday and date text.
void BM_CalendarFields319(benchmark::State& state) {
  const PriceHistory history = fullHistory();
  for (auto _ : state) {
    int weekdays = 0;
    for (const HistorySlot& slot : history.slots) {
      const std::optional<YearDay> date = yearDayOf(slot.date);
      if (!date) continue;
      const MonthDay monthDay = monthDayOf(*date);
      // The sum has no meaning of its own; it only keeps both calendar results in use.
      weekdays += weekday(*date) + monthDay.day;
      std::string text = dateText(slot.date);
      benchmark::DoNotOptimize(text.data());
    }
    benchmark::DoNotOptimize(weekdays);
  }
  state.SetItemsProcessed(state.iterations() * kSlots);
}
BENCHMARK(BM_CalendarFields319);

}  // namespace
}  // namespace qk
