/*
 * Checks the rules for entering and correcting the volume, high, low and close of one history
 * slot. The table feeds an EnterValues dialogue one answer at a time and compares the item asked
 * for next, the message and finally the slot, which the dialogue changes in place. The remaining
 * tests look at the input fields: prompt, column and limits during entry, then the limits and the
 * treatment of an empty entry when a single item is corrected.
 */
#include "common/data/value_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qk {
namespace {

FieldAnswer typed(float value) { return FieldAnswer::typed(value); }
const FieldAnswer kEmpty = FieldAnswer::empty();
const FieldAnswer kEsc = FieldAnswer::esc();

// One scripted dialogue. The three vectors run in step, with one element for each answer.
struct DialogueCase {
  const char* what;
  HistorySlot before;
  std::vector<FieldAnswer> answers;
  // The state after the last answer; kAsking where the script stops before the dialogue is over.
  EnterValues::State end;
  // The item asked for after each answer ("" once the dialogue has ended) and the message.
  std::vector<std::string> asked;
  std::vector<std::string_view> messages;
  // What the slot must hold at the end, including values taken over or copied without being typed.
  float volume, high, low, close;
};

// The values are date, volume, high, low, close and three averages. A price of 0 means that none
// has been entered.
const HistorySlot kEmptySlot{106352, 0, 0, 0, 0, 0, 0, 0};
const HistorySlot kFilledSlot{106352, 50, 11, 10, 10.5F, 0, 0, 0};

// Turns the item into a word so that the table can use an empty string for a dialogue that has
// ended.
std::string nameOf(SlotItem item) {
  switch (item) {
    case SlotItem::kVolume: return "volume";
    case SlotItem::kHigh: return "high";
    case SlotItem::kLow: return "low";
    case SlotItem::kClose: return "close";
  }
  return "?";
}

// A refused low or close sends the dialogue back to the high, not to the refused item, because
// either end of the range may be the wrong one. With high 11 and low 10, a close of 12 is refused;
// the second round of 12, 10 and 12 passes, since a close may equal the high. A 0 that is merely
// missing repeats the same item. After Esc a further answer changes nothing, but the volume of 100
// typed before it stays in the slot.
const DialogueCase kDialogueCases[] = {
    {"all four typed", kEmptySlot, {typed(100), typed(11), typed(10), typed(10.5F)},
     EnterValues::State::kCompleted, {"high", "low", "close", ""}, {"", "", "", ""}, 100, 11, 10, 10.5F},
    {"high 0 skips the low; the close then stands for high and low", kEmptySlot,
     {typed(100), typed(0), typed(12.5F)}, EnterValues::State::kCompleted, {"high", "close", ""},
     {"", "", ""}, 100, 12.5F, 12.5F, 12.5F},
    {"high equal to low ends without the close", kEmptySlot, {typed(1), typed(10), typed(10)},
     EnterValues::State::kCompleted, {"high", "low", ""}, {"", "", ""}, 1, 10, 10, 10},
    {"a low above the high goes back to the high", kEmptySlot,
     {typed(1), typed(10), typed(11), typed(12), typed(11), typed(11.5F)},
     EnterValues::State::kCompleted, {"high", "low", "high", "low", "close", ""},
     {"", "", kLowAboveHighText, "", "", ""}, 1, 12, 11, 11.5F},
    {"a close outside the range goes back to the high", kEmptySlot,
     {typed(1), typed(11), typed(10), typed(12), typed(12), typed(10), typed(12)},
     EnterValues::State::kCompleted, {"high", "low", "close", "high", "low", "close", ""},
     {"", "", "", kBadRangeText, "", "", ""}, 1, 12, 10, 12},
    {"a low of 0 under a high is asked again", kEmptySlot, {typed(1), typed(10), typed(0), typed(9)},
     EnterValues::State::kAsking, {"high", "low", "low", "close"},
     {"", "", kDataMustBeEnteredText, ""}, 1, 10, 9, 0},
    {"a close of 0 under prices is asked again", kEmptySlot,
     {typed(1), typed(10), typed(9), typed(0), typed(9.5F)}, EnterValues::State::kCompleted,
     {"high", "low", "close", "close", ""}, {"", "", "", kDataMustBeEnteredText, ""}, 1, 10, 9, 9.5F},
    {"Enter alone keeps what the slot holds", kFilledSlot, {kEmpty, kEmpty, kEmpty, kEmpty},
     EnterValues::State::kCompleted, {"high", "low", "close", ""}, {"", "", "", ""}, 50, 11, 10, 10.5F},
    {"Enter alone on an empty slot completes it with zeros", kEmptySlot, {kEmpty, kEmpty, kEmpty},
     EnterValues::State::kCompleted, {"high", "close", ""}, {"", "", ""}, 0, 0, 0, 0},
    {"a holiday's close of -1 must be entered", {106352, 0, 0, 0, -1, 0, 0, 0},
     {kEmpty, kEmpty, kEmpty, typed(7)}, EnterValues::State::kCompleted,
     {"high", "close", "close", ""}, {"", "", kDataMustBeEnteredText, ""}, 0, 7, 7, 7},
    {"a negative volume must be entered", {106352, -1, 0, 0, 0, 0, 0, 0}, {kEmpty, typed(3)},
     EnterValues::State::kAsking, {"volume", "high"}, {kDataMustBeEnteredText, ""}, 3, 0, 0, 0},
    {"Esc cancels", kEmptySlot, {typed(100), kEsc, typed(5)}, EnterValues::State::kCancelled,
     {"high", "", ""}, {"", "", ""}, 100, 0, 0, 0},
};

TEST(EnterValues, AnswersAndWhatFollows) {
  for (const DialogueCase& c : kDialogueCases) {
    SCOPED_TRACE(c.what);
    // The dialogue writes into this copy, which leaves the table's own slot for the date check
    // below.
    HistorySlot slot = c.before;
    EnterValues dialogue(slot);
    ASSERT_EQ(c.asked.size(), c.answers.size());
    for (std::size_t i = 0; i < c.answers.size(); ++i) {
      dialogue.answer(c.answers[i]);
      // The item is read only while the dialogue is still asking; afterwards the table expects an
      // empty name.
      const bool asking = dialogue.state() == EnterValues::State::kAsking;
      EXPECT_EQ(asking ? nameOf(dialogue.item()) : "", c.asked[i]) << "after answer " << i + 1;
      EXPECT_EQ(dialogue.message(), c.messages[i]) << "after answer " << i + 1;
    }
    EXPECT_EQ(dialogue.state(), c.end);
    EXPECT_EQ(slot.volume, c.volume);
    EXPECT_EQ(slot.high, c.high);
    EXPECT_EQ(slot.low, c.low);
    EXPECT_EQ(slot.close, c.close);
    EXPECT_EQ(slot.date, c.before.date);
  }
}

TEST(EnterValues, FieldsOfTheFourItems) {
  HistorySlot slot = kEmptySlot;
  EnterValues dialogue(slot);
  const std::vector<std::pair<std::string, int>> expected = {
      {"Sales volume (100's)?", 22}, {"High or ask price?", 19}, {"Low or bid price?", 18}, {"Closing price?", 15}};
  for (const auto& [prompt, column] : expected) {
    const ItemField field = dialogue.field();
    // During entry the prompt is padded with blanks to 35 characters; a correction uses the bare
    // text.
    EXPECT_EQ(field.prompt, prompt + std::string(35 - prompt.size(), ' '));
    EXPECT_EQ(field.fieldColumn, column);
    // Column 22 belongs to the volume alone, so it serves here to tell the volume from the three
    // prices.
    EXPECT_EQ(field.decimalsAllowed, column != 22);
    EXPECT_EQ(field.highLimit, column == 22 ? kMostVolume : kMostPrice);
    // Answers 1, 10, 9 and 10. The low has to differ from the high, as equal values would complete
    // the dialogue before the closing price was asked for.
    dialogue.answer(typed(column == 22 ? 1 : 10 - static_cast<float>(dialogue.item() == SlotItem::kLow)));
  }
}

TEST(Correction, RangesAndEmptyEntriesFromTheSlot) {
  const HistorySlot slot{106352, 50, 11, 10, 10.5F, 0, 0, 0};
  const ItemField high = correctionField(slot, SlotItem::kHigh);
  EXPECT_EQ(high.prompt, "High or ask price?");
  // The high may not drop below the close of 10.5, which is a tighter limit than the low of 10. In
  // the same way the low may not rise above the close.
  EXPECT_EQ(high.lowLimit, 10.5F);
  EXPECT_EQ(correctionField(slot, SlotItem::kLow).highLimit, 10.5F);
  const ItemField close = correctionField(slot, SlotItem::kClose);
  EXPECT_EQ(close.lowLimit, 10);
  EXPECT_EQ(close.highLimit, 11);
  EXPECT_FALSE(correctionField(slot, SlotItem::kVolume).decimalsAllowed);
  for (SlotItem item : {SlotItem::kVolume, SlotItem::kHigh, SlotItem::kLow, SlotItem::kClose}) {
    EXPECT_TRUE(correctionKeepsEmpty(slot, item));
  }
  // With a close but no high or low, an empty entry is refused for the high and the close and
  // still accepted for the low.
  const HistorySlot onlyClose{106352, 0, 0, 0, 10.5F, 0, 0, 0};
  EXPECT_FALSE(correctionKeepsEmpty(onlyClose, SlotItem::kHigh));
  EXPECT_TRUE(correctionKeepsEmpty(onlyClose, SlotItem::kLow));
  EXPECT_FALSE(correctionKeepsEmpty(onlyClose, SlotItem::kClose));
}

}  // namespace
}  // namespace qk
