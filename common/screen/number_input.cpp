/*
 * Turns typed text into a checked number. Each reader opens or resumes the input block, then hands
 * the returned field, a parser and a message set to one shared loop. The loop parses and checks
 * the text, and either returns a result or shows the error and lets typing go on. The open block
 * is kept in the Program, which is what makes resuming possible.
 */
#include "common/screen/number_input.h"

#include <cmath>
#include <string>

#include "common/screen/field_input.h"
#include "common/screen/messages.h"
#include "common/data/number_grammar.h"

namespace qk {

namespace {

struct NumberMessages {
  const char* syntax;
  const char* fraction;
  const char* notWhole;
  const char* outOfRange;
};

constexpr NumberMessages kPlainMessages{"Improper numeric entry", "Improper fraction entry",
                                        "Whole number only", kOutOfRangeText};
constexpr NumberMessages kFractionMessages{"Improper numeric entry.", "Improper fraction entry.",
                                           "Whole number only.", "Too big or too small."};

// The message for a typed text, or nullptr when it is valid (then `value` holds it).
const char* checkNumber(const NumberRules& rules, ParsedNumber parsed,
                        const NumberMessages& messages, float& value) {
  if (parsed.error == NumberError::kSyntax) return messages.syntax;
  if (parsed.error == NumberError::kFraction) return messages.fraction;
  value = static_cast<float>(parsed.value);
  // Tested before the limits: with whole numbers only and limits 5 to 10, typing 2.5 gets the
  // whole-number message, not the range one.
  if (!rules.decimalsAllowed && value != std::floor(value)) return messages.notWhole;
  if (value < rules.lowLimit || value > rules.highLimit) return messages.outOfRange;
  return nullptr;
}

// Checks what the block returned with `parse`, and resumes typing after each refusal, until
// the text is valid, empty or abandoned.
NumberResult checkTyped(Program& p, FieldResult field, const NumberRules& rules,
                        ParsedNumber (*parse)(std::string_view), const NumberMessages& messages) {
  for (;;) {
    // Enter alone (0) and Esc (-1) leave here with value 0, so the parser is never called for
    // them.
    if (field.typedCount <= 0) return {field.typedCount, 0};
    float value = 0;
    const char* message = checkNumber(rules, parse(field.typed), messages, value);
    if (!message) return {field.typedCount, value};
    showError(p, message);
    // The next pass judges this new result, so Esc or an emptied block ends the loop after a
    // refusal too.
    field = continueEdit(p);
  }
}

}  // namespace

NumberResult readNumber(Program& p, const NumberRules& rules) {
  return checkTyped(p, editField(p, 6), rules, parseSignedNumber, kPlainMessages);
}

NumberResult continueReadNumber(Program& p, const NumberRules& rules) {
  return checkTyped(p, continueEdit(p), rules, parseSignedNumber, kPlainMessages);
}

NumberResult readFractionNumber(Program& p, const NumberRules& rules) {
  const auto filter =
      p.profile.fractionKeysOnly ? FieldEditor::Filter::kFractionKeys : FieldEditor::Filter::kAnyKey;
  return checkTyped(p, editField(p, 9, filter), rules, parseFractionNumber, kFractionMessages);
}

}  // namespace qk
