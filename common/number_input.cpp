/*
 * Runs the input block and turns its text into a number, showing a message and resuming the typing
 * for as long as the text is refused. Each reader sets the width and key filter before editField,
 * then parses with its own grammar; checkNumber applies the same tests to both and picks the
 * message of the first that fails.
 */
#include "common/number_input.h"

#include <cmath>
#include <string>

#include "common/field_input.h"
#include "common/messages.h"
#include "common/number_grammar.h"

namespace qk {

namespace {

struct NumberMessages {
  const char* syntax;
  const char* fraction;
  const char* notWhole;
  const char* outOfRange;
};

constexpr NumberMessages kPlainMessages{"Improper numeric entry", "Improper fraction entry",
                                        "Whole number only", "Too big or too small"};
constexpr NumberMessages kFractionMessages{"Improper numeric entry.", "Improper fraction entry.",
                                           "Whole number only.", "Too big or too small."};

// The message for a typed text, or nullptr when it is valid (then `value` holds it).
const char* checkNumber(const FieldState& f, ParsedNumber parsed, const NumberMessages& messages,
                        float& value) {
  if (parsed.error == NumberError::kSyntax) return messages.syntax;
  if (parsed.error == NumberError::kFraction) return messages.fraction;
  // Narrowed first, so that the whole-number and range tests judge the very value the caller
  // receives. Both limits are themselves accepted.
  value = static_cast<float>(parsed.value);
  if (!f.decimalsAllowed && value != std::floor(value)) return messages.notWhole;
  if (value < f.lowLimit || value > f.highLimit) return messages.outOfRange;
  return nullptr;
}

// typedCount must not be negative: the cast would turn -1 into a huge length and give the whole
// buffer. Callers test for that first.
std::string_view typedText(const FieldState& f) {
  return std::string_view(f.workBuffer).substr(0, static_cast<std::size_t>(f.typedCount));
}

// Checks what the block returned, and resumes typing after each refusal, until the text is
// valid, empty or abandoned.
void checkSignedNumber(Program& p) {
  FieldState& f = p.field;
  for (;;) {
    if (f.typedCount <= 0 || p.escPressed) return;
    float value = 0;
    const char* message = checkNumber(f, parseSignedNumber(typedText(f)), kPlainMessages, value);
    if (!message) {
      f.numberValue = value;
      return;
    }
    showError(p, message);
    continueEdit(p);
  }
}

}  // namespace

void readNumber(Program& p) {
  p.field.fieldLength = 6;
  p.field.filter = FieldState::Filter::kAnyKey;
  editField(p);
  checkSignedNumber(p);
}

// Width and key filter are not set again; those of readNumber still stand.
void continueReadNumber(Program& p) {
  continueEdit(p);
  checkSignedNumber(p);
}

void readFractionNumber(Program& p) {
  FieldState& f = p.field;
  f.fieldLength = 9;
  f.filter = p.profile.fractionKeysOnly ? FieldState::Filter::kFractionKeys : FieldState::Filter::kAnyKey;
  editField(p);
  for (;;) {
    // Must precede the reset below: Esc (-1) leaves here when the profile keeps the value, while
    // Enter alone (0) goes on to be given 0.
    if (f.typedCount < 0 && p.profile.fractionEscKeepsValue) return;
    f.numberValue = 0;
    if (f.typedCount <= 0) return;
    float value = 0;
    const char* message =
        checkNumber(f, parseFractionNumber(typedText(f)), kFractionMessages, value);
    if (!message) {
      f.numberValue = value;
      return;
    }
    showError(p, message);
    continueEdit(p);
  }
}

}  // namespace qk
