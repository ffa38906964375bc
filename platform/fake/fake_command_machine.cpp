/*
 * Keeps in memory what a command-line tool writes, and hands out locks that raise a shared counter
 * while they exist. Text output and file writes each check that counter, so a test can tell
 * whether any came during a lock's lifetime.
 */
#include "platform/fake/fake_command_machine.h"

namespace qk {

// Forwards to the fake platform's lock and counts itself alive.
class FakeCommandMachine::CountedLock : public DataFolderLock {
 public:
  CountedLock(DataFolderLock& lock, int& live) : lock_(lock), live_(live) { ++live_; }
  ~CountedLock() override { --live_; }
  FolderLock lock(std::string_view dosFolder) override { return lock_.lock(dosFolder); }

 private:
  DataFolderLock& lock_;
  int& live_;
};

FileSystem& FakeCommandMachine::filesOf(const std::string& folder) {
  foldersAsked_.push_back(folder);
  return platform_.platform().files;
}

std::unique_ptr<DataFolderLock> FakeCommandMachine::newDataFolderLock(const std::string&) {
  // The count follows the object's life, so a lock that was refused still counts until it is
  // destroyed.
  return std::make_unique<CountedLock>(platform_.dataFolderLock, liveLocks_);
}

Status FakeCommandMachine::writeOut(std::string_view text) {
  // Noted before the failure check, so a failed write counts too.
  noteWrite();
  if (failCode_ != 0) return Status::failure(failCode_, "write to standard output");
  out_ += text;
  return Status::success();
}

void FakeCommandMachine::writeError(std::string_view line) { errors_.emplace_back(line); }

Status FakeCommandMachine::makeFolder(const std::string& folder) {
  madeFolders_.push_back(folder);
  return Status::success();
}

Status FakeCommandMachine::writeFile(const std::string& folder, std::string_view name, std::string_view text) {
  noteWrite();
  files_[folder + "/" + std::string(name)] = std::string(text);
  return Status::success();
}

}  // namespace qk
