#include "common/program_profile.h"

#include <gtest/gtest.h>

namespace qk {
namespace {

// The profiles are looked up by their key: each must sit at its own kind's place.
TEST(ProgramProfile, EachKindFindsItsOwnProfile) {
  struct Case {
    ProgramKind kind;
    const char* name;
    const char* helpFile;
    bool fractionKeysOnly;
    bool fractionEscKeepsValue;
  };
  const Case cases[] = {
      {ProgramKind::kMasterMenu, "QKMMENU2", "QKMMENU2.HLP", false, false},
      {ProgramKind::kStockSelect, "QKADDEL2", "QKADDEL2.HLP", false, false},
      {ProgramKind::kDataEntry, "QKENTRY2", "QKENTRY2.HLP", true, true},
      {ProgramKind::kPriceUpdate, "QKTRANS2", "QKTRANS2.HLP", false, false},
  };
  for (const Case& c : cases) {
    const ProgramProfile& profile = profileOf(c.kind);
    EXPECT_EQ(profile.kind, c.kind) << c.name;
    EXPECT_STREQ(profile.name, c.name);
    EXPECT_STREQ(profile.helpFile, c.helpFile) << c.name;
    EXPECT_EQ(profile.fractionKeysOnly, c.fractionKeysOnly) << c.name;
    EXPECT_EQ(profile.fractionEscKeepsValue, c.fractionEscKeepsValue) << c.name;
  }
}

}  // namespace
}  // namespace qk
