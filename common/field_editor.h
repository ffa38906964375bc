// The rules of the input block, apart from its drawing: what one key does to the block.
#pragma once

#include "common/program.h"
#include "platform/key.h"

namespace qk {

enum class FieldAction {
  kCancel,      // Esc
  kFinish,      // Enter
  kErase,       // Backspace inside the block
  kType,        // the character goes into the block
  kBlockLimit,  // Backspace at the first position, or typing past the last
  kFirstBlank,  // a blank as the first character
  kWrongKey,    // control codes, extended keys, codes above 127, filtered keys
};

struct FieldStep {
  FieldAction action = FieldAction::kWrongKey;
  char character = 0;  // for kType: the character to store (lower case made capital)
};

FieldStep classifyFieldKey(const Key& key, int typingPosition, int fieldLength,
                           FieldState::Filter filter);

}  // namespace qk
