// A screen's key table, filled by name: each command key bound to its command in one
// {key, command} pair, and the browse keys the screen takes bound to its browse operation. The
// table is checked when it is built, so that a table built as a constant with a fault in it
// does not compile. The key loop looks each key up here.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <string_view>

#include "common/screen/browse_key.h"
#include "common/screen/program.h"
#include "platform/key.h"

namespace qk {

// The browse keys in the order of BrowseKey: their scan-code characters (Left, Right, Up, Down,
// PgUp, PgDn, Home, End), and the digit keys of the numeric keypad that stand for them.
inline constexpr std::string_view kBrowseScanCodes = "KMHPIQGO";
inline constexpr std::string_view kBrowseDigits = "46829371";

// The browse keys of a list with items in a line (Left and Right between them), and of a list
// of whole lines.
inline constexpr std::initializer_list<BrowseKey> kAllBrowseKeys = {
    BrowseKey::kLeft,   BrowseKey::kRight,    BrowseKey::kUp,   BrowseKey::kDown,
    BrowseKey::kPageUp, BrowseKey::kPageDown, BrowseKey::kHome, BrowseKey::kEnd};
inline constexpr std::initializer_list<BrowseKey> kLineBrowseKeys = {
    BrowseKey::kUp, BrowseKey::kDown, BrowseKey::kPageUp, BrowseKey::kPageDown, BrowseKey::kHome, BrowseKey::kEnd};

// `Reaction` is what a command returns: the screen's redraw code, or for the chart what comes
// after the key.
template <typename State, typename Reaction>
class KeyBindings {
 public:
  using Command = Reaction (*)(Program&, State&);
  using Browse = Reaction (*)(Program&, State&, BrowseKey);

  struct Binding {
    char key;
    Command command;
  };

  // What a key means on the screen: a command, a browse key, or nothing.
  struct Action {
    Command command = nullptr;
    Browse browse = nullptr;
    BrowseKey browseKey = BrowseKey::kLeft;
    explicit operator bool() const { return command != nullptr || browse != nullptr; }
    Reaction run(Program& p, State& state) const { return command ? command(p, state) : browse(p, state, browseKey); }
  };

  // A letter is bound in both cases; any other key (a digit, "+", "-") as it is. A key bound
  // twice, a command key that is the digit of one of `browseKeys`, a key outside the printable
  // ASCII characters or a browse key named twice is refused with std::logic_error. (The
  // commands are not compared with null here: a sanitizer build cannot compare a function's
  // address in a constant expression.)
  constexpr KeyBindings(std::initializer_list<Binding> bindings, std::initializer_list<BrowseKey> browseKeys = {},
                        Browse browse = nullptr)
      : browse_(browse) {
    for (BrowseKey key : browseKeys) {
      if (takesBrowseKey_[index(key)]) throw std::logic_error("browse key named twice");
      takesBrowseKey_[index(key)] = true;
    }
    for (const Binding& binding : bindings) {
      if (binding.key < ' ' || binding.key > '~') throw std::logic_error("key outside printable ASCII");
      if (binding.key >= 'a' && binding.key <= 'z') bind(static_cast<char>(binding.key - 'a' + 'A'), binding.command);
      if (binding.key >= 'A' && binding.key <= 'Z') bind(static_cast<char>(binding.key - 'A' + 'a'), binding.command);
      bind(binding.key, binding.command);
    }
  }

  Action lookUp(const Key& key) const {
    if (key.isExtended()) return browseAction(kBrowseScanCodes.find(key.second));
    if (key.first == 0 || key.code() >= commands_.size()) return {};
    if (const Action browse = browseAction(kBrowseDigits.find(key.first))) return browse;
    return {commands_[key.code()]};
  }

 private:
  static constexpr std::size_t index(BrowseKey key) { return static_cast<std::size_t>(key); }

  constexpr void bind(char key, Command command) {
    const auto digit = kBrowseDigits.find(key);
    if (digit != std::string_view::npos && takesBrowseKey_[digit]) throw std::logic_error("key is a browse key");
    const auto at = static_cast<std::size_t>(key);
    if (bound_[at]) throw std::logic_error("key bound twice");
    bound_[at] = true;
    commands_[at] = command;
  }

  Action browseAction(std::size_t at) const {
    if (at == std::string_view::npos || !takesBrowseKey_[at]) return {};
    return {nullptr, browse_, static_cast<BrowseKey>(at)};
  }

  std::array<Command, 128> commands_{};
  std::array<bool, 128> bound_{};
  std::array<bool, kBrowseDigits.size()> takesBrowseKey_{};
  Browse browse_ = nullptr;
};

}  // namespace qk
