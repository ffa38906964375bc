#include "update/weekly_transfer.h"

#include <algorithm>
#include <optional>

#include "common/data/calendar.h"
#include "common/data/ring_steps.h"

namespace qk::update {

namespace {

constexpr int kWeekDays = 5;

struct Week {
  float volume = 0;
  float high = 0;
  float low = 999999;
  float close = 0;
};

bool isMonday(float dayNumber) {
  const std::optional<YearDay> date = yearDayOf(dayNumber);
  return date && weekday(*date) == 1;
}

// The daily ring read in chronological order, one record at a time.
class DailyScan {
 public:
  explicit DailyScan(const PriceHistory& daily) : daily_(daily) {}
  bool done() const { return position_ > daily_.header.slotCount; }
  const HistorySlot& current() const {
    return daily_.slots[static_cast<std::size_t>(chronologicalSlot(daily_.header, position_) - 1)];
  }
  void next() { ++position_; }

 private:
  const PriceHistory& daily_;
  int position_ = 1;
};

// Gathers the week that starts at the scan's Monday; the scan then stands on its Friday. Nothing
// when a day holds no data or the ring ends first.
std::optional<Week> gatherWeek(DailyScan& scan) {
  Week week;
  for (int day = 1;; ++day) {
    const HistorySlot& slot = scan.current();
    if (slot.close == 0) return std::nullopt;
    if (slot.close > 0) {
      week.volume += slot.volume;
      week.close = slot.close;
      week.high = std::max(week.high, slot.high);
      week.low = std::min(week.low, slot.low);
    }
    if (day == kWeekDays) return week;
    scan.next();
    if (scan.done()) return std::nullopt;
  }
}

// The weekly ring searched forward from a slot that never moves back.
class WeeklySearch {
 public:
  explicit WeeklySearch(PriceHistory& weekly) : weekly_(weekly), slot_(oldestSlot(weekly.header)) {}

  // The slot dated `friday`, adding slots 7 days apart beyond the latest; nothing when the
  // search has reached a later date.
  HistorySlot* slotOf(float friday) {
    for (;;) {
      HistorySlot& slot = at(slot_);
      if (slot.date > friday) return nullptr;
      if (slot.date == friday) return &slot;
      if (slot_ == weekly_.header.latestSlot) {
        const std::optional<YearDay> latest = yearDayOf(slot.date);
        if (!latest) return nullptr;
        slot_ = advanceRing(weekly_, dayNumberOf(stepForward(*latest, 7)));
      } else {
        slot_ = nextSlot(slot_, weekly_.header.slotCount);
      }
    }
  }

 private:
  HistorySlot& at(int slot) { return weekly_.slots[static_cast<std::size_t>(slot - 1)]; }
  PriceHistory& weekly_;
  int slot_;
};

// Fills what the weekly slot lacks from the week; returns whether anything changed.
bool fillWeek(HistorySlot& slot, const Week& week) {
  bool filled = false;
  if (week.volume > 0 && slot.volume <= 0) {
    slot.volume = week.volume;
    filled = true;
  }
  if (week.close > 0 && slot.close <= 0) {
    slot.high = week.high;
    slot.low = week.low;
    slot.close = week.close;
    slot.firstAverage = slot.middleAverage = slot.lastAverage = 0;
    filled = true;
  }
  return filled;
}

}  // namespace

int transferWeeks(const PriceHistory& daily, PriceHistory& weekly) {
  if (daily.slots.empty() || weekly.slots.empty()) return 0;
  int filled = 0;
  WeeklySearch search(weekly);
  for (DailyScan scan(daily); !scan.done(); scan.next()) {
    if (!isMonday(scan.current().date)) continue;
    const std::optional<Week> week = gatherWeek(scan);
    if (!week) {
      if (scan.done()) break;
      continue;
    }
    if (HistorySlot* slot = search.slotOf(scan.current().date)) filled += fillWeek(*slot, *week) ? 1 : 0;
  }
  return filled;
}

}  // namespace qk::update
