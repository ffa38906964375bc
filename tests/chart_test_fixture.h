// The chart over a small ring: an entry screen whose history slots are dated but empty until a
// test fills them, the graphics screen it is drawn on, and readers of its pixels and text.
//
// The data entry program with its chart on the fake machine: besides the text screen, what the
// graphics display showed at every key wait.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "entry/chart_draw.h"
#include "platform/graphics_screen.h"
#include "tests/entry_test_fixture.h"

namespace qk::testing {

using PixelSet = std::set<std::pair<int, int>>;

class ChartFixture {
 public:
  // A daily ring of `slots` slots dated on trading days up to Friday 12-18-26, the latest at
  // slot `latest`, every value but the date 0 (no data).
  explicit ChartFixture(int slots, int latest) {
    s.history = entryHistory(slots, latest);
    for (HistorySlot& slot : s.history.slots) slot = HistorySlot{slot.date};
    s.selected.record = security("INTL BUSINESS MACHINES", "   IBM", static_cast<std::int16_t>(-slots));
  }

  HistorySlot& at(int position) { return atPosition(s.history, position); }
  int slotAt(int position) const { return chronologicalSlot(s.history.header, position); }
  void priced(int position, float low, float high, float close, float volume = 100) {
    const float date = at(position).date;
    at(position) = HistorySlot{date, volume, high, low, close, 0, 0, 0};
  }
  void holiday(int position) { at(position).close = -1; }
  void averages(int position, float first, float last) {
    at(position).firstAverage = first;
    at(position).lastAverage = last;
  }
  void logarithmic() { s.history.header.optionField = "   N"; }

  // Draws `view` in the colours of scheme `scheme`; `drawn` is the view afterwards.
  void draw(const entry::ChartView& view, char scheme = '1',
            const std::optional<entry::HoldingLines>& holding = std::nullopt) {
    drawn = view;
    entry::drawChart(screen, s, drawn, entry::chartColours(scheme), holding);
  }
  void drawNew(char scheme = '1') { draw(entry::newChartView(s.history), scheme); }

  // The characters printed from (row, column) on, `length` of them.
  std::string text(int row, int column, int length) const {
    std::string found;
    for (int c = column; c < column + length; ++c) found += static_cast<char>(screen.character(row, c));
    return found;
  }
  // The rows top..bottom of column x that hold `colour`.
  std::vector<int> rowsOf(int x, int colour, int top = 16, int bottom = 170) const {
    std::vector<int> rows;
    for (int y = top; y <= bottom; ++y)
      if (screen.pixel(x, y) == colour) rows.push_back(y);
    return rows;
  }
  // Every pixel of `colour` in rows top..bottom.
  PixelSet pixelsOf(int colour, int top = 0, int bottom = kGraphicsHeight - 1) const {
    PixelSet found;
    for (int y = top; y <= bottom; ++y)
      for (int x = 0; x < kGraphicsWidth; ++x)
        if (screen.pixel(x, y) == colour) found.insert({x, y});
    return found;
  }

  entry::EntryScreen s;
  GraphicsScreen screen;
  entry::ChartView drawn;
};

// The rows from `first` to `last`, both included, in ascending order.
inline std::vector<int> rowRange(int first, int last) {
  std::vector<int> rows;
  for (int y = std::min(first, last); y <= std::max(first, last); ++y) rows.push_back(y);
  return rows;
}

// The pixels of the lines between consecutive points of each run, as the screen draws lines.
inline PixelSet linePixels(const std::vector<std::vector<PixelPosition>>& runs) {
  GraphicsScreen reference;
  for (const auto& run : runs)
    for (std::size_t i = 1; i < run.size(); ++i)
      reference.line(run[i - 1].x, run[i - 1].y, run[i].x, run[i].y, 1);
  PixelSet found;
  for (int y = 0; y < kGraphicsHeight; ++y)
    for (int x = 0; x < kGraphicsWidth; ++x)
      if (reference.pixel(x, y) != 0) found.insert({x, y});
  return found;
}


// The display at one key wait.
struct ChartWait {
  bool graphicsMode = false;
  std::optional<GraphicsScreen> shown;  // the graphics screen as shown, in graphics mode only
  int beeps = 0;                        // beeps so far
};

class ChartMachine : public EntryMachine {
 public:
  ChartMachine() {
    keys().setWaitObserver([this] {
      FakeGraphicsDisplay& display = f.machine.graphics;
      ChartWait wait{display.inGraphicsMode(), std::nullopt, keys().beeps()};
      if (wait.graphicsMode) wait.shown = display.lastShown();
      charts.push_back(std::move(wait));
      if (atWait) atWait(charts.size() - 1);
    });
  }
  ChartMachine(const ChartMachine&) = delete;
  ChartMachine& operator=(const ChartMachine&) = delete;

  // One entry per key wait, in step with keys().waits().
  std::vector<ChartWait> charts;
  // Runs at each key wait with its index, for a test that changes the machine meanwhile.
  std::function<void(std::size_t)> atWait;

  // The graphics screen shown at wait `index`; fails the test when none was.
  const GraphicsScreen& shownAt(std::size_t index) {
    static const GraphicsScreen kNone;
    EXPECT_LT(index, charts.size());
    if (index >= charts.size() || !charts[index].shown) {
      ADD_FAILURE() << "no chart shown at wait " << index;
      return kNone;
    }
    return *charts[index].shown;
  }
};

// A text row of the graphics screen (40 positions), without trailing blanks.
inline std::string chartRow(const GraphicsScreen& screen, int row) {
  std::string text;
  for (int column = 1; column <= kGraphicsTextColumns; ++column) text += static_cast<char>(screen.character(row, column));
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

inline constexpr const char* kChartKeyPrompt = "-  +  1-9  E  P  X=eXit  Q=Quit  H=Help";

}  // namespace qk::testing
