// The output of a command-line tool on a POSIX host: descriptors 1 and 2, and files written
// with plain writes (an export is a copy the user asked for, not the suite's data: no temporary
// file, no sync).
#pragma once

#include "platform/text_output.h"

namespace qk {

class PosixTextOutput : public TextOutput {
 public:
  Status writeOut(std::string_view text) override;
  void writeError(std::string_view line) override;
  Status makeFolder(const std::string& folder) override;
  Status writeFile(const std::string& folder, std::string_view name, std::string_view text) override;
};

}  // namespace qk
