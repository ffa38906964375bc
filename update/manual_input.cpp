#include "update/manual_input.h"

#include "common/screen/dialogue.h"
#include "common/screen/item_field.h"
#include "common/screen/messages.h"
#include "common/screen/screen_output.h"
#include "common/data/value_rules.h"

namespace qk::update {

namespace {

constexpr int kPromptRow = 21;

// The previous close: any price, Enter alone leaves it 0.
const ItemField kPreviousField{"Previous closing price?", 24, true, 0, kMostPrice};

// Clears from row 21, shows the prompt and reads the number in the block right after it.
FieldAnswer askRowItem(Program& p, const ItemField& field) {
  clearRows(p, kPromptRow);
  useTextColours(p);
  printAt(p, kPromptRow, 1, field.prompt);
  return readItemField(p, field, kPromptRow);
}

void drawValueColumns(Program& p, const UpdateScreen& s, int row) {
  for (RowColumn column : {RowColumn::kVolume, RowColumn::kHigh, RowColumn::kLow, RowColumn::kCurrent}) {
    drawRowColumn(p, s, row, column);
  }
}

// The values the dialogue works on, as a slot of a price history.
HistorySlot slotOf(const PriceRow& row) { return HistorySlot{0, row.volume, row.high, row.low, row.current, 0, 0, 0}; }

void takeSlot(PriceRow& row, const HistorySlot& slot) {
  row.volume = slot.volume;
  row.high = slot.high;
  row.low = slot.low;
  row.current = slot.close;
}

// Volume, high, low and close of the selected row by the dialogue's rules, each answer shown in
// the row's columns at once. False on Esc.
bool askRowValues(Program& p, UpdateScreen& s) {
  const int row = s.window.selected;
  HistorySlot slot = slotOf(s.selectedRow());
  EnterValues rules(slot);
  while (rules.state() == EnterValues::State::kAsking) {
    rules.answer(askRowItem(p, rules.field()));
    takeSlot(s.selectedRow(), slot);
    // The answer may have settled other columns too (a low of 0, a close equal to the low).
    drawValueColumns(p, s, row);
    if (!rules.message().empty()) showError(p, rules.message());
  }
  return rules.state() == EnterValues::State::kCompleted;
}

// One row from cleared to completed. False when Esc put it back.
bool typeRow(Program& p, UpdateScreen& s) {
  const int row = s.window.selected;
  const PriceRow saved = s.selectedRow();
  s.selectedRow() = PriceRow{saved.ticker};
  drawValueColumns(p, s, row);
  drawRowColumn(p, s, row, RowColumn::kPrevious);
  drawRowColumn(p, s, row, RowColumn::kChange);
  const FieldAnswer previous = askRowValues(p, s) ? askRowItem(p, kPreviousField) : FieldAnswer::esc();
  if (previous.kind == FieldAnswer::Kind::kEsc) {
    s.selectedRow() = saved;
    drawRowLine(p, s, row);
    return false;
  }
  if (previous.kind == FieldAnswer::Kind::kTyped) s.selectedRow().previous = previous.value;
  drawRowColumn(p, s, row, RowColumn::kPrevious);
  drawRowColumn(p, s, row, RowColumn::kChange);
  drawSelection(p, s, false);
  s.newData = true;
  return true;
}

}  // namespace

Redraw manualInput(Program& p, UpdateScreen& s) {
  if (s.rows.empty()) return Redraw::kNothing;
  clearRows(p, 19);
  p.screen.locate(19, 1);
  printKeyPrompt(p, {"Press ", "Esc", " to cancel data input at the line indicated by the selector bar."});
  while (typeRow(p, s) && moveSelectionDown(p, s)) drawSelection(p, s, true);
  return Redraw::kCommandArea;
}

}  // namespace qk::update
