// Where a command-line tool of the suite writes: its standard output, one line at a time on
// standard error, and whole text files in a host folder that the user named on the command line.
#pragma once

#include <string>
#include <string_view>

#include "platform/status.h"

namespace qk {

class TextOutput {
 public:
  virtual ~TextOutput() = default;
  // Appends `text` to standard output. Fails with the code of the host error (61 a full disk,
  // 70 no permission, 71 a device error); what was written before stays written.
  virtual Status writeOut(std::string_view text) = 0;
  // Writes `line` and a line end to standard error; nothing is reported back.
  virtual void writeError(std::string_view line) = 0;
  // Makes the host folder `folder` when it is not there (its parent must be). Fails with 76
  // when the parent is missing or something other than a folder is there, 70 without
  // permission.
  virtual Status makeFolder(const std::string& folder) = 0;
  // Writes `text` as the file `name` in the host folder `folder`, replacing a regular file of
  // that name. Something other than a regular file there (a folder, a pipe) is never opened:
  // 70. On failure the file may hold part of the text.
  virtual Status writeFile(const std::string& folder, std::string_view name, std::string_view text) = 0;
};

}  // namespace qk
