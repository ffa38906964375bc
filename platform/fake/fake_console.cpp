/*
 * Feeds scripted keys through a buffer: a blocking read that finds it empty records the screen and
 * moves in the next group, while a poll sees only keys already there.
 */
#include "platform/fake/fake_console.h"

namespace qk {

FakeConsole& FakeConsole::type(std::string_view keys) {
  for (const char c : keys) script_.push_back({Key::character(static_cast<std::uint8_t>(c))});
  return *this;
}

FakeConsole& FakeConsole::typeAhead(std::string_view keys) {
  std::vector<Key> group;
  for (const char c : keys) group.push_back(Key::character(static_cast<std::uint8_t>(c)));
  // An empty group would leave the buffer empty after the refill in readKey, which then takes its
  // front.
  if (!group.empty()) script_.push_back(std::move(group));
  return *this;
}

FakeConsole& FakeConsole::press(Key key) {
  script_.push_back({key});
  return *this;
}

void FakeConsole::show(const TextScreen& screen) { lastShown_ = screen; }

std::optional<Key> FakeConsole::pollKey() {
  if (buffer_.empty()) return std::nullopt;
  const Key key = buffer_.front();
  buffer_.pop_front();
  return key;
}

KeyEvent FakeConsole::readKey(const TextScreen& screen) {
  show(screen);
  if (buffer_.empty()) {
    waits_.push_back(screen);
    // Runs before the next keys are taken, so the observer may still add to the script.
    if (waitObserver_) waitObserver_();
    if (script_.empty()) return KeyEvent{KeyEvent::Kind::kTerminate, {}};
    for (const Key& key : script_.front()) buffer_.push_back(key);
    script_.pop_front();
  }
  const Key key = buffer_.front();
  buffer_.pop_front();
  return KeyEvent{KeyEvent::Kind::kKey, key};
}

}  // namespace qk
