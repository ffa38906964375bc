// A fresh, empty host folder for one test, removed with everything in it when the test ends.
#pragma once

#include <string>
#include <string_view>

namespace qk {

class ScratchFolder {
 public:
  ScratchFolder();  // under $TMPDIR, else /tmp
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder();

  const std::string& path() const { return path_; }
  // The host path of `name` inside the folder.
  std::string file(std::string_view name) const { return path_ + "/" + std::string(name); }

 private:
  std::string path_;
};

}  // namespace qk
