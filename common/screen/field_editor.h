// The rules of the input block apart from its drawing: a small editor that holds the typed
// text, the typing position, the field length and the key filter, and takes one key at a time.
#pragma once

#include <string>
#include <string_view>

#include "platform/key.h"

namespace qk {

enum class FieldAction {
  kCancel,      // Esc
  kFinish,      // Enter
  kErase,       // Backspace inside the block: the character before the typing position is gone
  kType,        // the character went into the block
  kBlockLimit,  // Backspace at the first position, or typing past the last
  kFirstBlank,  // a blank as the first character
  kWrongKey,    // control codes, extended keys, codes above 127, filtered keys
};

// What one key did.
struct FieldStep {
  FieldAction action = FieldAction::kWrongKey;
  char character = 0;  // for kType: the character stored (lower case made capital)
};

class FieldEditor {
 public:
  // What typed text the block accepts: every key (the usual editor), or only digits, ".", "/"
  // and the blank (the data entry program's fraction entry).
  enum class Filter { kAnyKey, kFractionKeys };

  // Starts an empty block of `fieldLength` characters (at most 79): positions 1 to fieldLength
  // of the buffer become blanks and typing starts at position 1.
  void start(int fieldLength, Filter filter);

  // Takes one key: a typed character is stored at the typing position, which moves on;
  // Backspace blanks the character before it and moves back; a refused key changes nothing.
  FieldStep press(const Key& key);
  // Moves the typing position back over the blanks at the end of the typed text, so that typing
  // goes on after its last other character.
  void dropTrailingBlanks();

  int fieldLength() const { return fieldLength_; }
  // Position of the next character, 1 to fieldLength + 1.
  int typingPosition() const { return typingPosition_; }
  // The characters typed so far (positions 1 to typingPosition - 1).
  std::string_view typed() const;

 private:
  std::string workBuffer_ = std::string(80, ' ');
  int fieldLength_ = 0;
  int typingPosition_ = 1;
  Filter filter_ = Filter::kAnyKey;
};

}  // namespace qk
