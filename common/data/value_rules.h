// The rules by which volume and prices are typed into a slot or a row of current prices: the
// dialogue of volume, high or ask, low or bid and close, in that order, with its checks and
// messages, as a small object that takes each answer and says what comes next; and the field
// of a one-item correction. The screens ask, draw and read; the rules here decide. The data
// entry program uses them for a slot, the price update program for a row of today's prices.
#pragma once

#include <string>
#include <string_view>

#include "common/data/history_format.h"

namespace qk {

inline constexpr float kMostVolume = 9994999;
inline constexpr float kMostPrice = 4999.999F;

inline constexpr std::string_view kDataMustBeEnteredText = "Data must be entered (or press Esc key).";
inline constexpr std::string_view kLowAboveHighText = "Low/bid exceeds high/ask, re-enter.";
inline constexpr std::string_view kBadRangeText = "Bad range, re-enter high/low/close.";

// The items of a slot that the dialogues ask for, in the order of the list's columns.
enum class SlotItem { kVolume = 1, kHigh, kLow, kClose };

// What the number field brought back: a typed value, Enter alone, or Esc.
struct FieldAnswer {
  enum class Kind { kTyped, kEmpty, kEsc };
  Kind kind = Kind::kEmpty;
  float value = 0;
  static FieldAnswer typed(float value) { return {Kind::kTyped, value}; }
  static FieldAnswer empty() { return {Kind::kEmpty, 0}; }
  static FieldAnswer esc() { return {Kind::kEsc, 0}; }
};

// How one item is asked: the prompt on row 19 (from column 1), the column where the field
// starts, and what it accepts.
struct ItemField {
  std::string prompt;
  int fieldColumn = 1;
  bool decimalsAllowed = true;
  float lowLimit = 0;
  float highLimit = 0;
};

// The Enter values dialogue on one slot. Each answer changes the slot as the rules say and moves
// to the next item, back to an earlier one with a message, or to the end.
class EnterValues {
 public:
  enum class State { kAsking, kCompleted, kCancelled };

  explicit EnterValues(HistorySlot& slot) : slot_(slot) {}

  State state() const { return state_; }
  // The item asked for next (while kAsking).
  SlotItem item() const { return item_; }
  // The field of that item: its prompt padded with blanks to 35 characters.
  ItemField field() const;
  // The message the last answer gave (empty for none): shown on the message line.
  std::string_view message() const { return message_; }

  void answer(const FieldAnswer& answer);

 private:
  // An empty entry keeps the present value of the item when `keeps`; else the message.
  bool take(const FieldAnswer& answer, float& value, bool keeps);
  void afterHigh();
  void afterLow();
  void afterClose();
  void askAgain(SlotItem item, std::string_view message);

  HistorySlot& slot_;
  State state_ = State::kAsking;
  SlotItem item_ = SlotItem::kVolume;
  std::string_view message_;
};

// The field of a correction of `item` in `slot`: the prompt without padding, the range the
// slot's other values allow (a high not below the close, a low not above it, a close between low
// and high).
ItemField correctionField(const HistorySlot& slot, SlotItem item);
// Whether Enter alone keeps the present value of `item` in a correction.
bool correctionKeepsEmpty(const HistorySlot& slot, SlotItem item);

}  // namespace qk
