// Everything a command-line tool of the suite (QKEXPORT) reaches of the machine: no screen and
// no keys, but the file layer of a program folder, the locks of its data folders and the
// tool's output. Tools get one from their main (the real machine) or from a test.
#pragma once

#include <memory>
#include <string>

#include "platform/data_folder_lock.h"
#include "platform/file_system.h"
#include "platform/text_output.h"

namespace qk {

class CommandMachine {
 public:
  virtual ~CommandMachine() = default;
  virtual TextOutput& output() = 0;
  // The file layer of the program folder `folder` (a host path): DOS names resolve with the
  // folder's drive map, C: and names without a drive inside the folder itself. It lives as
  // long as the machine.
  virtual FileSystem& filesOf(const std::string& folder) = 0;
  // A lock of the data folders of program folder `folder`, which holds what it locked until it
  // is destroyed.
  virtual std::unique_ptr<DataFolderLock> newDataFolderLock(const std::string& folder) = 0;
};

}  // namespace qk
