/*
 * Runs the prompts that fill in or correct a security, all working on one shared record, the
 * working copy in SelectScreen. A dialogue reads an answer, writes it into that record through
 * changeRecord and then repaints the item from the record, so storing has to come before drawing.
 * Esc is reported as a cancellation before anything is stored, except in the price goals, which
 * store and show the low value early and therefore have to undo it. A typed symbol is also
 * compared with the entries of the index before it is accepted. askItem picks the dialogue for a
 * list column.
 */
#include "select/item_dialogues.h"

#include <string>

#include "common/data/binary_fields.h"
#include "common/screen/dialogue.h"
#include "common/screen/field_input.h"
#include "common/screen/keyboard.h"
#include "common/screen/messages.h"
#include "common/screen/number_input.h"
#include "common/data/picture.h"
#include "common/screen/screen_output.h"
#include "select/list_view.h"
#include "select/pending_deletion.h"

namespace qk::select {

namespace {

// Hundredths in a 16-bit integer reach 327.67 (32767 / 100), which is the upper limit the earnings
// and dividend questions use.
constexpr int kMoneyScale = 100;
// Limit prices are kept in steps of 1/32, so the question's limit of 999.9 scales to 31996.8 and
// still fits in 16 bits.
constexpr int kPriceScale = 32;
// Each price goal: a whole number 0 to 999.
constexpr NumberRules kGoalRules{false, 0, 999};

// The question is printed last, so the cursor stands right behind it when the caller starts
// reading.
void ask(Program& p, std::string_view question) {
  clearRows(p, 19);
  useTextColours(p);
  printAt(p, 19, 1, question);
}

// Also reached after Enter alone: the record is then unchanged, but the item still has to be
// repainted without its highlight.
DialogueEnd finish(Program& p, const SelectScreen& s, int item) {
  drawWorkingItem(p, s, item, false);
  return DialogueEnd::kAnswered;
}

// A decimal value with its range, stored x `scale`.
DialogueEnd askScaledValue(Program& p, SelectScreen& s, int item, std::string_view question,
                           float low, float high, int scale) {
  ask(p, question);
  const NumberResult number = readNumber(p, {true, low, high});
  if (number.escPressed()) return DialogueEnd::kCancelled;
  if (number.typed()) {
    // The value goes through the 16-bit integer and back, so the record holds what that integer
    // can express: 10.3 at scale 32 is 329.6, and the whole number kept instead is no longer
    // exactly 10.3. The result is used without a test, so a caller's range times its scale must
    // fit in 16 bits.
    const float stored = static_cast<float>(*scaleToInt16(number.numberValue, scale)) /
                         static_cast<float>(scale);
    // The item number selects the field; a new scaled item needs its own line here, or its answer
    // would be read and dropped.
    changeRecord(s.workingCopy, [&](IndexRecord& r) {
      if (item == column::kEarnings) r.earnings = stored;
      if (item == column::kDividend) r.dividend = stored;
      if (item == column::kLimitPrice) r.limitPrice = stored;
    });
  }
  return finish(p, s, item);
}

// The symbol check of the typed text: trailing blanks are dropped (the typing position moves
// back over them) but every typed character is checked, from the last to the first.
const char* symbolProblem(Program& p, const SelectScreen& s, const std::string& typed,
                          std::string& candidate) {
  // For text of blanks only, find_last_not_of gives npos and adding 1 wraps it to 0, so nothing is
  // kept; the loop below then refuses the blanks.
  const std::size_t kept = typed.find_last_not_of(' ') + 1;
  dropTrailingBlanks(p);
  for (std::size_t i = typed.size(); i-- > 0;) {
    const char c = typed[i];
    const bool letter = c >= 'A' && c <= 'Z';
    const bool other = c == '+' || c == '-' || c == '_' || (c >= '0' && c <= '9');
    // Digits and signs are accepted from the second character on: PZL_B passes, while 3M fails at
    // i == 0. A blank is refused too, so "AB " gives the message although the typing position has
    // already moved back behind the B.
    if (!letter && (i == 0 || !other)) return "Invalid characters in ticker symbol.";
  }
  // Symbols are right-aligned in six characters: "IBM" becomes three blanks and IBM. The
  // subtraction relies on the field of six in askSymbol; a longer text would wrap it.
  candidate = std::string(6 - kept, ' ') + typed.substr(0, kept);
  // The check works on a copy, so a refused symbol never reaches the working copy. The copy
  // carries the history size as well, because sameSecurity lets a daily and a weekly history share
  // a symbol but refuses the pair when either has none.
  IndexRecordBytes proposed = s.workingCopy;
  changeRecord(proposed, [&](IndexRecord& r) { r.symbol = candidate; });
  for (int i = 1; i <= s.entryCount(); ++i)
    if (sameSecurity(s.entry(i), proposed)) return "Symbol already exists in index.";
  return nullptr;
}

// True while the record has no symbol yet; askSymbol then refuses Enter alone.
bool symbolBlank(const SelectScreen& s) {
  return symbolOf(s.workingCopy).find_first_not_of(' ') == std::string::npos;
}

}  // namespace

// The field of 24 characters fills the 26-column name item between its leading and trailing blank.
DialogueEnd askName(Program& p, SelectScreen& s) {
  ask(p, "Enter the name of the stock (or other security):");
  const FieldResult name = editField(p, 24);
  if (name.escPressed()) return DialogueEnd::kCancelled;
  if (name.typedCount > 0)
    changeRecord(s.workingCopy, [&](IndexRecord& r) { r.securityName = name.typed; });
  return finish(p, s, column::kName);
}

// D and W pass on to the size question, whose result becomes the result of this dialogue, so Esc
// there cancels the whole answer. Only N stores something here.
DialogueEnd askHistory(Program& p, SelectScreen& s) {
  clearRows(p, 19);
  printAt(p, 19, 1, "You may enter new volume and price data ");
  p.screen.print("on a daily or weekly basis for this");
  p.screen.locate(20, 1);
  printKeyPrompt(p, {"security.  Press ", "D", " for Daily entry, ", "W", " for Weekly entry, or ",
                     "N", " for None:"});
  for (;;) {
    // The prompt on row 20 is 70 characters long, so column 71 is the place right behind it; a
    // change of the wording has to move this column too.
    const Key key = waitKeyAt(p, 20, 71);
    if (escPressed(key)) return DialogueEnd::kCancelled;
    switch (key.first) {
      case 'd':
      case 'D':
        return askHistorySize(p, s, HistoryKind::kDaily);
      case 'w':
      case 'W':
        return askHistorySize(p, s, HistoryKind::kWeekly);
      case 'n':
      case 'N':
        changeRecord(s.workingCopy, [](IndexRecord& r) { r.historySize = 0; });
        return finish(p, s, column::kHistorySize);
      default:
        // The loop then waits for another key, with the question still on the screen.
        wrongKey(p);
    }
  }
}

DialogueEnd askHistorySize(Program& p, SelectScreen& s, HistoryKind kind) {
  clearRows(p, 19);
  printAt(p, 19, 1, "What is the maximum number of days or week");
  p.screen.print("s of data you wish to keep?");
  printAt(p, 20, 1, "Enter a number between 31 and");
  p.screen.print(" " + std::to_string(kMaxHistorySize) + " ");
  p.screen.print("(or press the Esc key to cancel).");
  // Row 20 was printed after the question, so the cursor is moved back behind the 69 characters of
  // row 19 for the answer.
  p.screen.locate(19, 70);
  // The lower limit is 0 and not kMinHistorySize, because 0 is a valid answer meaning no history;
  // the loop below closes the gap between the two.
  const NumberRules rules{false, 0, kMaxHistorySize};
  NumberResult number = readNumber(p, rules);
  // 1 to 30 are refused as out of range, with the digits kept for correction.
  while (number.typed() && number.numberValue > 0 && number.numberValue < kMinHistorySize) {
    showError(p, kOutOfRangeText);
    number = continueReadNumber(p, rules);
  }
  // Tested after the loop because Esc can also end a correction.
  if (number.escPressed()) return DialogueEnd::kCancelled;
  if (number.typed()) {
    const auto size = static_cast<std::int16_t>(number.numberValue);
    changeRecord(s.workingCopy, [&](IndexRecord& r) {
      // The sign carries the kind: 100 is stored as -100 for daily and as 100 for weekly. 0 has no
      // sign, so both kinds end up with no history.
      r.historySize = kind == HistoryKind::kDaily ? static_cast<std::int16_t>(-size) : size;
    });
  }
  return finish(p, s, column::kHistorySize);
}

// Repeats until the symbol is acceptable, Enter keeps an existing one, or Esc is pressed. Each way
// out repaints the item, Esc included, so the caller need not do it.
SymbolAnswer askSymbol(Program& p, SelectScreen& s) {
  clearRows(p, 19);
  printAt(p, 19, 1, "Only a hyphen (-), underline (_) or plus");
  p.screen.print(" sign (+) and the letters A through Z");
  printAt(p, 20, 1, "and digits 0 through 9 are allowed in th");
  p.screen.print("e ticker symbol; and the first charac-");
  printAt(p, 21, 1, "ter must be a letter A-Z.  Valid example");
  p.screen.print("s include: T, PZL_B, IBM+P, AGREA.");
  printAt(p, 22, 1, "Enter the symbol here:");
  FieldResult symbol = editField(p, 6);
  for (;;) {
    if (symbol.escPressed()) {
      drawWorkingItem(p, s, column::kSymbol, false);
      return SymbolAnswer::kCancelled;
    }
    std::string candidate;
    const char* problem = nullptr;
    if (symbol.typedCount > 0) {
      problem = symbolProblem(p, s, symbol.typed, candidate);
    } else if (symbolBlank(s)) {
      problem = "Enter ticker symbol (or press Esc key).";
    } else {
      drawWorkingItem(p, s, column::kSymbol, false);
      return SymbolAnswer::kUnchanged;
    }
    if (!problem) {
      // Reached only when symbolProblem found nothing wrong, so candidate holds the aligned
      // symbol.
      changeRecord(s.workingCopy, [&](IndexRecord& r) { r.symbol = candidate; });
      drawWorkingItem(p, s, column::kSymbol, false);
      return SymbolAnswer::kNewSymbol;
    }
    showError(p, problem);
    symbol = continueEdit(p);
  }
}

// Four characters are the limit that lets the exchange fit its 8-column item with a blank and
// parentheses around it.
DialogueEnd askExchange(Program& p, SelectScreen& s) {
  ask(p, "Enter the exchange (NYSE, AMEX, OTC, etc.):");
  const FieldResult exchange = editField(p, 4);
  if (exchange.escPressed()) return DialogueEnd::kCancelled;
  if (exchange.typedCount > 0)
    changeRecord(s.workingCopy, [&](IndexRecord& r) { r.exchange = exchange.typed; });
  return finish(p, s, column::kExchange);
}

// Earnings may be negative; -99.99 just fills the six places of the picture that itemText uses.
DialogueEnd askEarnings(Program& p, SelectScreen& s) {
  return askScaledValue(p, s, column::kEarnings,
                        "Enter the annual earnings per share (or other unit):", -99.99f, 327.67f,
                        kMoneyScale);
}

DialogueEnd askDividend(Program& p, SelectScreen& s) {
  return askScaledValue(p, s, column::kDividend, "Enter the annual dividend or interest per unit:",
                        0.0f, 327.67f, kMoneyScale);
}

// A negative limit is accepted. The range stays below 999.95, from where limitText shows blanks.
DialogueEnd askLimitPrice(Program& p, SelectScreen& s) {
  return askScaledValue(p, s, column::kLimitPrice, "Enter the stop (or other) limit price:",
                        -999.9f, 999.9f, kPriceScale);
}

DialogueEnd askPriceGoals(Program& p, SelectScreen& s) {
  // Taken before the first change and not renewed in later rounds, so Esc after a failed attempt
  // still brings back the goals from before the dialogue.
  const IndexRecord kept = decodeIndexRecord(s.workingCopy);
  const auto putBack = [&] {
    changeRecord(s.workingCopy, [&](IndexRecord& r) {
      r.goalLow = kept.goalLow;
      r.goalHigh = kept.goalHigh;
    });
    drawWorkingItem(p, s, column::kPriceGoals, false);
  };
  clearRows(p, 19);
  printAt(p, 19, 1, "What are the low and high estimates for ");
  p.screen.print("the 3-5 year price goal for this stock?");
  printAt(p, 20, 1, "Each estimate is to be entered separatel");
  p.screen.print("y as a whole number between 0 and 999.");
  printAt(p, 21, 1, "Enter zero where either or both of the p");
  p.screen.print("rice goals are not known or don't apply.");
  for (;;) {
    // Both prompts on this row are 32 characters long, so each one exactly overwrites the other.
    printAt(p, 22, 1, "Enter the LOWEST estimate first:");
    const NumberResult low = readNumber(p, kGoalRules);
    if (low.escPressed()) {
      putBack();
      return DialogueEnd::kCancelled;
    }
    if (low.typed()) {
      changeRecord(s.workingCopy, [&](IndexRecord& r) {
        r.goalLow = low.numberValue;
        // Raises the high goal along with the low one: with 10-20 stored, a low of 30 gives 30-30,
        // which Enter alone at the next question can accept.
        if (r.goalLow > r.goalHigh) r.goalHigh = r.goalLow;
      });
      drawWorkingItem(p, s, column::kPriceGoals, true);
    }
    printAt(p, 22, 1, "Enter the HIGHEST estimate next:");
    const NumberResult high = readNumber(p, kGoalRules);
    if (high.escPressed()) {
      putBack();
      return DialogueEnd::kCancelled;
    }
    if (high.typed()) {
      changeRecord(s.workingCopy, [&](IndexRecord& r) { r.goalHigh = high.numberValue; });
    }
    const IndexRecord now = decodeIndexRecord(s.workingCopy);
    // The typed high can still be below the low: 30-30 with a high of 25 gives 30-25. That pair
    // stays in the record while both questions are asked again, and a low of 20 then makes it
    // 20-25.
    if (now.goalLow <= now.goalHigh) return finish(p, s, column::kPriceGoals);
    drawWorkingItem(p, s, column::kPriceGoals, true);
    showError(p, "Low exceeds high value, try again.");
  }
}

DialogueEnd askItem(Program& p, SelectScreen& s, int item) {
  switch (item) {
    case column::kName: return askName(p, s);
    case column::kSymbol:
      // An unchanged and a new symbol both count as answered here; a caller that has to tell them
      // apart must call askSymbol itself.
      return askSymbol(p, s) == SymbolAnswer::kCancelled ? DialogueEnd::kCancelled
                                                         : DialogueEnd::kAnswered;
    case column::kExchange: return askExchange(p, s);
    case column::kEarnings: return askEarnings(p, s);
    case column::kDividend: return askDividend(p, s);
    case column::kPriceGoals: return askPriceGoals(p, s);
    case column::kLimitPrice: return askLimitPrice(p, s);
    default: return askHistory(p, s);
  }
}

}  // namespace qk::select
