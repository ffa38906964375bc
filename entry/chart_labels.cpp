/*
 * Turns the chart's prices, volumes and limit into short texts for fixed places. Each label
 * function picks its format from the size of the value, and the first test that matches decides. A
 * value out of range gives no label, or an empty text for a volume.
 */
#include "entry/chart_labels.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "common/data/picture.h"

namespace qk::entry {

namespace {

constexpr std::size_t kVolumeLabelLength = 5;

// STR$ of a single without its leading blank: up to seven significant digits, no 0 before the
// point ("0.5" is ".5").
std::string singleText(float value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.7G", static_cast<double>(value));
  std::string text = buffer;
  if (text.rfind("0.", 0) == 0) text.erase(0, 1);
  if (text.rfind("-0.", 0) == 0) text.erase(1, 1);
  return text;
}

std::string wholeText(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.0f", std::floor(value));
  return buffer;
}

}  // namespace

std::optional<std::string> priceLabel(double price) {
  // The label's value is a single, as the chart's figures are, and is shown as one.
  const auto value = static_cast<float>(price);
  // Written as a negated range so that a value that is not a number, which fails both comparisons,
  // is turned away too.
  if (!(value >= 0 && value < 9999.5F)) return std::nullopt;
  // The limits lie where rounding would add a digit: 999.96 with one decimal would become 1000.0,
  // so it is shown without decimals.
  if (value >= 999.95F) return formatPicture(value, "####");
  if (value >= 99.995F) return formatPicture(value, "###.#");
  if (value >= 9.9995F) return formatPicture(value, "##.##");
  if (value >= 0.99995F) return formatPicture(value, "#.###");
  if (value > 0) return formatPicture(value, ".####");
  return "0";
}

std::string volumeLabel(double hundreds) {
  if (hundreds < 9999.95) return singleText(static_cast<float>(hundreds) / 10.0F).substr(0, kVolumeLabelLength);
  // Adding 0.5 before wholeText rounds down gives ordinary rounding: 123456 hundreds are 12345.6
  // thousands, shown as 12346.
  if (hundreds < 999995) return wholeText(hundreds / 10 + 0.5).substr(0, kVolumeLabelLength);
  if (hundreds <= 9994999) return wholeText(hundreds / 10000 + 0.5) + "M";
  return {};
}

std::optional<LimitLabel> limitLabel(float limit) {
  if (!std::isfinite(limit) || limit == 0 || limit <= -999.9949F || limit >= 9999.994F) return std::nullopt;
  // Negative limits change picture at about a tenth of the size, which leaves a place for the
  // minus sign: 12.5 takes ##.###, -12.5 takes ###.###. The columns make the texts end at column
  // 40.
  if (limit >= 999.994F || limit <= -99.994F) return LimitLabel{28, formatPicture(limit, "LIMIT=####.##")};
  if (limit >= 99.9995F || limit <= -9.9995F) return LimitLabel{28, formatPicture(limit, "LIMIT=###.###")};
  if (limit >= 9.9995F || limit <= -0.9995F) return LimitLabel{29, formatPicture(limit, "LIMIT=##.###")};
  return LimitLabel{30, formatPicture(limit, "LIMIT=#.###")};
}

}  // namespace qk::entry
