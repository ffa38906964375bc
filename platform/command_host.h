// The real machine for a command-line tool of the suite: the file layer and data folder locks of
// any program folder, standard output and error, files in host folders.
#pragma once

#include <memory>
#include <string>

#include "platform/command_machine.h"
#include "platform/posix_file_system.h"

namespace qk {

class HostCommandMachine : public CommandMachine {
 public:
  HostCommandMachine();
  ~HostCommandMachine() override;
  TextOutput& output() override { return *output_; }
  FileSystem& filesOf(const std::string& folder) override;
  std::unique_ptr<DataFolderLock> newDataFolderLock(const std::string& folder) override;

 private:
  std::unique_ptr<TextOutput> output_;
  std::string folder_;
  std::unique_ptr<PosixFileSystem> files_;
};

}  // namespace qk
