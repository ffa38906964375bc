/*
 * Keeps the text of one input block and applies one key at a time to it. The methods share
 * typingPosition_, which counts from 1: the typed text is what stands before it, and the next
 * character goes into the buffer at index typingPosition_ - 1. start must come before the first
 * press, as the field length is 0 until then.
 */
#include "common/screen/field_editor.h"

#include <algorithm>

namespace qk {

namespace {

bool fractionKey(std::uint8_t code) {
  return (code >= '0' && code <= '9') || code == '.' || code == '/' || code == ' ';
}

}  // namespace

void FieldEditor::start(int fieldLength, Filter filter) {
  // The length is held to 0 to 79, inside the 80-character buffer; a block of length 0 takes no
  // character.
  fieldLength_ = std::clamp(fieldLength, 0, static_cast<int>(workBuffer_.size()) - 1);
  filter_ = filter;
  std::fill_n(workBuffer_.begin(), fieldLength_, ' ');
  typingPosition_ = 1;
}

FieldStep FieldEditor::press(const Key& key) {
  const std::uint8_t code = key.code();
  if (code == keycode::kEsc) return {FieldAction::kCancel};
  if (code == keycode::kEnter) return {FieldAction::kFinish};
  if (code == keycode::kBackspace) {
    if (typingPosition_ <= 1) return {FieldAction::kBlockLimit};
    --typingPosition_;
    workBuffer_[static_cast<std::size_t>(typingPosition_ - 1)] = ' ';
    return {FieldAction::kErase};
  }
  // The order of the tests picks the answer: in a full block a filtered letter is still a wrong
  // key, not a block limit.
  if (filter_ == Filter::kFractionKeys && !fractionKey(code)) return {FieldAction::kWrongKey};
  if (code == ' ' && typingPosition_ <= 1) return {FieldAction::kFirstBlank};
  if (code < 32 || code > 127) return {FieldAction::kWrongKey};
  // Lower-case letters (and the codes 96-127 with them) are typed 32 codes lower.
  const auto typed = static_cast<char>(code >= 96 ? code - 32 : code);
  // In a block of 3 the third character moves the position to 4, so a fourth is refused here.
  if (typingPosition_ > fieldLength_) return {FieldAction::kBlockLimit};
  workBuffer_[static_cast<std::size_t>(typingPosition_ - 1)] = typed;
  ++typingPosition_;
  return {FieldAction::kType, typed};
}

void FieldEditor::dropTrailingBlanks() {
  // "12" and two blanks put the position at 5; it goes back to 3. The test for 1 keeps the index
  // from going below 0.
  while (typingPosition_ > 1 && workBuffer_[static_cast<std::size_t>(typingPosition_ - 2)] == ' ')
    --typingPosition_;
}

std::string_view FieldEditor::typed() const {
  return std::string_view(workBuffer_).substr(0, static_cast<std::size_t>(typingPosition_ - 1));
}

}  // namespace qk
