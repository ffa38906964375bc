/*
 * Runs the check directly unless the effective user is root, in which case the child's preparation
 * hands over the folder and then gives up root's rights.
 */
#include "platform/fake/ordinary_user.h"

#include <grp.h>
#include <unistd.h>

#include <filesystem>

#include "platform/fake/child_process.h"

namespace qk {
namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

bool handOver(const std::string& folder) {
  namespace fs = std::filesystem;
  // lchown changes a symbolic link itself, so files outside the folder that links point to keep
  // their owner.
  if (::lchown(folder.c_str(), kNobody, kNoGroup) != 0) return false;
  std::error_code error;
  for (fs::recursive_directory_iterator it(folder, error), end; it != end; it.increment(error)) {
    if (error || ::lchown(it->path().c_str(), kNobody, kNoGroup) != 0) return false;
  }
  // A failed increment ends the loop, so its error is caught here.
  return !error;
}

bool dropToNobody() {
  // The groups must change first, since setuid gives up the right to change them.
  return ::setgroups(0, nullptr) == 0 && ::setgid(kNoGroup) == 0 && ::setuid(kNobody) == 0 &&
         ::geteuid() == kNobody;
}

}  // namespace

std::optional<std::string> runAsOrdinaryUser(const std::string& folder,
                                             const std::function<std::string()>& check) {
  if (::geteuid() != 0) return check();
  return runInChildProcess([&folder] { return handOver(folder) && dropToNobody(); }, check);
}

}  // namespace qk
