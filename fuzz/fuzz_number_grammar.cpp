// Arbitrary text as typed into a number field. Each grammar accepts exactly the forms its
// pattern below describes, gives the value those characters mean, and refuses everything else
// with the value 0. A signed number read with a "-" in front is the negative of itself.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <regex>
#include <string>
#include <string_view>

#include "common/data/number_grammar.h"
#include "fuzz/fuzz_check.h"

namespace {

using qk::fuzz::require;

// Field input is at most a few dozen characters; longer text only slows the patterns down.
constexpr std::size_t kMaxText = 40;

double valueOf(const std::string& digits) { return std::strtod(digits.c_str(), nullptr); }

void checkSigned(const std::string& text) {
  static const std::regex pattern(R"([+-]?([0-9]+(\.[0-9]+)?|\.[0-9]+))");
  const qk::ParsedNumber parsed = qk::parseSignedNumber(text);
  if (!std::regex_match(text, pattern)) {
    require(parsed.error != qk::NumberError::kNone && parsed.value == 0);
    return;
  }
  require(parsed.error == qk::NumberError::kNone);
  require(parsed.value == valueOf(text));
  if (text[0] != '-' && text[0] != '+') {
    const qk::ParsedNumber negated = qk::parseSignedNumber("-" + text);
    require(negated.error == qk::NumberError::kNone && negated.value == -parsed.value);
  }
}

// Decimals ("12", "12.5", ".25"), plain fractions ("3/8") and mixed numbers ("12 3/8"),
// blanks after them allowed; a fraction is proper: 0 < numerator < denominator.
void checkFraction(const std::string& text) {
  static const std::regex decimal(R"(([0-9]+|[0-9]*\.[0-9]+) *)");
  static const std::regex fraction(R"((([0-9]+) +)?([0-9]+)/([0-9]+) *)");
  const qk::ParsedNumber parsed = qk::parseFractionNumber(text);
  std::smatch parts;
  if (std::regex_match(text, decimal)) {
    require(parsed.error == qk::NumberError::kNone && parsed.value == valueOf(text));
  } else if (std::regex_match(text, parts, fraction) &&
             valueOf(parts[3]) > 0 && valueOf(parts[3]) < valueOf(parts[4])) {
    const double whole = parts[2].matched ? valueOf(parts[2]) : 0.0;
    require(parsed.error == qk::NumberError::kNone);
    require(parsed.value == whole + valueOf(parts[3]) / valueOf(parts[4]));
  } else {
    require(parsed.error != qk::NumberError::kNone && parsed.value == 0);
  }
  if (parsed.error == qk::NumberError::kNone) require(parsed.value >= 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kMaxText) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  checkSigned(text);
  checkFraction(text);
  return 0;
}
