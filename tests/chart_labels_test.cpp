/*
 * Checks how prices, volumes and the limit become chart labels, with tables of values on either
 * side of the points where the format changes. The functions are called directly, without a screen
 * or a machine. A price or limit that cannot be shown gives no label, while a volume that is too
 * large gives an empty string.
 */
#include "entry/chart_labels.h"

#include <gtest/gtest.h>

#include <limits>

namespace qk::entry {
namespace {

TEST(ChartLabels, PriceLabelsTakeTheirFormatFromTheValue) {
  const struct {
    double price;
    std::optional<std::string> label;
  } kCases[] = {
      {9999.5, std::nullopt}, {9999.49, "9999"},   {999.95, "1000"},  {999.94, "999.9"},
      {99.995, "100.0"},      {99.994, "99.99"},   {12.4, "12.40"},   {9.9995, "10.00"},
      {9.9994, "9.999"},      {0.99995, "1.000"},  {0.99994, ".9999"}, {0.5, ".5000"},
      {0.00001, ".0000"},     {0, "0"},            {-0.01, std::nullopt},
      {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
  };
  for (const auto& c : kCases) EXPECT_EQ(priceLabel(c.price), c.label) << c.price;
}

TEST(ChartLabels, VolumeLabelsShowThousandsInThreeForms) {
  const struct {
    double hundreds;
    const char* label;
  } kCases[] = {
      // The number ÷ 10 as a single prints, cut to five characters.
      {1, ".1"},
      {15, "1.5"},
      {100, "10"},
      {1234.5, "123.4"},
      {9999.9, "999.9"},
      // Whole thousands, rounded.
      {9999.95, "1000"},
      {123449, "12345"},
      {999994, "99999"},
      // From 999995 the rounded thousands would have six digits: millions.
      {999995, "100M"},
      {5000000, "500M"},
      {9994999, "999M"},
      {9995000, ""},
  };
  for (const auto& c : kCases) EXPECT_EQ(volumeLabel(c.hundreds), c.label) << c.hundreds;
}

// The column moves left as the text grows, so that each label ends at column 40: 11 characters
// start at 30, 12 at 29 and 13 at 28.
TEST(ChartLabels, TheLimitTakesItsFormatAndColumnFromItsSize) {
  const struct {
    float limit;
    std::optional<LimitLabel> label;
  } kCases[] = {
      {0, std::nullopt},
      {0.5F, LimitLabel{30, "LIMIT=0.500"}},
      {-0.5F, LimitLabel{30, "LIMIT=-.500"}},
      {9.9994F, LimitLabel{30, "LIMIT=9.999"}},
      {9.9995F, LimitLabel{29, "LIMIT=10.000"}},
      {12.5F, LimitLabel{29, "LIMIT=12.500"}},
      {-5, LimitLabel{29, "LIMIT=-5.000"}},
      {99.9994F, LimitLabel{29, "LIMIT=99.999"}},
      {99.9996F, LimitLabel{28, "LIMIT=100.000"}},
      {-12.5F, LimitLabel{28, "LIMIT=-12.500"}},
      {999.994F, LimitLabel{28, "LIMIT= 999.99"}},
      {-500, LimitLabel{28, "LIMIT=-500.00"}},
      {9999.993F, LimitLabel{28, "LIMIT=9999.99"}},
      {-999.99F, LimitLabel{28, "LIMIT=-999.99"}},
      {9999.994F, std::nullopt},
      {-999.9949F, std::nullopt},
      {std::numeric_limits<float>::quiet_NaN(), std::nullopt},
  };
  for (const auto& c : kCases) EXPECT_EQ(limitLabel(c.limit), c.label) << c.limit;
}

}  // namespace
}  // namespace qk::entry
