/*
 * Joins keyboard, editor and screen for one input block. editField takes the block's place from
 * the cursor, draws it empty and enters continueEdit, which hands each key to the editor and draws
 * what the step reports. Place and text stay in p.field, so a caller can enter continueEdit again
 * and typing goes on where it stopped.
 */
#include "common/screen/field_input.h"

#include <string>

#include "common/screen/keyboard.h"
#include "common/screen/messages.h"
#include "common/screen/screen_output.h"

namespace qk {

FieldResult editField(Program& p, int fieldLength, FieldEditor::Filter filter) {
  FieldState& f = p.field;
  f.blockRow = p.screen.cursorRow();
  // The block has one blank column on each side of the text: with the cursor at column 10 and
  // length 6, columns 10 to 17 are coloured and typing fills 11 to 16.
  f.firstColumn = p.screen.cursorColumn() + 1;
  f.editor.start(fieldLength, filter);
  useBlockColours(p);
  p.screen.print(std::string(static_cast<std::size_t>(f.editor.fieldLength() + 2), ' '));
  useTextColours(p);
  return continueEdit(p);
}

FieldResult continueEdit(Program& p) {
  FieldState& f = p.field;
  FieldEditor& editor = f.editor;
  for (;;) {
    const int blockColumn = f.firstColumn + editor.typingPosition() - 1;
    p.screen.locate(f.blockRow, blockColumn);
    p.screen.setCursorVisible(true);
    const Key key = nextKey(p);
    p.screen.locate(f.blockRow, blockColumn);
    p.screen.setCursorVisible(false);
    const FieldStep step = editor.press(key);
    switch (step.action) {
      case FieldAction::kCancel:
        // The count -1 tells Esc from Enter on an empty block, which gives 0.
        return {-1, std::string(editor.typed())};
      case FieldAction::kFinish:
        return {editor.typingPosition() - 1, std::string(editor.typed())};
      case FieldAction::kErase:
        useBlockColours(p);
        // blockColumn dates from before the key moved the typing position, so the erased character
        // is one column to its left.
        printAt(p, f.blockRow, blockColumn - 1, " ");
        useTextColours(p);
        break;
      case FieldAction::kType:
        useBlockColours(p);
        printAt(p, f.blockRow, blockColumn, std::string(1, step.character));
        useTextColours(p);
        break;
      case FieldAction::kBlockLimit:
        showError(p, p.profile.blockLimitMessage);
        break;
      case FieldAction::kFirstBlank:
        showError(p, "First character cannot be a space.");
        break;
      case FieldAction::kWrongKey:
        wrongKey(p);
        break;
    }
  }
}

void dropTrailingBlanks(Program& p) { p.field.editor.dropTrailingBlanks(); }

}  // namespace qk
