// The two number grammars of the numeric readers, apart from the input block.
#pragma once

#include <string_view>

namespace qk {

enum class NumberError { kNone, kSyntax, kFraction };

struct ParsedNumber {
  NumberError error = NumberError::kNone;
  double value = 0;
};

// Whole or decimal numbers with an optional sign: "+7", "-.5", "12.25". No blanks.
ParsedNumber parseSignedNumber(std::string_view text);

// No sign; decimals, plain fractions and mixed numbers: "12.5", "3/8", "12 3/8", ".25";
// trailing blanks allowed.
ParsedNumber parseFractionNumber(std::string_view text);

}  // namespace qk
