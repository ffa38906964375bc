/*
 * Checks text character by character against two number grammars and converts only the digit runs
 * it has accepted, so strtod meets no sign, exponent or stray letter. Both parsers work on views
 * into the caller's text and return value 0 with any error. The fraction parser reports kSyntax
 * until it has stepped past a slash, and kFraction for whatever is wrong from there on.
 */
#include "common/data/number_grammar.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace qk {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The value of a run of decimal digits (with an optional "." inside).
double decimalValue(std::string_view digits) {
  // strtod needs a terminated string and a view need not end in one, hence the copy.
  return digits.empty() ? 0.0 : std::strtod(std::string(digits).c_str(), nullptr);
}

std::size_t skipDigits(std::string_view text, std::size_t at) {
  while (at < text.size() && isDigit(text[at])) ++at;
  return at;
}

bool onlyBlanksFrom(std::string_view text, std::size_t at) {
  return text.find_first_not_of(' ', at) == std::string_view::npos;
}

}  // namespace

ParsedNumber parseSignedNumber(std::string_view text) {
  const ParsedNumber syntax{NumberError::kSyntax, 0};
  std::size_t at = 0;
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    at = 1;
  }
  const std::string_view body = text.substr(at);
  if (body.empty()) return syntax;
  bool point = false;
  for (std::size_t i = 0; i < body.size(); ++i) {
    if (body[i] == '.') {
      // A point needs a digit after it, so "5." and "." are refused while ".5" passes.
      if (point || i + 1 >= body.size()) return syntax;
      point = true;
    } else if (!isDigit(body[i])) {
      return syntax;
    }
  }
  const double value = decimalValue(body);
  // "-0" gives plain 0, not negative zero.
  return {NumberError::kNone, negative && value != 0 ? -value : value};
}

ParsedNumber parseFractionNumber(std::string_view text) {
  const ParsedNumber syntax{NumberError::kSyntax, 0};
  const ParsedNumber fraction{NumberError::kFraction, 0};
  std::size_t at = skipDigits(text, 0);
  const std::string_view whole = text.substr(0, at);

  std::string_view numerator;
  if (!whole.empty() && at == text.size()) return {NumberError::kNone, decimalValue(whole)};
  if (!whole.empty() && text[at] == ' ') {
    while (at < text.size() && text[at] == ' ') ++at;
    if (at == text.size()) return {NumberError::kNone, decimalValue(whole)};
    const std::size_t start = at;
    at = skipDigits(text, at);
    // After the blanks only a numerator may follow: "12 3" and "12 .5" are syntax errors.
    if (at == text.size() || text[at] != '/') return syntax;
    numerator = text.substr(start, at - start);
  } else if (!whole.empty() && text[at] == '/') {
    numerator = whole;
  } else {
    if (at >= text.size() || text[at] != '.') return syntax;
    const std::size_t start = at + 1;
    at = skipDigits(text, start);
    if (at == start) return syntax;
    if (!onlyBlanksFrom(text, at)) return syntax;
    return {NumberError::kNone, decimalValue(text.substr(0, at))};
  }

  // A fraction A/B: `at` stands on the "/".
  ++at;
  if (numerator.empty() || at >= text.size()) return fraction;
  const std::size_t start = at;
  at = skipDigits(text, at);
  const std::string_view denominator = text.substr(start, at - start);
  if (denominator.empty() || !onlyBlanksFrom(text, at)) return fraction;
  const double a = decimalValue(numerator);
  const double b = decimalValue(denominator);
  // Only proper fractions pass: "0/8", "3/0" and "8/8" are refused.
  if (a <= 0 || b <= 0 || a >= b) return fraction;
  // In "3/8" both views start at the same character, so the digits are not counted again as a
  // whole part; "12 3/8" gives 12 + 0.375 = 12.375.
  const double w = numerator.data() == whole.data() ? 0.0 : decimalValue(whole);
  return {NumberError::kNone, w + a / b};
}

}  // namespace qk
