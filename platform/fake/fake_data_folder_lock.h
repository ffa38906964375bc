// Test double of the data folder lock: every lock is had, unless the test said that another
// program holds the folder for a number of tries.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/data_folder_lock.h"

namespace qk {

class FakeDataFolderLock : public DataFolderLock {
 public:
  // kInUse while the folder is held elsewhere, else kHeld.
  FolderLock lock(std::string_view dosFolder) override;

  // Another program holds the folder for the next `tries` locks, then lets it go.
  void holdElsewhere(int tries) { refusalsLeft_ = tries; }
  // The folder this program holds (the DOS name it was locked by), or nothing.
  const std::optional<std::string>& held() const { return held_; }
  // Every lock asked for, refused or not.
  int tries() const { return tries_; }

 private:
  int refusalsLeft_ = 0;
  int tries_ = 0;
  std::optional<std::string> held_;
};

}  // namespace qk
