// The data entry program with its chart on the fake machine: besides the text screen, what the
// graphics display showed at every key wait.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/graphics_screen.h"
#include "tests/entry_test_fixture.h"

namespace qk::testing {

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
