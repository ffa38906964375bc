/*
 * Asks for a file name until one opens or the user gives up. Each typed name passes the syntax
 * check first, then the diskette request if it names a drive, and only then the attempt to open
 * it. A failure the user can correct by typing leads back to the same field, while Esc at the
 * field or at a prompt ends the entry without a file.
 */
#include "update/import_file_entry.h"

#include "common/screen/dialogue.h"
#include "common/screen/disk_prompts.h"
#include "common/screen/field_input.h"
#include "common/screen/messages.h"
#include "common/screen/screen_output.h"
#include "update/import_file_name.h"

namespace qk::update {

namespace {

void printInstructions(Program& p) {
  useTextColours(p);
  printAt(p, 19, 1, "Enter the name of the ASCII input file:");
  printAt(p, 20, 1, "Include the extension, if one exists.  Unless that file is in the default di-");
  printAt(p, 21, 1, "rectory, the full path name must also be included. A directory name or a file");
  printAt(p, 22, 1, "name can have up to 8 letters or digits only.  Otherwise DOS syntax rules are");
  printAt(p, 23, 1, "to be followed.  Some examples:  C:\\DJEZ\\ONLINE.DOW  B:STOCKDAT.ASC  TEMPFILE");
}

std::string typedName(const FieldResult& field) {
  std::string name = field.typed;
  // For a field of blanks only, the search gives npos, and npos + 1 wraps to 0: the whole text is
  // erased, and the syntax check then reports the empty name.
  name.erase(name.find_last_not_of(' ') + 1);
  return name;
}

// The colon alone decides, as checkImportFileName has already limited the letter before it to A-Y.
bool hasDrive(const std::string& name) { return name.size() >= 2 && name[1] == ':'; }

// The row-23 request for the diskette of a name with a drive, then the Enter/Esc prompt: false
// on Esc.
bool askForImportDiskette(Program& p, const std::string& name) {
  useTextColours(p);
  printAt(p, 23, 1, std::string("Insert diskette with ASCII file in drive ") + name[0] + ".");
  return askForDisketteAtRow24(p) == DiskAnswer::kRetry;
}

enum class Opened { kOpen, kTypeAgain, kCancelled };

// Goes round again only for a drive that is not ready and a user who answers with Enter; other
// failures return after their message.
Opened openImportFile(Program& p, const std::string& name, FileHandle& handle) {
  for (;;) {
    const Status status = p.platform.files.openText(name, handle);
    if (status.ok()) return Opened::kOpen;
    if (status.is(error::kPathNotFound)) {
      showDiskError(p, status);
      return Opened::kTypeAgain;
    }
    if (!status.is(error::kDiskNotReady)) {
      // A missing file, and any other file that cannot be read (no permission, a folder).
      showError(p, "File not found in specified directory.");
      return Opened::kTypeAgain;
    }
    showDiskError(p, status);
    const bool retry = hasDrive(name) ? askForImportDiskette(p, name) : askForDisketteAtRow24(p) == DiskAnswer::kRetry;
    if (!retry) return Opened::kCancelled;
  }
}

}  // namespace

std::optional<ImportFile> enterImportFileName(Program& p) {
  printInstructions(p);
  // The label fills columns 1 to 39 of row 19, so the field starts right behind it and printing
  // the instructions again leaves the typed name alone.
  p.screen.locate(19, 40);
  FieldResult field = editField(p, 36);
  for (;;) {
    // Tested at the top of the loop so that it covers the first entry and each continued one.
    if (field.escPressed()) return std::nullopt;
    const std::string name = typedName(field);
    if (const auto message = checkImportFileName(name)) {
      showError(p, *message);
      field = continueEdit(p);
      continue;
    }
    clearRows(p, 20);
    if (hasDrive(name) && !askForImportDiskette(p, name)) return std::nullopt;
    ImportFile file{name, kNoFile};
    switch (openImportFile(p, name, file.handle)) {
      case Opened::kOpen: return file;
      case Opened::kCancelled: return std::nullopt;
      case Opened::kTypeAgain:
        // The rows were cleared for the prompts before the file was opened, so the instructions
        // have to be put back before typing goes on.
        printInstructions(p);
        field = continueEdit(p);
        break;
    }
  }
}

}  // namespace qk::update
