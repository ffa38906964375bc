/*
 * Cuts a path at its last slash: "/a/b" gives "/a".
 */
#include "platform/host_path.h"

namespace qk {

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace qk
