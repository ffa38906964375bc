/*
 * Draws the input block and runs its key loop, applying the step classifyFieldKey returns for each
 * key to the buffer, the screen and the position. All state lives in p.field, so continueEdit can
 * resume a rejected text, but only after editField has set it up. typingPosition counts from 1 and
 * blockColumn is its screen column, so the two must move together.
 */
#include "common/field_input.h"

#include <string>

#include "common/field_editor.h"
#include "common/keyboard.h"
#include "common/messages.h"
#include "common/screen_output.h"

namespace qk {

void editField(Program& p) {
  FieldState& f = p.field;
  f.blockRow = p.screen.cursorRow();
  // The block has a blank cell at each edge: at column 10 with length 3, cells 10 to 14 are
  // painted and text goes into 11 to 13.
  f.blockColumn = p.screen.cursorColumn() + 1;
  if (f.workBuffer.size() < 80) f.workBuffer.resize(80, ' ');
  for (int i = 0; i < f.fieldLength; ++i) f.workBuffer[static_cast<std::size_t>(i)] = ' ';
  useBlockColours(p);
  p.screen.print(std::string(static_cast<std::size_t>(f.fieldLength + 2), ' '));
  useTextColours(p);
  f.typingPosition = 1;
  continueEdit(p);
}

void continueEdit(Program& p) {
  FieldState& f = p.field;
  for (;;) {
    p.screen.locate(f.blockRow, f.blockColumn);
    p.screen.setCursorVisible(true);
    nextKey(p);
    p.screen.locate(f.blockRow, f.blockColumn);
    p.screen.setCursorVisible(false);
    const FieldStep step = classifyFieldKey(p.lastKey, f.typingPosition, f.fieldLength, f.filter);
    switch (step.action) {
      case FieldAction::kCancel:
        f.typedCount = -1;
        return;
      case FieldAction::kFinish:
        // The position is that of the next free cell: after three characters it is 4, giving 3.
        // Enter on an empty block gives 0, distinct from the -1 of Esc.
        f.typedCount = f.typingPosition - 1;
        return;
      case FieldAction::kErase:
        // Steps back before blanking: with two characters typed, position 3 becomes 2 and index 1
        // is cleared. kErase comes only at positions above 1, so the index stays non-negative.
        --f.blockColumn;
        --f.typingPosition;
        f.workBuffer[static_cast<std::size_t>(f.typingPosition - 1)] = ' ';
        useBlockColours(p);
        printAt(p, f.blockRow, f.blockColumn, " ");
        useTextColours(p);
        break;
      case FieldAction::kType:
        f.workBuffer[static_cast<std::size_t>(f.typingPosition - 1)] = step.character;
        useBlockColours(p);
        printAt(p, f.blockRow, f.blockColumn, std::string(1, step.character));
        useTextColours(p);
        ++f.blockColumn;
        ++f.typingPosition;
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

}  // namespace qk
