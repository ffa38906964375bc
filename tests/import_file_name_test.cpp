/*
 * Checks the syntax rules for the name of an import file: drive, folders, name and extension. A
 * table pairs names with the message expected, and one loop runs them through checkImportFileName.
 */
#include "update/import_file_name.h"

#include "common/screen/messages.h"
#include "platform/status.h"

#include <gtest/gtest.h>

namespace qk::update {
namespace {

struct NameCase {
  const char* name;
  // Empty when the name is accepted.
  std::optional<std::string_view> message;
};

// A name has at most eight characters and an extension three: DATAFILE9 and DATA.ASCI are one
// over, and get the same text as a missing name.
const NameCase kNameCases[] = {
    {"TEMPFILE", std::nullopt},
    {"B:STOCKDAT.ASC", std::nullopt},
    {"C:\\DJEZ\\ONLINE.DOW", std::nullopt},
    {"C:\\STOCKS\\DATA.ASC", std::nullopt},
    {"\\A\\B\\C", std::nullopt},
    {"", kNameMissingText},
    {"Z:DATA", diskErrorText(error::kPathNotFound)},
    {"C:", kNameMissingText},
    {"E1:X", kBadSyntaxText},
    {"DATA.ASCI", kNameMissingText},
    {"DATAFILE9", kNameMissingText},
    {".ASC", kNameMissingText},
    {"DATA.", kBadSyntaxText},
    {"DATA.A.B", kBadSyntaxText},
    {"DATA\\X", kBadSyntaxText},
    {"DA-TA", kBadSyntaxText},
    {"\\DATA.ASC", kBadSyntaxText},   // a file in the root folder
    {"C:\\NAME.EXT", kBadSyntaxText},
    {"\\", kBadSyntaxText},           // the only "\" at the end
    {"\\STOCKS\\", kNameMissingText}, // a "\" at the end after another
    {"\\STOCKS\\\\DATA", kNameMissingText},
    {"\\TOOLONGNAME\\DATA", kNameMissingText},
    {"\\STOCKS\\DATA.A\\B", kBadSyntaxText},
};

TEST(ImportFileName, SyntaxRulesFromLeftToRight) {
  for (const NameCase& c : kNameCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(checkImportFileName(c.name), c.message);
  }
}

}  // namespace
}  // namespace qk::update
