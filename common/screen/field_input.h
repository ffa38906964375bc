// The input block: the one way every value is typed. The caller places the cursor at the
// block's left edge; the block editor (common/field_editor.h) decides what each key does, and
// this draws it.
#pragma once

#include <string>

#include "common/screen/field_editor.h"
#include "common/screen/program.h"

namespace qk {

// How the block was left: typedCount characters typed at Enter (0: Enter alone), or -1 at Esc;
// `typed` holds the characters typed (at Esc, those typed so far).
struct FieldResult {
  int typedCount = 0;
  std::string typed;
  bool escPressed() const { return typedCount < 0; }
};

// Draws the block (fieldLength + 2 cells in the block colours) and takes keys until Enter or Esc.
FieldResult editField(Program& p, int fieldLength,
                      FieldEditor::Filter filter = FieldEditor::Filter::kAnyKey);
// Resumes the key loop of the last editField with the text and cursor as they were, after the
// caller rejected the text and showed its message.
FieldResult continueEdit(Program& p);
// Moves the typing position of the last block back over the blanks typed at its end, so that a
// continueEdit goes on after its last other character.
void dropTrailingBlanks(Program& p);

}  // namespace qk
