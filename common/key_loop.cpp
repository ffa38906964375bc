/*
 * Turns key presses into browse or command numbers by their position in the screen's key table,
 * waiting until one matches.
 */
#include "common/key_loop.h"

#include "common/keyboard.h"
#include "common/messages.h"

namespace qk {

KeyAction actionOf(const KeyTable& table, const Key& key) {
  const int browseKeys = static_cast<int>(table.browseScanCodes.size());
  if (key.isExtended()) {
    const auto at = table.browseScanCodes.find(key.second);
    // Positions count from 0, operations from 1: M, at position 1, gives browse 2.
    if (at == std::string_view::npos) return {};
    return {KeyAction::Kind::kBrowse, static_cast<int>(at) + 1};
  }
  if (key.first == 0) return {};
  const auto at = table.dispatch.find(key.first);
  if (at == std::string_view::npos) return {};
  const int position = static_cast<int>(at);  // from 0
  if (position < browseKeys) return {KeyAction::Kind::kBrowse, position + 1};
  // With 8 browse keys, positions 8 and 9 (one letter's two cases) both give command 1.
  return {KeyAction::Kind::kCommand, (position - browseKeys) / 2 + 1};
}

KeyAction waitForAction(Program& p, const KeyTable& table) {
  for (;;) {
    waitKeyAt(p, 24, 45);
    const KeyAction action = actionOf(table, p.lastKey);
    if (action.kind != KeyAction::Kind::kNone) return action;
    wrongKey(p);
  }
}

}  // namespace qk
