/*
 * Decides which volume and prices are accepted, either in a dialogue over a whole slot or in the
 * correction of one item. In the dialogue, answer() passes each entry to take(), which writes a
 * typed value straight into the caller's slot. The step after each price then compares it with the
 * others and picks the next item, an earlier one with a message, or the end. Esc ends the dialogue
 * without restoring values already written.
 */
#include "common/data/value_rules.h"

namespace qk {

namespace {

constexpr std::size_t kPromptWidth = 35;

std::string_view promptOf(SlotItem item) {
  switch (item) {
    case SlotItem::kVolume: return "Sales volume (100's)?";
    case SlotItem::kHigh: return "High or ask price?";
    case SlotItem::kLow: return "Low or bid price?";
    case SlotItem::kClose: return "Closing price?";
  }
  return {};
}

// The field starts right after the prompt text.
int fieldColumnOf(SlotItem item) { return static_cast<int>(promptOf(item).size()) + 1; }

ItemField fieldOf(SlotItem item, std::string prompt, float low, float high) {
  const bool volume = item == SlotItem::kVolume;
  return ItemField{std::move(prompt), fieldColumnOf(item), !volume, low, high};
}

}  // namespace

ItemField EnterValues::field() const {
  std::string prompt(promptOf(item_));
  // The field column still comes from the unpadded text: "Closing price?" has 14 characters, so
  // its field starts at column 15.
  prompt.resize(kPromptWidth, ' ');
  return fieldOf(item_, std::move(prompt), 0, item_ == SlotItem::kVolume ? kMostVolume : kMostPrice);
}

bool EnterValues::take(const FieldAnswer& answer, float& value, bool keeps) {
  if (answer.kind == FieldAnswer::Kind::kTyped) {
    value = answer.value;
    return true;
  }
  if (keeps) return true;
  askAgain(item_, kDataMustBeEnteredText);
  return false;
}

void EnterValues::askAgain(SlotItem item, std::string_view message) {
  item_ = item;
  message_ = message;
}

void EnterValues::answer(const FieldAnswer& answer) {
  // Cleared first, so a message lasts for one answer only.
  message_ = {};
  if (state_ != State::kAsking) return;
  if (answer.kind == FieldAnswer::Kind::kEsc) {
    state_ = State::kCancelled;
    return;
  }
  switch (item_) {
    case SlotItem::kVolume:
      if (take(answer, slot_.volume, slot_.volume >= 0)) item_ = SlotItem::kHigh;
      break;
    case SlotItem::kHigh:
      if (take(answer, slot_.high, slot_.high >= 0)) afterHigh();
      break;
    case SlotItem::kLow:
      // Enter alone always passes here; afterLow judges the value that was kept.
      if (take(answer, slot_.low, true)) afterLow();
      break;
    case SlotItem::kClose:
      if (take(answer, slot_.close, slot_.close >= 0)) afterClose();
      break;
  }
}

void EnterValues::afterHigh() {
  if (slot_.high == 0) {
    // Only the close is known: the low goes too, and the close is asked next.
    slot_.low = 0;
    item_ = SlotItem::kClose;
    return;
  }
  item_ = SlotItem::kLow;
}

void EnterValues::afterLow() {
  if (slot_.high < slot_.low) {
    askAgain(SlotItem::kHigh, kLowAboveHighText);
  } else if (slot_.high == slot_.low) {
    // Only one close fits between equal prices, so it is filled in and not asked.
    slot_.close = slot_.low;
    state_ = State::kCompleted;
  } else if (slot_.low <= 0) {
    askAgain(SlotItem::kLow, kDataMustBeEnteredText);
  } else {
    item_ = SlotItem::kClose;
  }
}

void EnterValues::afterClose() {
  // With high 0 and low 0, a close of 20 fails this test and reaches the branch that sets all
  // three prices to 20.
  if (slot_.low <= slot_.close && slot_.close <= slot_.high) {
    state_ = State::kCompleted;
  } else if (slot_.close <= 0) {
    askAgain(SlotItem::kClose, kDataMustBeEnteredText);
  } else if (slot_.high <= 0) {
    slot_.high = slot_.low = slot_.close;
    state_ = State::kCompleted;
  } else {
    // Going back to the high leads through the low and close checks again, so any of the three can
    // be changed.
    askAgain(SlotItem::kHigh, kBadRangeText);
  }
}

ItemField correctionField(const HistorySlot& slot, SlotItem item) {
  const std::string prompt(promptOf(item));
  switch (item) {
    case SlotItem::kVolume: return fieldOf(item, prompt, 0, kMostVolume);
    case SlotItem::kHigh: return fieldOf(item, prompt, slot.close, kMostPrice);
    case SlotItem::kLow: return fieldOf(item, prompt, 0, slot.close);
    case SlotItem::kClose: return fieldOf(item, prompt, slot.low, slot.high);
  }
  return fieldOf(item, prompt, 0, kMostVolume);
}

// Tests the stored value against the slot's other prices, as correctionField limits a typed one:
// with close 20, a stored high of 18 is not kept.
bool correctionKeepsEmpty(const HistorySlot& slot, SlotItem item) {
  switch (item) {
    case SlotItem::kVolume: return slot.volume >= 0;
    case SlotItem::kHigh: return slot.high >= slot.close;
    case SlotItem::kLow: return slot.low >= 0 && slot.low <= slot.close;
    case SlotItem::kClose: return slot.low <= slot.close && slot.close <= slot.high;
  }
  return false;
}

}  // namespace qk
