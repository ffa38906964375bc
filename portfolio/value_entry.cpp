/*
 * Reads amounts, share counts, split ratios and dates typed by the user, asking again until an
 * entry is accepted or Esc ends it. The number readers differ only in the limits, scale, default
 * and refused value they pass to readValue, which has checkValue judge the text and shows its
 * refusal before editing goes on. readTradeDate leaves the editing to update::enterMmddyy and adds
 * the limit of today.
 */
#include "portfolio/value_entry.h"

#include <cmath>
#include <string_view>

#include "common/screen/field_input.h"
#include "common/screen/messages.h"
#include "common/data/number_grammar.h"
#include "common/data/value_rules.h"
#include "update/date_entry.h"

namespace qk::portfolio {

namespace {

constexpr int kValueWidth = 11;
constexpr std::string_view kDateAfterTodayText = "Date cannot be after today.";

// The text's value by the fraction grammar, within low..most (and not `refused`), rounded to
// `scale`; else the message that refuses it.
std::string_view checkValue(std::string_view typed, double low, double most, double scale,
                            std::optional<double> refused, double& value) {
  const ParsedNumber parsed = parseFractionNumber(typed);
  if (parsed.error == NumberError::kSyntax) return "Improper numeric entry.";
  if (parsed.error == NumberError::kFraction) return "Improper fraction entry.";
  // Rounding comes before the range test, so the limits hold for the value handed back: at scale
  // 100 a parsed 0.004 becomes 0 and falls below the low of 0.01.
  value = std::round(parsed.value * scale) / scale;
  // An empty `refused` equals no number. For a ratio, 1.0000004 rounds to 1 and is refused too.
  if (!(value >= low && value <= most) || value == refused) return "Too big or too small.";
  return {};
}

ValueAnswer readValue(Program& p, double low, double most, double scale, std::optional<double> empty,
                      std::optional<double> refused = std::nullopt) {
  FieldResult field = editField(p, kValueWidth);
  for (;;) {
    if (field.escPressed()) return {true, 0};
    std::string_view refusal = kDataMustBeEnteredText;
    double value = 0;
    // The default skips the range test, which lets readSharesOrNone give 0 although its low is
    // 0.0001.
    if (field.typedCount == 0 && empty) return {false, *empty};
    if (field.typedCount > 0) refusal = checkValue(field.typed, low, most, scale, refused, value);
    if (refusal.empty()) return {false, value};
    showError(p, refusal);
    field = continueEdit(p);
  }
}

}  // namespace

ValueAnswer readDollars(Program& p, double most, std::optional<double> empty) {
  return readValue(p, 0.01, most, 100, empty);
}

ValueAnswer readShares(Program& p, double most, std::optional<double> empty) {
  return readValue(p, 0.0001, most, 10000, empty);
}

ValueAnswer readSharesOrNone(Program& p, double most) { return readValue(p, 0.0001, most, 10000, 0.0); }

// A ratio of 1 would change no share.
ValueAnswer readRatio(Program& p) { return readValue(p, 0.01, 100, 1e6, std::nullopt, 1.0); }

DateAnswer readTradeDate(Program& p, float today, float kept, const update::DateCheck& check) {
  for (;;) {
    const update::DateResult result = update::enterMmddyy(p, [&](float date) -> std::optional<std::string_view> {
      if (date > today) return kDateAfterTodayText;
      // `check` sees only dates up to today, and an empty one accepts them all.
      return check ? check(date) : std::nullopt;
    });
    if (result.end == update::DateEntry::kCancelled) return {true, 0};
    if (result.end == update::DateEntry::kTyped) return {false, result.dayNumber};
    // A `kept` of 0 means there is no earlier date to fall back on.
    if (kept > 0) return {false, kept};
    showError(p, kDataMustBeEnteredText);
    p.screen.locate(p.field.blockRow, p.field.firstColumn - 1);
  }
}

}  // namespace qk::portfolio
