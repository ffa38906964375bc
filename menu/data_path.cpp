/*
 * Asks for the folder of the data files, checks the typed path's syntax, then tests the path on
 * the disk by locking its folder and reading the entry count of its index. An entry that fails
 * either check goes back to the same field for further editing. Only a path that passes both is
 * stored in the settings. The disk test has its own loop, which repeats the lock and the read
 * after each diskette prompt until it gets a result or the user gives up.
 */
#include "menu/data_path.h"

#include <string>

#include "common/data/index_store.h"
#include "common/screen/data_file_traps.h"
#include "common/screen/data_folder_lock.h"
#include "common/screen/dialogue.h"
#include "common/screen/disk_prompts.h"
#include "common/screen/fatal_report.h"
#include "common/screen/field_input.h"
#include "common/screen/messages.h"
#include "common/screen/screen_output.h"

namespace qk::menu {

namespace {

constexpr char kNoPathGiven[] = "No drive or sub-directory specified.";
constexpr char kBadDrive[] = "Improper disk drive specifier";
constexpr char kBadSubDirectory[] = "Improper sub-directory syntax";
constexpr char kBadCharacters[] = "Invalid characters in sub-dir. name";

// Lower-case letters do not count as name characters, so a path containing them is refused.
bool nameCharacter(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'); }

// The names after the "\" at `at`, each closed by "\", 1 to 8 characters each.
const char* scanDirectories(std::string_view path, std::size_t at) {
  // Length of the name being read, 0 right after a "\". In "C:\QK\STOCKS\" it reaches 2, returns
  // to 0, reaches 6 and ends at 0, so the path is accepted.
  int nameLength = 0;
  for (std::size_t i = at + 1; i < path.size(); ++i) {
    const char c = path[i];
    if (c == '\\') {
      // A length of 0 means two "\" in a row. The length is tested only when a name is closed, so
      // a wrong character in an overlong name is reported as such first.
      if (nameLength < 1 || nameLength > 8) return kBadSubDirectory;
      nameLength = 0;
    } else if (nameCharacter(c)) {
      ++nameLength;
    } else {
      return kBadCharacters;
    }
  }
  // Letters left over, as in "\QK", mean that the closing "\" is missing.
  return nameLength == 0 ? nullptr : kBadSubDirectory;
}

// The typed path without the blanks typed after it.
std::string_view trimmedTyped(const FieldResult& entry) {
  // The result is a view, not a copy, so the entry must stay unchanged while it is in use.
  std::string_view typed = entry.typed;
  while (!typed.empty() && typed.back() == ' ') typed.remove_suffix(1);
  return typed;
}

// Validation of what the dialogue got: nullptr when it is to be taken (a valid path, Enter
// alone, or Esc with a valid stored path), else the message.
const char* validateEntry(const Program& p, const FieldResult& entry) {
  if (entry.escPressed()) return storedPathValid(p.settings) ? nullptr : kNoPathGiven;
  if (entry.typedCount <= 0) return nullptr;
  return dataPathSyntaxError(trimmedTyped(entry));
}

void printDialogue(Program& p) {
  useTextColours(p);
  p.screen.locate(21, 1);
  p.screen.printLine("Which disk drive and/or sub-directory for data files?");
  p.screen.printLine("Examples:  B:  \\MOTHER\\  C:\\MUTFUNDS\\   C:\\QK\\STOCKS\\");
  p.screen.print("Letters, digits, \\ and : only.  Sub-dire");
  p.screen.printLine("ctory must start and end with a \\.");
  p.screen.print("Or press the Enter key by itself if you ");
  p.screen.print("want to use the default directory.");
}

// Edits until the entry passes validation.
FieldResult editUntilValid(Program& p, FieldResult entry) {
  // continueEdit returns a complete new entry, so Esc pressed during a correction is validated
  // like any other.
  while (const char* message = validateEntry(p, entry)) {
    showError(p, message);
    entry = continueEdit(p);
  }
  return entry;
}

}  // namespace

const char* dataPathSyntaxError(std::string_view path) {
  if (path.empty()) return nullptr;
  // A lone "\" is refused here because scanDirectories would find no unfinished name and accept
  // it. "C:\" does pass that way, as the root of a drive.
  if (path[0] == '\\') return path.size() == 1 ? kBadSubDirectory : scanDirectories(path, 0);
  if (path.size() < 2 || path[0] < 'A' || path[0] > 'Y' || path[1] != ':') return kBadDrive;
  if (path.size() == 2) return nullptr;
  if (path[2] != '\\') return kBadSubDirectory;
  return scanDirectories(path, 2);
}

bool storedPathValid(const SettingsRecord& settings) {
  const int code = settings.pathStartCode();
  if (code == SettingsRecord::kNoPath) return true;
  // isPathStart comes first so that at() is reached only with a code that marks a path start.
  // Without the cast, characters from 128 up would be negative where char is signed, and would
  // fail the test.
  return SettingsRecord::isPathStart(code) && static_cast<unsigned char>(settings.at(code)) >= 'A';
}

bool askDataPath(Program& p, MenuState& menu) {
  printDialogue(p);
  p.screen.locate(21, 54);
  // The question is 53 characters long, so the field at column 54 follows it directly.
  FieldResult entry = editField(p, 24);
  for (;;) {
    entry = editUntilValid(p, entry);
    if (entry.escPressed()) return true;
    const std::string_view path = trimmedTyped(entry);
    const PathCheck check = checkDataPath(p, path);
    menu.entryCount = check.entryCount;
    if (check.end == PathCheck::End::kGivenUp) return true;
    if (check.end == PathCheck::End::kFound) {
      p.settings.storeDataPath(path);
      return false;
    }
    // Reached only for kNotFound, whose message is already on the screen; the corrected path goes
    // through both checks again.
    entry = continueEdit(p);
  }
}

PathCheck checkDataPath(Program& p, std::string_view path) {
  for (;;) {
    // The lock is taken anew on each pass and comes before the read, so the index is not opened in
    // a folder this program could not lock.
    if (!lockDataFolder(p, path)) return {PathCheck::End::kGivenUp, 0};
    int entryCount = 0;
    const Status status = readEntryCount(p.platform.files, std::string(path), entryCount);
    if (status.ok()) return {PathCheck::End::kFound, entryCount};
    // A missing directory is not cured by another diskette, so this case returns to the caller
    // instead of prompting.
    if (status.is(error::kPathNotFound)) {
      showDiskError(p, status);
      return {PathCheck::End::kNotFound, 0};
    }
    // The open had to create the file: the index is not there after all.
    if (isCreateError(status)) {
      showError(p, kWrongDiskText);
    } else if (status.is(error::kDiskNotReady)) {
      showDiskError(p, status);
    } else {
      reportFatalError(p, status);
    }
    if (askForDiskette(p, path) == DiskAnswer::kGiveUp) return {PathCheck::End::kGivenUp, 0};
  }
}

}  // namespace qk::menu
