#include "platform/fake/scratch_folder.h"

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <vector>

namespace qk {
namespace {

// Gives the owner full rights on every folder below `root`, so that a test that took them away
// (an unreadable drive) does not keep its folder from being removed.
void openUpFolders(const std::filesystem::path& root) {
  namespace fs = std::filesystem;
  std::error_code ignored;
  std::vector<fs::path> pending{root};
  while (!pending.empty()) {
    const fs::path folder = pending.back();
    pending.pop_back();
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (fs::directory_iterator it(folder, ignored), end; it != end; it.increment(ignored)) {
      if (it->is_directory(ignored) && !it->is_symlink(ignored)) pending.push_back(it->path());
    }
  }
}

}  // namespace

ScratchFolder::ScratchFolder() {
  const char* const tmp = ::getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/qk-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("cannot make a scratch folder from " + pattern);
  // The canonical form, so that paths the host reports back (links in /proc) compare equal.
  path_ = std::filesystem::canonical(pattern).string();
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  openUpFolders(path_);
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace qk
