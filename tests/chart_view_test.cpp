/*
 * Checks which slots of the history ring a chart shows: for a new chart, after a change of spacing
 * and after scrolling to earlier or later dates. The tests work on the view alone and draw
 * nothing. Expected views are written in chronological positions, 1 being the oldest, and turned
 * into ring slots, so the same sums hold wherever the latest slot lies. A refused change must
 * return false and leave the view as it was.
 */
#include "entry/chart_view.h"

#include <gtest/gtest.h>

#include "tests/entry_test_fixture.h"

namespace qk::testing {
namespace {

using entry::ChartView;

// A ring of `slots` slots, the latest at `latest`, whose latest `withData` slots hold prices and
// the older ones nothing but their dates.
PriceHistory historyWithData(int slots, int latest, int withData) {
  PriceHistory history = entryHistory(slots, latest);
  for (int position = 1; position <= slots - withData; ++position) {
    HistorySlot& slot = atPosition(history, position);
    // Building the slot anew from its date sets its other fields to zero.
    slot = HistorySlot{slot.date};
  }
  return history;
}

// The view of `count` slots from chronological position `left` on.
ChartView viewFrom(const PriceHistory& history, int left, int count, int spacing) {
  // The right end comes first in ChartView, then the left. The caller keeps left + count - 1
  // within the ring.
  return ChartView{chronologicalSlot(history.header, left + count - 1),
                   chronologicalSlot(history.header, left), count, spacing};
}

// The division drops the remainder: at spacing 3, 272 / 3 gives 90 slots.
TEST(ChartView, CapacityIs272DividedBySpacing) {
  const int kCapacities[] = {272, 136, 90, 68, 54, 45, 38, 34, 30, 27};
  for (int spacing = 1; spacing <= 10; ++spacing)
    EXPECT_EQ(entry::viewCapacity(spacing), kCapacities[spacing - 1]) << spacing;
}

// 27 slots just fit at spacing 10; 28 need spacing 9, which holds 30. With 200 slots even spacing
// 3 is too wide, so the latest 90 are shown.
TEST(ChartView, NewChartSpacesTheDataAsWidelyAsItFitsButNoCloserThan3) {
  const struct {
    int withData;
    int spacing;
    int count;
  } kCases[] = {{1, 10, 1},  {20, 10, 20}, {27, 10, 27}, {28, 9, 28},
                {80, 3, 80}, {90, 3, 90},  {200, 3, 90}, {319, 3, 90}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.withData);
    // The latest at slot 10: the left end wraps past slot 1 to the end of the ring.
    const PriceHistory history = historyWithData(319, 10, c.withData);
    EXPECT_EQ(entry::newChartView(history), viewFrom(history, 320 - c.count, c.count, c.spacing));
  }
}

TEST(ChartView, NewChartCountsEmptySlotsAfterTheFirstClose) {
  PriceHistory history = historyWithData(319, 319, 20);
  // Data starts at position 300. The empty slot at 305 and the close of -1 at 306 lie after it, so
  // the count stays 20.
  atPosition(history, 305) = HistorySlot{atPosition(history, 305).date};
  atPosition(history, 306).close = -1;
  EXPECT_EQ(entry::newChartView(history), viewFrom(history, 300, 20, 10));
}

TEST(ChartView, NewChartWithoutAnyCloseShowsTheLatestSlot) {
  PriceHistory history = historyWithData(50, 7, 0);
  atPosition(history, 50).volume = 100;  // data enough for the chart, but no close
  EXPECT_EQ(entry::newChartView(history), (ChartView{7, 7, 1, 10}));
}

TEST(ChartView, TheDigitOfThePresentSpacingChangesNothing) {
  const PriceHistory history = historyWithData(319, 319, 319);
  ChartView view = entry::newChartView(history);
  const ChartView before = view;
  EXPECT_FALSE(entry::changeSpacing(view, history, 3));
  EXPECT_EQ(view, before);
}

TEST(ChartView, ASpacingThatFitsTheRingShowsItAll) {
  const PriceHistory history = historyWithData(100, 40, 100);
  ChartView view = viewFrom(history, 10, 45, 6);
  EXPECT_TRUE(entry::changeSpacing(view, history, 1));
  EXPECT_EQ(view, viewFrom(history, 1, 100, 1));
  EXPECT_TRUE(entry::changeSpacing(view, history, 2));  // 136 still fit
  EXPECT_EQ(view, viewFrom(history, 1, 100, 2));
}

// With the right end at 319, spacing 1 starts at 319 - 272 + 1 = 48. A right end at 100 has too
// few slots before it, so the view starts at 1 and its right end moves on to 272.
TEST(ChartView, ASpacingThatDoesNotFitKeepsTheRightEndWhenEnoughLiesBeforeIt) {
  const PriceHistory history = historyWithData(319, 10, 319);
  ChartView view = entry::newChartView(history);
  EXPECT_TRUE(entry::changeSpacing(view, history, 1));
  EXPECT_EQ(view, viewFrom(history, 48, 272, 1));
  EXPECT_TRUE(entry::changeSpacing(view, history, 10));
  EXPECT_EQ(view, viewFrom(history, 293, 27, 10));

  SCOPED_TRACE("a right end at position 100: fewer than 272 slots up to it");
  view = viewFrom(history, 11, 90, 3);
  EXPECT_TRUE(entry::changeSpacing(view, history, 1));
  EXPECT_EQ(view, viewFrom(history, 1, 272, 1));
  SCOPED_TRACE("a right end at position 273");
  view = viewFrom(history, 184, 90, 3);
  EXPECT_TRUE(entry::changeSpacing(view, history, 1));
  EXPECT_EQ(view, viewFrom(history, 2, 272, 1));
}

// Going back, 230 becomes 158, 86 and 14, and the next step stops at 1 instead of passing the
// oldest slot. Going forward, 217 + 72 would be 289, but 90 slots must fit up to 319, so the left
// end stops at 230.
TEST(ChartView, EarlierAndLaterDatesMoveBy72SlotsAtSpacing3AndStopAtTheEnds) {
  const PriceHistory history = historyWithData(319, 100, 319);
  ChartView view = entry::newChartView(history);
  EXPECT_FALSE(entry::showLaterDates(view, history));
  EXPECT_EQ(view, viewFrom(history, 230, 90, 3));
  for (const int left : {158, 86, 14, 1}) {
    EXPECT_TRUE(entry::showEarlierDates(view, history));
    EXPECT_EQ(view, viewFrom(history, left, 90, 3));
  }
  EXPECT_FALSE(entry::showEarlierDates(view, history));
  EXPECT_EQ(view, viewFrom(history, 1, 90, 3));
  for (const int left : {73, 145, 217, 230}) {
    EXPECT_TRUE(entry::showLaterDates(view, history));
    EXPECT_EQ(view, viewFrom(history, left, 90, 3));
  }
  EXPECT_FALSE(entry::showLaterDates(view, history));
}

// The step is counted from the right end, here 200. It becomes 272 or 128, and 90 slots back from
// there give the left ends 183 and 39.
TEST(ChartView, ScrollingGivesAShortenedViewItsFullCountAgain) {
  const PriceHistory history = historyWithData(319, 319, 319);
  ChartView view = viewFrom(history, 150, 51, 3);  // the date labels moved its left end on
  EXPECT_TRUE(entry::showLaterDates(view, history));
  EXPECT_EQ(view, viewFrom(history, 183, 90, 3));
  view = viewFrom(history, 150, 51, 3);
  EXPECT_TRUE(entry::showEarlierDates(view, history));
  EXPECT_EQ(view, viewFrom(history, 39, 90, 3));
}

// The view covers positions 11 to 80, with slots left over on both sides, yet scrolling is refused
// because 90 slots fit at spacing 3.
TEST(ChartView, NoScrollingWhenTheWholeRingFits) {
  const PriceHistory history = historyWithData(90, 45, 90);
  ChartView view = viewFrom(history, 11, 70, 3);
  const ChartView before = view;
  EXPECT_FALSE(entry::showLaterDates(view, history));
  EXPECT_FALSE(entry::showEarlierDates(view, history));
  EXPECT_EQ(view, before);
}

}  // namespace
}  // namespace qk::testing
