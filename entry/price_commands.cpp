#include "entry/price_commands.h"

#include "common/screen/dialogue.h"
#include "common/screen/item_field.h"
#include "common/screen/messages.h"
#include "common/data/moving_averages.h"
#include "common/data/ring_steps.h"
#include "common/screen/screen_output.h"
#include "common/data/value_rules.h"

namespace qk::entry {

namespace {

constexpr int kDialogueRow = 19;
constexpr float kHolidayClose = -1;

enum class Answer { kYes, kNo, kEsc };

// Row 19: "Is this a holiday (Y=Yes, N=No)?".
Answer askHoliday(Program& p) {
  useTextColours(p);
  printAt(p, kDialogueRow, 1, "Is this a holiday");
  const YesNoResult answer = askYesNo(p);
  if (answer.escPressed) return Answer::kEsc;
  return answer.yesNoAnswer ? Answer::kYes : Answer::kNo;
}

FieldAnswer readItem(Program& p, const ItemField& field) { return readItemField(p, field, kDialogueRow); }

float& itemOf(HistorySlot& slot, SlotItem item) {
  switch (item) {
    case SlotItem::kVolume: return slot.volume;
    case SlotItem::kHigh: return slot.high;
    case SlotItem::kLow: return slot.low;
    case SlotItem::kClose: break;
  }
  return slot.close;
}

bool isHoliday(const HistorySlot& slot) { return slot.close < 0; }

ListCell cellOf(SlotItem item) { return static_cast<ListCell>(item); }

void drawSelectedLine(Program& p, const EntryScreen& s) {
  drawLine(p, s, s.browse.selected, rowOf(s.browse, s.history.header, s.browse.selected));
}

// The four value cells of the selected slot in the normal colours.
void drawValueCells(Program& p, const EntryScreen& s) {
  for (SlotItem item : {SlotItem::kVolume, SlotItem::kHigh, SlotItem::kLow, SlotItem::kClose}) {
    drawCell(p, s, cellOf(item), false);
  }
}

// After a change of the selected slot's close: the header figures when it is the latest slot,
// the averages of every slot when any is wanted.
void afterCloseChanged(Program& p, EntryScreen& s) {
  if (s.browse.selected == s.latestSlot()) refreshHeader(p, s);
  if (s.anyAveragePeriod()) recomputeAveragesFrom(p, s, s.browse.selected);
  s.unsaved = true;
}

// E's Yes to the holiday question: the selected slot becomes a holiday; the averages of the
// later slots are computed again when the holiday is not the latest slot.
void markHoliday(Program& p, EntryScreen& s) {
  HistorySlot& slot = s.selectedSlot();
  if (isHoliday(slot)) return;
  slot = HistorySlot{slot.date, 0, 0, 0, kHolidayClose, 0, 0, 0};
  drawSelectedLine(p, s);
  if (s.browse.selected != s.latestSlot() && s.anyAveragePeriod()) recomputeAveragesFrom(p, s, s.browse.selected);
  s.unsaved = true;
}

// Shows the new latest slot after the ring advanced: the list scrolls up one line when the
// window moved by one, or is drawn again after a jump to the end. True when it scrolled.
bool showNewSlot(Program& p, EntryScreen& s, int oldLatest) {
  const int oldTop = s.browse.top;
  if (showNewLatest(s.browse, s.history.header, oldLatest) == ListMove::kRedrawn) {
    drawList(p, s);
    return false;
  }
  const bool scrolled = s.browse.top != oldTop;
  if (scrolled) scrollList(p, true);
  drawLine(p, s, s.browse.bottom, rowOf(s.browse, s.history.header, s.browse.bottom));
  return scrolled;
}

// What U changed before its questions, for a cancel.
struct NewSlotUndo {
  HistorySlot reused;  // what the reused slot held
  BrowseState before;  // the list window before the command
  bool scrolled = false;
};

// The ring steps back and the reused slot gets back what it held; the window is where it was.
void dropNewSlot(EntryScreen& s, const NewSlotUndo& undo) {
  stepRingBack(s.history);
  s.slot(oldestSlot(s.history.header)) = undo.reused;
  s.browse = undo.before;
}

// U's cancel: the new slot dropped, the list scrolled back down one line or drawn again.
void cancelNewSlot(Program& p, EntryScreen& s, const NewSlotUndo& undo) {
  dropNewSlot(s, undo);
  if (undo.scrolled) {
    scrollList(p, false);
    drawLine(p, s, s.browse.top, kFirstListRow);
  } else {
    drawList(p, s);
  }
}

enum class NewSlotEnd { kHoliday, kValues, kCancelled };

// U's questions on the new slot: the holiday question on a daily history, then the values.
NewSlotEnd askNewSlot(Program& p, EntryScreen& s) {
  if (s.daily()) {
    switch (askHoliday(p)) {
      case Answer::kEsc: return NewSlotEnd::kCancelled;
      case Answer::kYes: return NewSlotEnd::kHoliday;
      case Answer::kNo: break;
    }
  }
  const bool completed = enterValues(p, s);
  clearCommandArea(p);
  return completed ? NewSlotEnd::kValues : NewSlotEnd::kCancelled;
}

}  // namespace

bool enterValues(Program& p, EntryScreen& s) {
  EnterValues rules(s.selectedSlot());
  while (rules.state() == EnterValues::State::kAsking) {
    const ItemField field = rules.field();
    drawCell(p, s, cellOf(rules.item()), true);
    useTextColours(p);
    printAt(p, kDialogueRow, 1, field.prompt);
    rules.answer(readItem(p, field));
    // The answer may have settled other cells too (a low of 0, a close equal to the low).
    drawValueCells(p, s);
    if (!rules.message().empty()) showError(p, rules.message());
  }
  return rules.state() == EnterValues::State::kCompleted;
}

void recomputeAveragesFrom(Program& p, EntryScreen& s, int fromSlot) {
  useTextColours(p);
  printAt(p, kDialogueRow, 1, "One moment please; computing moving averages ...");
  recomputeAllAverages(s.history);
  drawAveragesFrom(p, s, fromSlot);
}

Redraw updatePrices(Program& p, EntryScreen& s) {
  clearCommandArea(p);
  NewSlotUndo undo{s.slot(oldestSlot(s.history.header)), s.browse};
  const int oldLatest = s.latestSlot();
  advanceRing(s.history, s.nextTradingDate);
  undo.scrolled = showNewSlot(p, s, oldLatest);
  NewSlotEnd end = NewSlotEnd::kCancelled;
  try {
    end = askNewSlot(p, s);
  } catch (const HangUp&) {
    // The terminal went away inside the command: the new slot is dropped as Esc drops it, so
    // the hang-up write saves the ring without it.
    dropNewSlot(s, undo);
    throw;
  }
  switch (end) {
    case NewSlotEnd::kCancelled: cancelNewSlot(p, s, undo); return Redraw::kCommandArea;
    case NewSlotEnd::kHoliday:
      s.selectedSlot().close = kHolidayClose;
      drawSelectedLine(p, s);
      break;
    case NewSlotEnd::kValues:
      refreshHeader(p, s);
      computeLatestAverages(s.history);
      drawAveragesFrom(p, s, s.latestSlot());
      break;
  }
  s.unsaved = true;
  computeNextTradingDate(s);
  return Redraw::kCommandArea;
}

Redraw enterPrices(Program& p, EntryScreen& s) {
  clearCommandArea(p);
  if (s.daily()) {
    switch (askHoliday(p)) {
      case Answer::kEsc: return Redraw::kCommandArea;
      case Answer::kYes: markHoliday(p, s); return Redraw::kCommandArea;
      case Answer::kNo: break;
    }
  }
  HistorySlot& slot = s.selectedSlot();
  const HistorySlot saved = slot;
  if (isHoliday(slot)) {
    // The dialogue starts from an empty slot.
    slot.close = 0;
    drawSelectedLine(p, s);
  }
  bool completed = false;
  try {
    completed = enterValues(p, s);
  } catch (const HangUp&) {
    // As Esc: the hang-up write saves the slot as it was.
    slot = saved;
    throw;
  }
  if (!completed) {
    slot = saved;
    drawSelectedLine(p, s);
    return Redraw::kCommandArea;
  }
  if (slot.close == saved.close) {
    s.unsaved = true;
  } else {
    afterCloseChanged(p, s);
  }
  return Redraw::kCommandArea;
}

Redraw correctItem(Program& p, EntryScreen& s) {
  HistorySlot& slot = s.selectedSlot();
  if (isHoliday(slot)) return enterPrices(p, s);
  clearCommandArea(p);
  const SlotItem item = static_cast<SlotItem>(s.browse.column);
  const ItemField field = correctionField(slot, item);
  for (;;) {
    useTextColours(p);
    printAt(p, kDialogueRow, 1, field.prompt);
    const FieldAnswer answer = readItem(p, field);
    if (answer.kind == FieldAnswer::Kind::kEsc) return Redraw::kCommandArea;
    if (answer.kind == FieldAnswer::Kind::kTyped) {
      itemOf(slot, item) = answer.value;
      break;
    }
    if (correctionKeepsEmpty(slot, item)) break;
    showError(p, kDataMustBeEnteredText);
  }
  if (item == SlotItem::kClose) {
    afterCloseChanged(p, s);
  } else {
    s.unsaved = true;
  }
  return Redraw::kCommandArea;
}

}  // namespace qk::entry
