// Test double of the machine of a command-line tool: the fake platform's file layer (the same
// for every program folder asked for) and data folder lock, and output kept in memory, each
// write noting whether a data folder lock was held at that moment.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/command_machine.h"
#include "platform/fake/fake_platform.h"

namespace qk {

class FakeCommandMachine : public CommandMachine, private TextOutput {
 public:
  explicit FakeCommandMachine(FakePlatform& platform) : platform_(platform) {}

  TextOutput& output() override { return *this; }
  FileSystem& filesOf(const std::string& folder) override;
  std::unique_ptr<DataFolderLock> newDataFolderLock(const std::string& folder) override;

  // Standard output and the lines of standard error, as written.
  const std::string& out() const { return out_; }
  const std::vector<std::string>& errors() const { return errors_; }
  // The files written, by "folder/name", and the folders made.
  const std::map<std::string, std::string>& files() const { return files_; }
  const std::vector<std::string>& madeFolders() const { return madeFolders_; }
  // The program folders whose files were asked for.
  const std::vector<std::string>& foldersAsked() const { return foldersAsked_; }
  // Whether any output was written while a data folder lock was alive.
  bool wroteWhileLocked() const { return wroteWhileLocked_; }
  // Makes every later writeOut fail with `code`.
  void failOutput(int code) { failCode_ = code; }

 private:
  class CountedLock;
  Status writeOut(std::string_view text) override;
  void writeError(std::string_view line) override;
  Status makeFolder(const std::string& folder) override;
  Status writeFile(const std::string& folder, std::string_view name, std::string_view text) override;
  void noteWrite() { wroteWhileLocked_ = wroteWhileLocked_ || liveLocks_ > 0; }

  FakePlatform& platform_;
  std::string out_;
  std::vector<std::string> errors_;
  std::map<std::string, std::string> files_;
  std::vector<std::string> madeFolders_;
  std::vector<std::string> foldersAsked_;
  int liveLocks_ = 0;
  bool wroteWhileLocked_ = false;
  int failCode_ = 0;
};

}  // namespace qk
