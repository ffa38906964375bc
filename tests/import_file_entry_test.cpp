/*
 * Drives the file name prompt with scripted keys and checks the messages it shows and the file it
 * returns. The keys are queued before the program runs, and the console keeps a screen for each
 * key wait, which the tests search afterwards.
 */
#include "update/import_file_entry.h"

#include <gtest/gtest.h>

#include "tests/program_fixture.h"

namespace qk {
namespace {

// Whether any key wait showed `text` on row `row`.
bool shown(testing::ProgramFixture& f, int row, std::string_view text) {
  // A refusal is followed by further input, so its message is looked for on all recorded screens,
  // not just the last.
  for (const TextScreen& screen : f.machine.console.waits()) {
    if (screen.rowText(row).find(text) != std::string::npos) return true;
  }
  return false;
}

// Types each name with Enter, in turn; returns the file the entry ended with.
std::optional<update::ImportFile> enter(testing::ProgramFixture& f, std::initializer_list<std::string_view> names) {
  bool first = true;
  for (std::string_view name : names) {
    // Key 8 is backspace; 40 presses are more than enough for the names used here, of at most 10
    // characters.
    if (!first) {
      // Take back what the field holds before the next name.
      for (int i = 0; i < 40; ++i) f.machine.console.press(Key::character(8));
    }
    f.machine.console.type(name).enter();
    first = false;
  }
  std::optional<update::ImportFile> file;
  f.run([&](Program& p) { file = update::enterImportFileName(p); });
  return file;
}

TEST(ImportFileEntry, RefusesBadNamesAndMissingFilesThenOpensTheFile) {
  testing::ProgramFixture f{ProgramKind::kPriceUpdate};
  f.machine.writeFile("prices.asc", "IBM 125\r\n");
  const auto file = enter(f, {"DATA.ASCI", "NOFILE.ASC", "PRICES.ASC"});
  ASSERT_TRUE(file.has_value());
  EXPECT_EQ(file->name, "PRICES.ASC");
  std::string line;
  EXPECT_TRUE(f.machine.platform().files.readLine(file->handle, line).ok());
  // The returned handle is already open and the caller closes it. The line comes back without its
  // CR and LF.
  EXPECT_EQ(line, "IBM 125");
  (void)f.machine.platform().files.close(file->handle);
  EXPECT_TRUE(shown(f, 25, "The file name is missing or is too long."));
  EXPECT_TRUE(shown(f, 25, "File not found in specified directory."));
  EXPECT_EQ(f.rowAt(f.wait(0), 19).substr(0, 39), "Enter the name of the ASCII input file:");
}

TEST(ImportFileEntry, EscAndAFolderThatCannotBeFound) {
  testing::ProgramFixture f{ProgramKind::kPriceUpdate};
  // The name is well formed but its folder does not exist, so the prompt stays open until Esc ends
  // it without a file.
  f.machine.console.type("\\NONE\\X.ASC").enter().esc();
  std::optional<update::ImportFile> file;
  f.run([&](Program& p) { file = update::enterImportFileName(p); });
  EXPECT_FALSE(file.has_value());
  EXPECT_TRUE(shown(f, 25, "Invalid disk drive / can't find sub-dir."));
}

}  // namespace
}  // namespace qk
