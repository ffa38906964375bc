/*
 * Presses keys into a FieldEditor with no screen attached and checks what it reports and what it
 * holds. start() has to come first, since it sets the length and filter and clears the text;
 * press() then returns a FieldStep for the key while the editor keeps the typed text and the
 * typing position. In these cases the position is one more than the number of characters held, so
 * a full field of 3 stands at 4.
 */
#include "common/screen/field_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qk {
namespace {

using Filter = FieldEditor::Filter;

// Keys written as text: "\b" Backspace, "\r" Enter, "\x1b" Esc, "\xff" an extended key (Left).
std::vector<Key> keysOf(std::string_view text) {
  std::vector<Key> keys;
  for (const char c : text)
    keys.push_back(c == '\xff' ? Key::extended(scan::kLeft)
                                : Key::character(static_cast<std::uint8_t>(c)));
  return keys;
}

// The editor's rules without a screen: the keys pressed into a new block, the action of the
// last key, and the typed text and typing position left.
TEST(FieldEditor, EachKeyDoesWhatTheBlockRulesSay) {
  struct Case {
    const char* keys;
    int fieldLength;
    Filter filter;
    // Only the action of the last key is compared; earlier keys show through the text and
    // position. In the last row Backspace takes the 5 away and Enter gives kFinish, so "1." with
    // position 3 proves the erase.
    FieldAction last;
    const char* typed;
    int typingPosition;
  };
  const Case cases[] = {
      {"c:\\data\\", 24, Filter::kAnyKey, FieldAction::kType, "C:\\DATA\\", 9},
      {"\x60{|}~", 10, Filter::kAnyKey, FieldAction::kType, "@[\\]^", 6},  // 96-127 drop 32
      {"\x7f", 3, Filter::kAnyKey, FieldAction::kType, "_", 2},
      {"\b", 3, Filter::kAnyKey, FieldAction::kBlockLimit, "", 1},
      {" ", 3, Filter::kAnyKey, FieldAction::kFirstBlank, "", 1},
      {"a b", 3, Filter::kAnyKey, FieldAction::kType, "A B", 4},
      {"abcd", 3, Filter::kAnyKey, FieldAction::kBlockLimit, "ABC", 4},
      {"abc\b", 3, Filter::kAnyKey, FieldAction::kErase, "AB", 3},
      {"ab\x03", 3, Filter::kAnyKey, FieldAction::kWrongKey, "AB", 3},
      {"ab\xff", 3, Filter::kAnyKey, FieldAction::kWrongKey, "AB", 3},
      {"ab\r", 3, Filter::kAnyKey, FieldAction::kFinish, "AB", 3},
      {"ab\x1b", 3, Filter::kAnyKey, FieldAction::kCancel, "AB", 3},
      {"12 3/8", 9, Filter::kFractionKeys, FieldAction::kType, "12 3/8", 7},
      {"1-", 9, Filter::kFractionKeys, FieldAction::kWrongKey, "1", 2},
      {"a", 9, Filter::kFractionKeys, FieldAction::kWrongKey, "", 1},
      {" ", 9, Filter::kFractionKeys, FieldAction::kFirstBlank, "", 1},
      {"1.5\b\r", 9, Filter::kFractionKeys, FieldAction::kFinish, "1.", 3},
  };
  for (const Case& c : cases) {
    FieldEditor editor;
    editor.start(c.fieldLength, c.filter);
    FieldStep step;
    for (const Key key : keysOf(c.keys)) step = editor.press(key);
    EXPECT_EQ(step.action, c.last) << c.keys;
    EXPECT_EQ(editor.typed(), c.typed) << c.keys;
    EXPECT_EQ(editor.typingPosition(), c.typingPosition) << c.keys;
  }
}

TEST(FieldEditor, TypedCharacterIsReportedAsStored) {
  FieldEditor editor;
  editor.start(5, Filter::kAnyKey);
  const FieldStep step = editor.press(Key::character('q'));
  EXPECT_EQ(step.action, FieldAction::kType);
  // 'q' is 113 and 113 - 32 = 81, the code of 'Q', so a caller can draw step.character without
  // converting it again.
  EXPECT_EQ(step.character, 'Q');
}

TEST(FieldEditor, StartingAgainBlanksTheOldText) {
  FieldEditor editor;
  editor.start(6, Filter::kAnyKey);
  for (const Key key : keysOf("abcdef")) editor.press(key);
  editor.start(6, Filter::kAnyKey);
  EXPECT_EQ(editor.typed(), "");
  // The first Backspace erases X; the second finds nothing to erase and must leave the position at
  // 1 instead of moving it to 0.
  for (const Key key : keysOf("x\b\b")) editor.press(key);
  EXPECT_EQ(editor.typingPosition(), 1);
  // Moving on with blanks shows no trace of the earlier text.
  for (const Key key : keysOf("z     ")) editor.press(key);
  EXPECT_EQ(editor.typed(), "Z     ");
}

TEST(FieldEditor, DropTrailingBlanksMovesTypingBackToTheLastCharacter) {
  FieldEditor editor;
  editor.start(6, Filter::kAnyKey);
  for (const Key key : keysOf("ab c  ")) editor.press(key);
  // Six keys leave the position at 7. Dropping the two blanks at the end leaves four characters,
  // so typing goes on at 5; the blank between B and C is inside the text and stays.
  editor.dropTrailingBlanks();
  EXPECT_EQ(editor.typed(), "AB C");
  EXPECT_EQ(editor.typingPosition(), 5);
  editor.press(Key::character('d'));
  EXPECT_EQ(editor.typed(), "AB CD");
}

}  // namespace
}  // namespace qk
