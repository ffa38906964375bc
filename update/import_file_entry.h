// The entry of the name of an ASCII import file, shared by the current-price import and the
// history import: the instructions, the name typed and checked (the syntax, then the file
// itself), the diskette prompt for a name with a drive, and the file opened for reading.
#pragma once

#include <optional>
#include <string>

#include "common/screen/program.h"
#include "platform/file_system.h"

namespace qk::update {

struct ImportFile {
  std::string name;  // as typed, trailing blanks removed
  FileHandle handle = kNoFile;  // open for reading line by line; the caller closes it
};

// Rows 19-23 show the instructions and the name is typed at row 19, column 40. A name that
// breaks the syntax, names no file, or a folder that cannot be found gets its message and the
// field again; a drive that is not ready gets the prompt, whose Enter opens again. Nothing when
// the user pressed Esc (rows 19-24 then as the prompt left them).
std::optional<ImportFile> enterImportFileName(Program& p);

}  // namespace qk::update
