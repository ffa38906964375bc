#include "common/data/moving_averages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace qk {
namespace {

constexpr float kHoliday = -1;
constexpr float kEmpty = 0;

// A ring whose slots hold `closes` in chronological order, the oldest at slot `oldest`, so that
// the walk crosses the end of the ring wherever `oldest` is not 1. Every average starts at
// `stored`, standing for values computed before.
PriceHistory ringOf(const std::vector<float>& closes, std::array<std::int16_t, 3> periods,
                    int oldest = 1, float stored = 0) {
  PriceHistory history;
  const int n = static_cast<int>(closes.size());
  history.header.slotCount = static_cast<std::int16_t>(n);
  history.header.latestSlot = static_cast<std::int16_t>(oldest == 1 ? n : oldest - 1);
  history.header.averagePeriods = periods;
  history.slots.resize(closes.size());
  for (int position = 1; position <= n; ++position) {
    HistorySlot& slot = history.slots[static_cast<std::size_t>(chronologicalSlot(history.header, position) - 1)];
    slot.close = closes[static_cast<std::size_t>(position - 1)];
    slot.firstAverage = slot.middleAverage = slot.lastAverage = stored;
  }
  return history;
}

// The first, middle or last average of every slot, in chronological order.
std::vector<float> averagesOf(const PriceHistory& history, int k) {
  std::vector<float> values;
  for (int position = 1; position <= history.header.slotCount; ++position) {
    const HistorySlot& slot = history.slots[static_cast<std::size_t>(chronologicalSlot(history.header, position) - 1)];
    values.push_back(k == 0 ? slot.firstAverage : k == 1 ? slot.middleAverage : slot.lastAverage);
  }
  return values;
}

struct RecomputeCase {
  const char* what;
  std::vector<float> closes;
  std::int16_t period;
  float stored;  // every average before the pass
  std::vector<float> expected;
};

const RecomputeCase kRecomputeCases[] = {
    {"the first four data slots keep what was stored, the rest the mean of five",
     {1, 2, 3, 4, 5, 6, 7}, 5, 9, {9, 9, 9, 9, 3, 4, 5}},
    {"a holiday inside the window is skipped and keeps its averages",
     {1, 2, kHoliday, 3, 4, 5, 6}, 5, 0, {0, 0, 0, 0, 0, 3, 4}},
    {"a holiday's stored averages are not touched",
     {1, 2, kHoliday, 3, 4, 5, 6}, 5, 9, {9, 9, 9, 9, 9, 3, 4}},
    {"an empty slot clears itself and the under-filled averages after it",
     {5, 5, 5, kEmpty, 1, 2, 3, 4, 5, 6}, 3, 9, {9, 9, 5, 0, 0, 0, 2, 3, 4, 5}},
    {"the window fills only on the last slot",
     {1, 2, 3}, 3, 7, {7, 7, 2}},
};

TEST(RecomputeAllAverages, SlidingWindowRules) {
  for (const RecomputeCase& c : kRecomputeCases) {
    for (int oldest : {1, 3}) {
      SCOPED_TRACE(std::string(c.what) + ", oldest slot " + std::to_string(oldest));
      PriceHistory history = ringOf(c.closes, {c.period, 0, 0}, oldest, c.stored);
      recomputeAllAverages(history);
      EXPECT_EQ(averagesOf(history, 0), c.expected);
      // A period of 0 leaves its average alone, but for an empty slot, whose averages all go.
      std::vector<float> untouched;
      for (float close : c.closes) untouched.push_back(close == kEmpty ? 0 : c.stored);
      EXPECT_EQ(averagesOf(history, 1), untouched);
    }
  }
}

TEST(RecomputeAllAverages, ThreePeriodsAtOnceMatchEachAlone) {
  const std::vector<float> closes = {10, 11, kHoliday, 12, 13, kEmpty, 14, 15, 16, 17, 18, 19, 20};
  PriceHistory together = ringOf(closes, {3, 4, 5}, 5);
  recomputeAllAverages(together);
  for (int k = 0; k < 3; ++k) {
    std::array<std::int16_t, 3> periods{};
    periods[static_cast<std::size_t>(k)] = static_cast<std::int16_t>(3 + k);
    PriceHistory alone = ringOf(closes, periods, 5);
    recomputeAllAverages(alone);
    EXPECT_EQ(averagesOf(together, k), averagesOf(alone, k)) << "average " << k;
  }
}

TEST(RecomputeAllAverages, SumsInDoubleAsTheWindowHoldsThem) {
  // The sliding sum, which adds the entering close and subtracts the leaving one, is the window's
  // own sum: each mean is that sum over the count in double precision, stored as a single. (Kept
  // in single precision, the sum of these closes drifts: the last mean would be 82.81749.)
  const std::vector<float> closes = {42.285F, 99.721F, 72.312F, 93.323F};
  PriceHistory history = ringOf(closes, {2, 0, 0});
  recomputeAllAverages(history);
  const auto mean = [](float a, float b) { return static_cast<float>((static_cast<double>(a) + b) / 2); };
  EXPECT_EQ(averagesOf(history, 0),
            (std::vector<float>{0, mean(42.285F, 99.721F), mean(99.721F, 72.312F), mean(72.312F, 93.323F)}));
  EXPECT_EQ(averagesOf(history, 0).back(), 82.8174973F);
}

struct LatestCase {
  const char* what;
  std::vector<float> closes;  // chronological, the last one the new latest slot
  std::int16_t period;
  float expected;
};

const LatestCase kLatestCases[] = {
    {"the new slot and the closes before it", {1, 2, 3, 4, 5, 6}, 3, 5},
    {"a holiday is skipped, reaching one slot further back", {1, 2, 3, kHoliday, 6}, 3, 11.0F / 3},
    {"an empty slot stops the walk: too few closes", {1, 2, kEmpty, 5, 6}, 3, 0},
    {"the new slot counts itself", {kEmpty, 4, 5, 6}, 3, 5},
    {"at most once round the ring", {1, 2}, 3, 0},
};

TEST(ComputeLatestAverages, WalksBackFromTheLatestSlot) {
  for (const LatestCase& c : kLatestCases) {
    for (int oldest : {1, 2}) {
      SCOPED_TRACE(std::string(c.what) + ", oldest slot " + std::to_string(oldest));
      PriceHistory history = ringOf(c.closes, {c.period, 0, 0}, oldest);
      computeLatestAverages(history);
      const std::vector<float> first = averagesOf(history, 0);
      EXPECT_FLOAT_EQ(first.back(), c.expected);
      // Only the latest slot changes.
      for (std::size_t i = 0; i + 1 < first.size(); ++i) EXPECT_EQ(first[i], 0);
      EXPECT_EQ(averagesOf(history, 1).back(), 0) << "period 0 gives no average";
    }
  }
}

TEST(ComputeLatestAverages, AgreesWithTheFullPassOnTheLatestSlot) {
  const std::vector<float> closes = {3, 1, 4, 1, kHoliday, 5, 9, 2, 6, kHoliday, 5, 3};
  PriceHistory latest = ringOf(closes, {3, 5, 7}, 4);
  PriceHistory all = latest;
  computeLatestAverages(latest);
  recomputeAllAverages(all);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(averagesOf(latest, k).back(), averagesOf(all, k).back()) << k;
}

// A history built slot by slot as the update command builds it: each new latest slot gets a
// close with `decimals` decimals (now and then a holiday or an empty slot) and, with a price, its
// averages from the latest-slot operation. The ring is filled and overrun, so the oldest slots
// carry averages computed when slots now reused were still there.
PriceHistory historyUpdatedDayByDay(std::mt19937& random, int decimals) {
  const int n = std::uniform_int_distribution<int>(31, 319)(random);
  const auto period = [&] { return static_cast<std::int16_t>(std::uniform_int_distribution<int>(3, std::min(n, 40))(random)); };
  PriceHistory history = ringOf(std::vector<float>(static_cast<std::size_t>(n), kEmpty), {period(), period(), period()});
  const double scale = decimals == 3 ? 1e3 : 1e6;
  std::uniform_int_distribution<std::int64_t> units(static_cast<std::int64_t>(0.5 * scale), static_cast<std::int64_t>(500 * scale));
  std::uniform_int_distribution<int> kind(0, 99);
  for (int day = 0; day < 2 * n; ++day) {
    history.header.latestSlot = static_cast<std::int16_t>(nextSlot(history.header.latestSlot, n));
    HistorySlot& slot = slotAt(history, history.header.latestSlot);
    const int k = kind(random);
    slot = HistorySlot{};
    slot.close = k < 1 ? kEmpty : k < 9 ? kHoliday : static_cast<float>(static_cast<double>(units(random)) / scale);
    if (slot.close > 0) computeLatestAverages(history);
  }
  return history;
}

TEST(MovingAverages, LatestSlotAndRecomputeAllStoreTheSameBits) {
  std::mt19937 random(20270103);
  for (const int decimals : {3, 6}) {
    int compared = 0;
    for (int h = 0; h < 60; ++h) {
      const PriceHistory updated = historyUpdatedDayByDay(random, decimals);
      PriceHistory recomputed = updated;
      recomputeAllAverages(recomputed);
      for (int k = 0; k < 3; ++k) {
        const std::vector<float> latest = averagesOf(updated, k);
        const std::vector<float> all = averagesOf(recomputed, k);
        for (std::size_t i = 0; i < latest.size(); ++i) {
          ASSERT_EQ(std::bit_cast<std::uint32_t>(latest[i]), std::bit_cast<std::uint32_t>(all[i]))
              << decimals << " decimals, history " << h << ", average " << k << ", position " << i + 1 << ": "
              << latest[i] << " against " << all[i];
          compared += latest[i] != 0;
        }
      }
    }
    EXPECT_GT(compared, 20000) << "most slots must carry averages";
  }
}

TEST(MovingAverages, ClosesAtTheTopOfTheSingleRangeAverageAndSave) {
  // The largest single (2^127 less a unit in the last place) and its neighbours: three of them
  // overflow a single sum, never a double one, and their mean is a single again.
  const float top = 0x1.fffffep126F;
  const float below = std::nextafter(top, 0.0F);
  std::vector<float> closes(40, top);
  for (std::size_t i = 0; i < closes.size(); i += 3) closes[i] = below;
  PriceHistory history = ringOf(closes, {3, 10, 40}, 7);
  PriceHistory latest = history;
  recomputeAllAverages(history);
  computeLatestAverages(latest);
  for (int k = 0; k < 3; ++k) {
    const float mean = averagesOf(history, k).back();
    EXPECT_EQ(mean, averagesOf(latest, k).back()) << k;
    EXPECT_GE(mean, below) << k;
    EXPECT_LE(mean, top) << k;
  }
  std::vector<std::uint8_t> bytes;
  EXPECT_TRUE(encodeHistory(history, bytes).ok()) << "no overflow, code 6, at the save";
  EXPECT_TRUE(encodeHistory(latest, bytes).ok());
}

}  // namespace
}  // namespace qk
