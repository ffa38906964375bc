// The numeric readers built on the input block. The caller places the cursor and gives the
// rules the value must meet.
#pragma once

#include "common/screen/program.h"

namespace qk {

// What a numeric reader accepts: whole numbers only unless decimalsAllowed, inside
// lowLimit..highLimit (both included).
struct NumberRules {
  bool decimalsAllowed = false;
  float lowLimit = 0;
  float highLimit = 0;
};

// How a numeric reader ended: typedCount characters of a valid value (then numberValue holds
// it), 0 for Enter alone, -1 for Esc.
struct NumberResult {
  int typedCount = 0;
  float numberValue = 0;
  bool escPressed() const { return typedCount < 0; }
  bool typed() const { return typedCount > 0; }
};

// readNumber's refusal of a value outside the limits, for a caller that refuses more values.
inline constexpr const char* kOutOfRangeText = "Too big or too small";

// Width 6, optional sign. Loops until the text is valid, empty or abandoned; numberValue is 0
// unless a valid value was typed.
NumberResult readNumber(Program& p, const NumberRules& rules);
// For a caller that refused the value readNumber returned (and showed its message): typing
// goes on in the same block, and the new text is checked as readNumber checks it.
NumberResult continueReadNumber(Program& p, const NumberRules& rules);

// Width 9, decimals and fractions ("12 3/8"); Enter alone and Esc give numberValue 0. A profile
// with fractionKeysOnly (the data entry program) makes the block take only digits, ".", "/" and
// the blank.
NumberResult readFractionNumber(Program& p, const NumberRules& rules);

}  // namespace qk
