#include "common/screen/program_profile.h"

#include <gtest/gtest.h>

namespace qk {
namespace {

// The profiles are looked up by their key: each must sit at its own kind's place.
TEST(ProgramProfile, EachKindFindsItsOwnProfile) {
  struct Case {
    ProgramKind kind;
    const char* name;
  };
  const Case cases[] = {
      {ProgramKind::kMasterMenu, "QKMMENU2"},
      {ProgramKind::kStockSelect, "QKADDEL2"},
      {ProgramKind::kDataEntry, "QKENTRY2"},
      {ProgramKind::kPriceUpdate, "QKTRANS2"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(profileOf(c.kind).kind, c.kind) << c.name;
    EXPECT_STREQ(profileOf(c.kind).name, c.name);
  }
}

}  // namespace
}  // namespace qk
