// Test double of the console: keys come from a script, and the screen is recorded at every
// key wait, so a test can read the characters and colours the user saw at that moment.
//
// The script is a list of groups. The keys of one group arrive together, in one go, when the
// program blocks for a key: the first is delivered, the rest wait as type-ahead (which `waitKey`
// discards and `nextKey` takes). When the script is used up, the next blocking read ends the
// program as a hang-up would.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"

namespace qk {

class FakeConsole : public Console {
 public:
  // One key per group: each arrives after the program waits for it. Characters of `keys` are
  // PC codes; use the constants below for extended keys.
  FakeConsole& type(std::string_view keys);
  // All keys in one group: typed ahead, before the program waits.
  FakeConsole& typeAhead(std::string_view keys);
  FakeConsole& press(Key key);
  FakeConsole& enter() { return press(Key::character(13)); }
  FakeConsole& esc() { return press(Key::character(27)); }
  FakeConsole& pressExtended(char scanCode) { return press(Key::extended(scanCode)); }

  void show(const TextScreen& screen) override;
  std::optional<Key> pollKey() override;
  KeyEvent readKey(const TextScreen& screen) override;
  void beep() override { ++beeps_; }
  bool colourGraphicsPresent() override { return graphicsPresent_; }
  void suspend() override { ++suspends_; }
  void resume(const TextScreen& screen) override { show(screen); }
  void restore() override { restored_ = true; }

  // The screen as it was at each blocking key read, in order.
  const std::vector<TextScreen>& waits() const { return waits_; }
  // The screen as last shown (at the last key wait, hand-over or end).
  const TextScreen& lastShown() const { return lastShown_; }
  int beeps() const { return beeps_; }
  int suspends() const { return suspends_; }
  bool restored() const { return restored_; }
  bool scriptUsedUp() const { return script_.empty() && buffer_.empty(); }
  void setGraphicsPresent(bool present) { graphicsPresent_ = present; }
  // Called at each blocking key read, right after the screen was recorded, so that a test notes
  // what else the user saw at that moment (the graphics display, for one).
  void setWaitObserver(std::function<void()> observer) { waitObserver_ = std::move(observer); }

 private:
  std::deque<std::vector<Key>> script_;
  std::deque<Key> buffer_;
  std::vector<TextScreen> waits_;
  TextScreen lastShown_;
  int beeps_ = 0;
  int suspends_ = 0;
  bool restored_ = false;
  bool graphicsPresent_ = true;
  std::function<void()> waitObserver_;
};

}  // namespace qk
