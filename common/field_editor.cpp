/*
 * Sorts one key into the step the input block should take, changing no state itself; the caller
 * carries the step out. The order of the tests matters: Esc, Enter and Backspace come before the
 * filter, so a filtered field can still be left and corrected.
 */
#include "common/field_editor.h"

namespace qk {

namespace {

bool fractionKey(std::uint8_t code) {
  return (code >= '0' && code <= '9') || code == '.' || code == '/' || code == ' ';
}

}  // namespace

FieldStep classifyFieldKey(const Key& key, int typingPosition, int fieldLength,
                           FieldState::Filter filter) {
  const std::uint8_t code = key.code();
  if (code == keycode::kEsc) return {FieldAction::kCancel};
  if (code == keycode::kEnter) return {FieldAction::kFinish};
  if (code == keycode::kBackspace)
    return {typingPosition <= 1 ? FieldAction::kBlockLimit : FieldAction::kErase};
  if (filter == FieldState::Filter::kFractionKeys && !fractionKey(code)) return {FieldAction::kWrongKey};
  if (code == ' ' && typingPosition <= 1) return {FieldAction::kFirstBlank};
  if (code < 32 || code > 127) return {FieldAction::kWrongKey};
  // Lower-case letters (and the codes 96-127 with them) are typed 32 codes lower.
  const auto typed = static_cast<char>(code >= 96 ? code - 32 : code);
  // With length 3, position 3 still takes a character and position 4 is refused.
  if (typingPosition > fieldLength) return {FieldAction::kBlockLimit};
  return {FieldAction::kType, typed};
}

}  // namespace qk
