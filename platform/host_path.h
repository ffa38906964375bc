// Host path helpers of the machine layer.
#pragma once

#include <string>

namespace qk {

// The folder part of a host path: "." for a bare name, "/" for a name at the root.
std::string folderOf(const std::string& path);

}  // namespace qk
